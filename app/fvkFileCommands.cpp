#include "fvkFileCommands.h"

#include "ApplicationDialogs.h"
#include "Fle_MenuBar.h"
#include "Fle_MessageBox.h"
#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "Fle_System.h"
#include "NativeFileChoosers.h"
#include "fvkImportRules.h"
#include "fvkLayoutCommands.h"
#include "fvkLayoutPlan.h"
#include "fvkMainWindow.h"
#include "fvkMenuMarks.h"
#include "fvkPolyWindow.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkStatusProgress.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <FL/Fl_Preferences.H>

#include <iostream>
#include <string>
#include <vector>

namespace TVX {

namespace {

bool confirm_many_folders(std::size_t count) {
  const HelpViewStyle style{13, FL_HELVETICA, FL_WHITE, 240};
  return warning_dialog(150, many_dicom_folders_question(count), style, fl_rgb_color(74, 84, 89),
                        fl_rgb_color(230, 230, 255)) == 1;
}

// The raw-volume dialog's rows, with the preferences key of each value.
struct RawVolumeRow {
  const char* key;
  const char* label;
  double initial, minimum, maximum;
};
const RawVolumeRow raw_volume_rows[] = {
    {"vol_data_size_x", "Size X: ", 875, 0, 65535},  {"vol_data_size_y", "Size Y: ", 672, 0, 65535},
    {"vol_data_size_z", "Size Z: ", 923, 0, 65535},  {"vol_data_spac_x", "Spacing X: ", 1, 0, 10000},
    {"vol_data_spac_y", "Spacing Y: ", 1, 0, 10000}, {"vol_data_spac_z", "Spacing Z: ", 1, 0, 10000},
};

const char* const raw_volume_type_key = "vol_data_type";

bool folder_is_loaded(const fvkVolumeList& volumes, const std::string& folder) {
  for (const fvkVolume* volume : volumes)
    if (volume->Path == folder)
      return true;
  return false;
}

const fvkMenuMark activation_marks[] = {
    {menu_path::volume_shading, true},
    {menu_path::volume_slice_planes, false},
    {menu_path::volume_axes_planes, false},
    {menu_path::volume_axes_labels, false},
    {menu_path::volume_bounding_box, false},
    {menu_path::volume_corner_bounding_box, true},
    {menu_path::volume_clip_planes, false},
    {menu_path::slice_reorientation_visibility, false},
    {menu_path::fiducial_crosshair_mode, false},
    {menu_path::fiducial_visibility, true},
    {menu_path::fiducial_label_visibility, true},
};

// The slice views show the new volume before the volume view flies to it:
// their frames are drawn while the volume's shading pass, which the fly-to's
// first frame waits for, runs on the other cores, instead of after the
// fly-to. A view the layout hides is drawn when it shows.
void draw_shown_slice_views(fvkSliceViews& views) {
  for (int axis = 0; axis < 3; ++axis)
    if (fvkSliceWindow* view = views.GetView(axis); view && view->Interactor->visible_r())
      view->Interactor->GetRenderWindow()->Render();
}

// The fly-to is a camera motion: its frames are drawn at the interactive
// rate, as those of a drag are, and so with one sample a pixel (the volume
// view's motion frames); the picture it ends on, drawn as the command ends,
// at full quality and with the view's samples.
void fly_volume_view_to(fvkVolumeWindow& view, const double focal_point[3]) {
  vtkFlRenderWindowInteractor* interactor = view.Interactor;
  vtkRenderWindow* window = interactor->GetRenderWindow();
  window->SetDesiredUpdateRate(interactor->GetDesiredUpdateRate());
  interactor->FlyTo(view.Renderer, focal_point[0], focal_point[1], focal_point[2]);
  window->SetDesiredUpdateRate(interactor->GetStillUpdateRate());
}

} // namespace

void add_dicom_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  NativeChooserHolder holder;
  if (native_dir_chooser(holder, "Select a directory that contains DICOM slices.\nThe system "
                                 "will also try to import DICOM slices of the sub-directories.") <= 0) {
    window->status_bar->show_message("Canceled to import!", 60);
    return;
  }
  window->ImportDicomFolders(native_chooser_filename(holder, 0));
}

void recent_file_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  const std::string path = window->RecentPath;
  switch (recent_import_kind(path)) {
  case RecentImport::Nothing:
    return;
  case RecentImport::DicomFolder:
    window->ImportDicomFolders(path);
    return;
  case RecentImport::ImageFile:
    window->ActivateImportedVolume(add_image_file_volume(*window, path, file_extension_lower(path)));
    return;
  case RecentImport::RawFile:
    import_raw_volume(*window, path);
    return;
  case RecentImport::Unknown:
    window->status_bar->show_message(
        "Failed to import! (" + get_file_name(path) + " is not a volume file)", 60);
    return;
  }
}

void import_raw_volume(fvkMainWindow& window, const std::string& path) {
  Fl_Preferences& store = *window.Preferences;
  std::vector<std::string> labels;
  std::vector<double> values, minimums, maximums, steps;
  for (const RawVolumeRow& row : raw_volume_rows) {
    double value = row.initial;
    if (store.entryExists(row.key))
      store.get(row.key, value, value);
    labels.push_back(row.label);
    values.push_back(value);
    minimums.push_back(row.minimum);
    maximums.push_back(row.maximum);
    steps.push_back(0.001);
  }
  std::vector<std::vector<std::string>> types = {{"Unsigned 8bit", "Signed 8bit", "Unsigned 16bit",
                                                  "Signed 16bit", "Unsigned 32bit", "Signed 32bit",
                                                  "Float 32bit"}};
  // The type belongs with the sizes: a file reopened from Recent Files needs both.
  char last_type[64] = "";
  store.get(raw_volume_type_key, last_type, "", sizeof last_type);
  if (!volume_properties_dialog(labels, values, minimums, maximums, steps, {"Data Type: "}, types, {last_type}))
    return;
  // The values are kept for the next import whatever this one gives.
  for (std::size_t i = 0; i < values.size(); ++i)
    store.set(raw_volume_rows[i].key, values[i], 17);
  store.set(raw_volume_type_key, types[0][0].c_str());
  const double origin[3] = {0, 0, 0};
  fvkVolume* volume = nullptr;
  {
    const fvkStatusProgress progress(*window.status_bar, "Importing " + get_file_name(path) + "...");
    volume = window.VolumeWindow->AddRawVolume(get_file_name(path), path, types[0][0], values.data(),
                                               values.data() + 3, origin);
  }
  window.ActivateImportedVolume(volume);
}

fvkVolume* add_image_file_volume(fvkMainWindow& window, const std::string& path, const std::string& kind) {
  const std::string name = get_file_name(path);
  const fvkStatusProgress progress(*window.status_bar, "Importing " + name + "...");
  return window.VolumeWindow->AddImageFileVolume(name, path, kind);
}

void fvkMainWindow::ImportDicomFolders(const std::string& folder) {
  const std::vector<std::string> folders = list_file_folders_sorted(folder, {}, "");
  if (folders.size() >= 4 && !confirm_many_folders(folders.size()))
    return;
  status_bar->show_message(
      std::to_string(folders.size()) + " DICOM folders are detected. Importing! please wait...", 3600);
  if (folders.empty()) {
    status_bar->show_message("Couldn't find a valid directory!", 60);
    return;
  }

  fvkVolumeList& volumes = VolumeWindow->Volumes;
  const auto taken = [&volumes](const std::string& name) { return volumes.FindByName(name) != nullptr; };
  fvkVolume* last_added = nullptr;
  std::size_t loaded_before = 0;
  std::vector<DicomFolderNotes> notes;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const std::string& series = folders[i];
    // A folder already loaded is not loaded twice; any other series gets a
    // name of its own, so none is refused for its name.
    if (folder_is_loaded(volumes, series)) {
      ++loaded_before;
      continue;
    }
    const std::string name = dicom_volume_name(series, taken);
    fvkVolume* volume = nullptr;
    {
      const fvkStatusProgress progress(*status_bar,
                                       fvkStatusProgress::WorkText("Importing " + name, i, folders.size()));
      volume = VolumeWindow->AddDicomVolume(name, series);
    }
    if (volume)
      last_added = volume;
    // A folder that failed is named by its path: no volume bears its name.
    notes.push_back({volume ? name : series, VolumeWindow->LastAddNotes});
  }
  std::cout << "\nTotal Volumes: " << volumes.size() << "\n\n";

  if (!last_added) {
    const bool all_loaded = !folders.empty() && loaded_before == folders.size();
    const std::vector<std::string>& reasons = VolumeWindow->LastAddNotes;
    // The last folder's own reason when it gave one; else what is true of
    // every folder tried.
    status_bar->show_message(
        all_loaded        ? "Failed to import! (the DICOM data is already loaded)"
        : reasons.empty() ? "Failed to import! (no DICOM series could be read there)"
                          : "Failed to import! (" + reasons.front() + ")",
        60);
  } else {
    ActivateVolume(last_added);
    status_bar->show_message("DICOMs have been added to the renderers successfully!", 10);
  }
  // What the loader could not show as it is, said once for the whole import.
  const std::string message = dicom_import_notes_message(notes);
  if (!message.empty())
    show_message_box(message.c_str());
}

void fvkMainWindow::ActivateImportedVolume(fvkVolume* volume) {
  if (!volume) {
    const std::vector<std::string>& notes = VolumeWindow->LastAddNotes;
    const char* const name_taken = "Failed to import! (a volume of this name is already loaded)";
    status_bar->show_message(VolumeWindow->LastAddNameTaken ? name_taken
                             : notes.empty() ? "Failed to import!"
                                             : "Failed to import! (" + notes.front() + ")",
                             60);
    return;
  }
  ActivateVolume(volume);
  status_bar->show_message("Volume data has been added to the renderers successfully! (" +
                               volume->Name + ")",
                           10);
}

void fvkMainWindow::ActivateVolume(fvkVolume* volume) {
  VolumeWindow->Volumes.SetAllSelected(false);
  volume->Selected = true;

  UpdateSliceSliders(volume);
  UpdateSliceViewsAndPanel(volume);
  UpdateOpacitySliders(volume);

  for (const fvkMenuMark& mark : activation_marks)
    set_menu_mark(*menu_bar, mark.path, mark.on);
  // The volume was given the volume view's settings: their marks say which.
  set_volume_setting_marks(*menu_bar, VolumeWindow->MapperModeSetting,
                           VolumeWindow->BlendModeSetting, VolumeWindow->ColorMapSetting);

  UpdateTreeVolumes();

  const bool no_surfaces = PolyWindow->Surfaces.empty();
  if (no_surfaces && (LayoutId == LayoutSurfaceOnly || LayoutId == LayoutSurfaceVolumeSlices))
    layout_conventional_cb(nullptr, this);
  else if (!no_surfaces && LayoutId == LayoutSurfaceOnly)
    layout_surface_volume_slices_cb(nullptr, this);

  if (SliceViews)
    draw_shown_slice_views(*SliceViews);

  vtkRenderer* renderer = VolumeWindow->Renderer;
  renderer->ResetCamera();
  double focal_point[3];
  renderer->GetActiveCamera()->GetFocalPoint(focal_point);
  fly_volume_view_to(*VolumeWindow, focal_point);
  VolumeWindow->ResetClippingRange(1000);
  VolumeWindow->Interactor->redraw();
  // The volume view's frame above has waited for its volume's shading pass;
  // any other still running ends with this command.
  VolumeWindow->FinishGradientEncodings();
}

} // namespace TVX
