/*
 * Runs the export commands: volumes, slice images, a DICOM series without its overlapped slices,
 * and surfaces. The volume, slice and surface commands first work out the list of files to be
 * written and pass it to may_write, which settles conflicts before anything is written. Mesh and
 * scene files go through ReplacingFiles, whose path() gives the name to write to and whose
 * commit() has the last word on success. Meshes reach the patient's frame through a filter for PLY
 * and STL, and through PatientFramePlacement on the view's actors for the scene formats.
 */
#include "fvkExportCommands.h"

#include "ApplicationDialogs.h"
#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "NativeFileChoosers.h"
#include "ReplacingFiles.h"
#include "fvkDicomLoader.h"
#include "fvkExportFiles.h"
#include "fvkMainWindow.h"
#include "fvkPolyWindow.h"
#include "fvkProgressWatch.h"
#include "fvkStatusProgress.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkIVExporter.h>
#include <vtkLODActor.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkOBJExporter.h>
#include <vtkPLYWriter.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVRMLExporter.h>
#include <vtkX3DExporter.h>


#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

namespace TVX {

namespace {

const char* const export_failed = "Something went wrong, couldn't export!";

// The name's type is all a volume export can refuse before writing.
std::string volume_export_type_refused(const std::string& extension) {
  const std::string choices = "! (choose a .vti, .mhd or .mha name)";
  if (extension.empty())
    return "Couldn't export a volume without extension" + choices;
  return "Couldn't export a volume as \"." + extension + "\"" + choices;
}

void post(fvkMainWindow& window, const std::string& text, double seconds) {
  window.status_bar->show_message(text, seconds);
}

// The files the loaded objects were read from: an export never replaces
// them with converted data.
std::vector<std::string> loaded_source_files(const fvkMainWindow& window) {
  std::vector<std::string> sources;
  // One volume can come from many files, such as a DICOM series, so its path is expanded into the
  // files behind it.
  for (const fvkVolume* volume : window.VolumeWindow->Volumes)
    for (const std::string& file : volume_source_files(volume->Path))
      sources.push_back(file);
  for (const fvkSurface* surface : window.PolyWindow->Surfaces)
    if (!surface->Path.empty())
      sources.push_back(surface->Path);
  return sources;
}

bool user_agrees_to_replace(const std::vector<std::string>& existing) {
  const HelpViewStyle style{13, FL_HELVETICA, FL_WHITE, 240};
  return warning_dialog(190, replace_files_question(existing), style, fl_rgb_color(74, 84, 89),
                        fl_rgb_color(230, 230, 255)) == 1;
}

// Whether the export may write its files: never over a loaded object's own
// file, and over other existing files only when the user agrees.
bool may_write(fvkMainWindow& window, const std::vector<std::string>& files) {
  // Checked before the question about replacing, so the user is never asked to agree to something
  // that would be refused anyway.
  if (const auto sources = files_among(files, loaded_source_files(window)); !sources.empty()) {
    post(window, "Couldn't export: " + sources.front() + " is the file of a loaded object!", 15);
    return false;
  }
  if (const auto existing = existing_files(files); !existing.empty() && !user_agrees_to_replace(existing)) {
    post(window, "Canceled to export!", 8);
    return false;
  }
  return true;
}

bool write_volume(const VolumeExportFiles& files, const fvkVolume& volume) {
  // An extension other than vti takes the MetaImage route. The raw name may be empty there, which
  // is why export_volume_cb tests it before adding it to the list of files.
  if (export_name_of(files.header).extension == "vti")
    return write_vti(files.header, volume.ImageData, volume.PatientAxes);
  return write_mhd(files.header, files.raw, volume.ImageData, volume.PatientAxes);
}

bool is_identity(const double matrix[16]) {
  // In a 4x4 matrix stored as 16 numbers the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
  // The comparison is exact: a diagonal value of 0.9999999 counts as a real placement.
  for (int i = 0; i < 16; ++i)
    if (matrix[i] != (i % 5 == 0 ? 1.0 : 0.0))
      return false;
  return true;
}

// The mesh in the patient's frame; a mesh read from a file as it is.
vtkSmartPointer<vtkPolyData> mesh_in_patient_frame(vtkPolyData* mesh, const double patient_matrix[16]) {
  if (is_identity(patient_matrix))
    return mesh;
  auto transform = vtkSmartPointer<vtkTransform>::New();
  transform->SetMatrix(patient_matrix);
  auto filter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  filter->SetTransform(transform);
  filter->SetInputData(mesh);
  filter->Update();
  // The returned smart pointer takes its own reference, so the mesh outlives the filter that made
  // it.
  return filter->GetOutput();
}

// Always false, so that a caller can report and return the failure in one expression.
bool said_not_written(const std::string& path, const ReplacingFiles& files) {
  std::cerr << "Cannot write " << path << (files.problem().empty() ? "" : ": ") << files.problem() << "\n";
  return false;
}

// The writers delete a file they failed to finish: they only ever see the new one.
template <class Writer>
bool write_mesh(vtkPolyData* mesh, const double patient_matrix[16], const std::string& file) {
  // A missing or empty mesh counts as a failed export, and no file is touched for it.
  if (!mesh || mesh->GetNumberOfPoints() == 0)
    return false;
  ReplacingFiles files({file});
  if (!files.ok())
    return said_not_written(file, files);
  // The writer goes before the files are checked: it may flush its last
  // bytes only when it closes its file.
  const bool written = [&] {
    auto writer = vtkSmartPointer<Writer>::New();
    // Binary STL is a fifth of the text's size or less, written over ten
    // times faster (the text spends its time formatting floats), and every
    // STL reader takes it.
    if constexpr (std::is_same_v<Writer, vtkSTLWriter>)
      writer->SetFileTypeToBinary();
    writer->SetFileName(files.path(file).c_str());
    writer->SetInputData(mesh_in_patient_frame(mesh, patient_matrix));
    fvkProgressWatch watch(writer);
    // Both are asked, since the error code can tell of trouble, such as a full disk, that the
    // return value does not.
    return writer->Write() == 1 && writer->GetErrorCode() == 0;
  }();
  if (!written || !files.commit())
    return said_not_written(file, files);
  return true;
}

// While it lives, the surface view's actors place their meshes in the
// patient's frame, as the scene exporters write what the actors show; the
// view gets its own placement back before it draws again.
class PatientFramePlacement {
public:
  explicit PatientFramePlacement(const fvkSurfaceList& surfaces) {
    for (const fvkSurface* surface : surfaces) {
      vtkLODActor* actor = surface->LodActor;
      if (!actor || is_identity(surface->PatientMatrix))
        continue;
      // Saved before anything changes. The smart pointers keep the old transform and matrix alive
      // while the actor no longer holds them.
      placed_.push_back({actor, actor->GetUserTransform(), actor->GetUserMatrix()});
      auto placement = vtkSmartPointer<vtkTransform>::New();
      // With PostMultiply the patient matrix acts after the placement the actor shows. For a point
      // at x = 1, a shown shift of +10 and a patient matrix that negates x, the result is -11; the
      // other order would give 9.
      placement->PostMultiply();
      // Without a user matrix the transform stays the identity, and the patient matrix acts alone.
      if (vtkMatrix4x4* shown = actor->GetUserMatrix())
        placement->SetMatrix(shown);
      placement->Concatenate(surface->PatientMatrix);
      actor->SetUserTransform(placement);
    }
  }
  ~PatientFramePlacement() {
    for (const Placed& placed : placed_) {
      placed.actor->SetUserTransform(placed.transform);
      // Setting a null transform clears the actor's user matrix too, so a placement that was given
      // as a matrix alone is put back here. With a transform, the matrix follows from it, and
      // setting the matrix would drop the transform.
      if (!placed.transform)
        placed.actor->SetUserMatrix(placed.matrix);
    }
  }
  PatientFramePlacement(const PatientFramePlacement&) = delete;
  PatientFramePlacement& operator=(const PatientFramePlacement&) = delete;

private:
  struct Placed {
    vtkSmartPointer<vtkLODActor> actor;
    vtkSmartPointer<vtkLinearTransform> transform;
    vtkSmartPointer<vtkMatrix4x4> matrix;
  };
  std::vector<Placed> placed_;
};

// The exporters say nothing of how they fared: the files tell.
template <class Exporter>
bool export_view(vtkRenderWindow* view, const std::string& file) {
  ReplacingFiles files({file});
  if (!files.ok())
    return said_not_written(file, files);
  {
    // The block ends the exporter's life before commit(), so that nothing of it is still open by
    // then.
    auto exporter = vtkSmartPointer<Exporter>::New();
    exporter->SetRenderWindow(view);
    exporter->SetFileName(files.path(file).c_str());
    exporter->Write();
  }
  return files.commit() || said_not_written(file, files);
}

bool export_obj(vtkRenderWindow* view, const SurfaceExportPlan& plan) {
  ReplacingFiles files(plan.files);
  if (!files.ok())
    return said_not_written(plan.files.front(), files);
  // The exporter adds ".obj" and ".mtl" to the prefix itself.
  const std::string written = files.path(plan.files.front());
  {
    auto exporter = vtkSmartPointer<vtkOBJExporter>::New();
    exporter->SetRenderWindow(view);
    // Cuts the four characters of ".obj": "out/mesh.obj" becomes "out/mesh", from which the
    // exporter makes mesh.obj and mesh.mtl. The plan's first file therefore has to be the .obj
    // one.
    exporter->SetFilePrefix(written.substr(0, written.size() - 4).c_str());
    exporter->Write();
  }
  return files.commit() || said_not_written(plan.files.front(), files);
}

// File i of the plan belongs to surface i, so the list of surfaces must not change between
// planning and writing, nor be shorter than the plan. A surface that fails does not stop the next
// ones, but makes the result false.
bool write_mesh_files(const fvkPolyWindow& view, const SurfaceExportPlan& plan) {
  bool all_written = true;
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    const fvkSurface& surface = *view.Surfaces[i];
    const bool written = plan.kind == SurfaceExportKind::Ply
                             ? write_mesh<vtkPLYWriter>(surface.PolyData, surface.PatientMatrix, plan.files[i])
                             : write_mesh<vtkSTLWriter>(surface.PolyData, surface.PatientMatrix, plan.files[i]);
    all_written = all_written && written;
  }
  return all_written;
}

bool export_scene(const fvkPolyWindow& view, const SurfaceExportPlan& plan) {
  // Lives until the function returns, so the export in the chosen case runs with the actors moved,
  // and they are back in place before the caller goes on.
  const PatientFramePlacement placement(view.Surfaces);
  switch (plan.kind) {
  case SurfaceExportKind::Obj:
    return export_obj(view.RenderWindow, plan);
  case SurfaceExportKind::Vrml:
    return export_view<vtkVRMLExporter>(view.RenderWindow, plan.files.front());
  case SurfaceExportKind::X3d:
    return export_view<vtkX3DExporter>(view.RenderWindow, plan.files.front());
  case SurfaceExportKind::Iv:
    return export_view<vtkIVExporter>(view.RenderWindow, plan.files.front());
  default:
    return false;
  }
}

bool export_surfaces(const fvkPolyWindow& view, const SurfaceExportPlan& plan) {
  // These two formats are written straight from the meshes and need no render window; the others
  // describe the scene of the view.
  if (plan.kind == SurfaceExportKind::Ply || plan.kind == SurfaceExportKind::Stl)
    return write_mesh_files(view, plan);
  return export_scene(view, plan);
}

bool folder_exists(const std::string& path) {
  // With an error code given, is_directory does not throw; a path that cannot be examined counts
  // as no folder.
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// Whether there is a main window with volumes; says so when there are none.
bool has_volumes_to_export(fvkMainWindow* window) {
  if (!window)
    return false;
  if (window->VolumeWindow->Volumes.empty()) {
    post(*window, "Couldn't find dicom or volume data!", 8);
    return false;
  }
  return true;
}

} // namespace

void export_volume_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!has_volumes_to_export(window))
    return;
  fvkVolumeList& volumes = window->VolumeWindow->Volumes;
  NativeChooserHolder holder;
  if (native_file_chooser(holder, choose_file_to_save, "All Supported Formats\t*.{vti,mhd}\nVTI\t*.vti\nMHD\t*.mhd",
                          "Export File", "volume.vti") < 1) {
    post(*window, "Canceled to export!", 8);
    return;
  }
  const std::string chosen = native_chooser_filename(holder, 0);
  // The number of volumes is passed so that the plan can name files for them; entry i is later
  // written from volume i. An empty plan means the extension was refused.
  const std::vector<VolumeExportFiles> files = volume_export_files(chosen, volumes.size());
  if (files.empty()) {
    post(*window, volume_export_type_refused(export_name_of(chosen).extension), 10);
    return;
  }
  std::vector<std::string> paths;
  // The raw files are listed too, so that may_write also protects a data file whose header is new.
  for (const VolumeExportFiles& volume : files) {
    paths.push_back(volume.header);
    if (!volume.raw.empty())
      paths.push_back(volume.raw);
  }
  if (!may_write(*window, paths))
    return;

  // Every volume is tried; one that fails makes the whole export fail.
  bool all_written = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fvkStatusProgress progress(*window->status_bar, fvkStatusProgress::WorkText("Exporting " + volumes[i]->Name, i, files.size()));
    // write_volume stands left of &&, so it still runs after an earlier failure.
    all_written = write_volume(files[i], *volumes[i]) && all_written;
  }
  if (!all_written)
    post(*window, export_failed, 8);
  else
    post(*window, files.size() == 1 ? "Volume has been exported successfully!" : "Volumes have been exported successfully!", 8);
}

void export_slice_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!has_volumes_to_export(window))
    return;
  fvkVolumeList& volumes = window->VolumeWindow->Volumes;
  NativeChooserHolder holder;
  if (native_file_chooser(holder, choose_file_to_save,
                          "All Supported Formats\t*.{jpg,jpeg,jpe,jp2,png,bmp,dib,tif,tiff,pgm,pbm,ppm,ras,sr,webp}",
                          "Select Directory, Name, and Extension", "img.jpg") <= 0) {
    post(*window, "Canceled to export!", 8);
    return;
  }
  const std::string chosen = native_chooser_filename(holder, 0);
  // Names for the slices of all volumes are gathered first, so a conflict in the last volume stops
  // the export before the first is written. slice_export_files has to give the same names as
  // ExportSliceImages, which is handed only the chosen name below.
  std::vector<std::string> files;
  for (const fvkVolume* volume : volumes)
    for (std::string& file : slice_export_files(chosen, volume->Name, volume->Dimensions))
      files.push_back(std::move(file));
  if (!may_write(*window, files))
    return;

  bool all_written = true;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const fvkStatusProgress progress(*window->status_bar,
                                     fvkStatusProgress::WorkText("Exporting the slices of " + volumes[i]->Name, i, volumes.size()));
    all_written = volumes[i]->ExportSliceImages(chosen, 0, 0) && all_written;
  }
  if (all_written)
    post(*window, "All slices have been exported!", 10);
  else
    post(*window, export_failed, 8);
}

void remove_overlapped_slices_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  NativeChooserHolder holder;
  if (native_dir_chooser(holder, "Select Directory!") <= 0) {
    post(*window, "Canceled to export!", 8);
    return;
  }
  const std::string folder = native_chooser_filename(holder, 0);
  const std::vector<std::string> axes = {"X", "Y", "Z"};
  // Z is the preset. The index is checked after the dialog because it picks a label from axes
  // below and goes to the exporter as a digit, "2" for Z.
  int axis = 2;
  if (!axis_dialog(axes, axis) || axis < 0 || axis > 2)
    return;
  // The series goes into a folder of its own, which must be new: files of
  // an earlier export are never mixed with or replaced by this one's.
  const std::string updated = folder + "/Updated";
  std::error_code error;
  if (std::filesystem::exists(updated, error)) {
    post(*window, "Couldn't export: " + updated + " exists already! Move it away first.", 15);
    return;
  }
  // Tried before the long reading starts, so that a folder that takes no new
  // files is named with the system's reason.
  if (!std::filesystem::create_directory(updated, error) || !std::filesystem::remove(updated, error)) {
    post(*window, "Couldn't create " + updated + ": " + error.message(), 15);
    return;
  }

  // The lambda ends the progress display before the result is posted, so the two do not compete
  // for the status bar.
  const int removed = [&] {
    const fvkStatusProgress progress(*window->status_bar, "Exporting " + updated + "...");
    return export_without_overlapped_slices(folder, "xyz", std::to_string(axis));
  }();
  std::cout << "Total number of removed slices are " << removed << ".\n";
  // Three outcomes are told apart. The folder was absent before the call, so finding it after a
  // count of 0 or less means that the export got as far as creating it but did not finish; without
  // it, there was nothing to export.
  if (removed > 0)
    post(*window,
         "DICOM data has been exported successfully! (no. of overlapped slices: " + std::to_string(removed) + " on " +
             axes[axis] + ").",
         8);
  else if (folder_exists(updated))
    post(*window, "Couldn't write the DICOM series into " + updated + "!", 15);
  else
    post(*window,
         "Nothing exported: " + folder + " holds no readable DICOM series with overlapped slices on " + axes[axis] + ".",
         15);
}

void export_surface_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  fvkPolyWindow& view = *window->PolyWindow;
  if (view.Surfaces.empty()) {
    post(*window, "Could not find any mesh surface!", 8);
    return;
  }
  NativeChooserHolder holder;
  if (native_file_chooser(holder, choose_file_to_save,
                          "All Supported Formats\t*.{ply,stl,obj,wrl,x3d}\nStanford Polygon Format\t*.ply\n"
                          "Stereolithography\t*.stl\nWavefront\t*.{obj,mtl}\nVRML 2.0\t*.{wrl}\nX3D XML\t*.{x3d}\n",
                          "Export File", "mesh.ply") < 1) {
    post(*window, "Canceled to export!", 8);
    return;
  }
  // Kind Nothing means the chosen name gave no usable plan; it is caught here because
  // plan.files.front() is read below.
  const SurfaceExportPlan plan = surface_export_plan(native_chooser_filename(holder, 0), view.Surfaces.size());
  if (plan.kind == SurfaceExportKind::Nothing) {
    post(*window, export_failed, 8);
    return;
  }
  if (!may_write(*window, plan.files))
    return;
  const bool exported = [&] {
    const fvkStatusProgress progress(*window->status_bar, "Exporting " + get_file_name(plan.files.front()) + "...");
    return export_surfaces(view, plan);
  }();
  post(*window, exported ? "Surfaces have been exported successfully!" : export_failed, 8);
}

} // namespace TVX
