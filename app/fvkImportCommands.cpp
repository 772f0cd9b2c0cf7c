/*
 * Lets the user pick volume or mesh files and brings them into the main window. A volume goes by
 * its extension either to the raw-data import or to the image-file import. Meshes are loaded one
 * after another, and one that fails is noted with its reason while the rest go on. If at least one
 * mesh loads, the last of them is selected and the layout and camera are fitted to it before the
 * result is posted.
 */
#include "fvkImportCommands.h"

#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "NativeFileChoosers.h"
#include "fvkFileCommands.h"
#include "fvkImportRules.h"
#include "fvkLayoutCommands.h"
#include "fvkLayoutPlan.h"
#include "fvkMainWindow.h"
#include "fvkMenuMarks.h"
#include "fvkPolyWindow.h"
#include "fvkStatusProgress.h"
#include "fvkSurface.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCamera.h>
#include <vtkRenderer.h>


#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace TVX {

namespace {

// "All Files" lets the user pick a file of any other type, which is then
// named in the message instead of being ignored.
const char* const volume_file_filters = "All Supported Formats\t*.{vol,raw,vti,mhd}\nVolume Data\t*.vol\n"
                                        "Raw Data\t*.raw\nVTI\t*.vti\nMHD\t*.mhd\nAll Files\t*";
const char* const mesh_file_filters = "All Supported Formats\t*.{ply,stl,obj}\nStanford Polygon Format\t*.ply\n"
                                      "Stereolithography\t*.stl\nWavefront\t*.{obj,mtl}";

using MeshFailures = std::vector<std::pair<std::string, std::string>>; // file name, problem

// Every file that failed, with its reason.
std::string failed_meshes_text(const MeshFailures& failures) {
  std::string text;
  for (const auto& [name, problem] : failures)
    text += (text.empty() ? "" : "; ") + name + ": " + problem;
  return text;
}

// The sizes are compared first, so the unsigned subtraction cannot wrap. With 3 files chosen and 1
// failure the text starts "Imported 2 of 3 files!"; equal counts mean that nothing was imported,
// worded apart for a single file.
std::string failed_meshes_message(const MeshFailures& failures, std::size_t chosen) {
  if (failures.size() < chosen)
    return "Imported " + std::to_string(chosen - failures.size()) + " of " + std::to_string(chosen) +
           " files! Not imported: " + failed_meshes_text(failures);
  if (chosen == 1)
    return "Failed to import " + failed_meshes_text(failures) + "!";
  return "Failed to import all " + std::to_string(chosen) + " files! " + failed_meshes_text(failures);
}

// The extension arrives without its dot, so the message puts one in front: "txt" is shown as
// ".txt".
std::string unknown_volume_file_message(const std::string& extension) {
  if (extension.empty())
    return "Couldn't import a file without extension! (choose a .vol, .raw, .vti or .mhd file)";
  return "Couldn't import a file of type \"." + extension + "\"! (choose a .vol, .raw, .vti or .mhd file)";
}

// Adds and loads one mesh; null when its name is taken or it cannot be read,
// and then nothing of it is left in the list and the problem says why.
fvkSurface* add_mesh(fvkPolyWindow& view, const std::string& path, std::string& problem) {
  // The file name without its folder is the surface's name, so two files called "skull.stl" from
  // different folders clash and the second is refused.
  fvkSurface* surface = view.Surfaces.Add(get_file_name(path), path);
  if (!surface) {
    problem = "a surface of that name is loaded already";
    return nullptr;
  }
  // The entry exists before the file is read, so a failed load has to take it out again, or the
  // list would keep a surface without a mesh and its name would stay taken. Load fills in the
  // problem itself.
  if (!surface->Load(&problem)) {
    view.Surfaces.Remove(surface);
    return nullptr;
  }
  view.AddSurfaceToScene(surface);
  return surface;
}

// Expects a surface that add_mesh has already put in the scene; it is used without a null check.
void activate_surface(fvkMainWindow& window, fvkSurface* surface, Fl_Widget* widget) {
  fvkPolyWindow& view = *window.PolyWindow;
  view.Surfaces.SetAllSelected(false);
  surface->Selected = true;

  set_surface_added_marks(*window.menu_bar);

  window.UpdateTreeSurfaces();

  // Without volumes the surface view gets the whole window; with them, the layout that shows
  // surface, volume and slices together is used. A layout that is already current is left alone,
  // so the views are not arranged again for nothing.
  const bool no_volumes = window.VolumeWindow->Volumes.empty();
  if (no_volumes && window.LayoutId != LayoutSurfaceOnly)
    layout_surface_only_cb(widget, &window);
  else if (!no_volumes && window.LayoutId != LayoutSurfaceVolumeSlices)
    layout_surface_volume_slices_cb(widget, &window);

  // ResetCamera moves the focal point to the centre of what is visible, so the point is read after
  // it and not before. The clipping range comes after the flight because it depends on where the
  // camera ends up.
  vtkRenderer* renderer = view.Renderer;
  renderer->ResetCamera();
  double focal_point[3];
  renderer->GetActiveCamera()->GetFocalPoint(focal_point);
  view.Interactor->FlyTo(renderer, focal_point);
  view.ResetClippingRange(1000);
  view.Interactor->redraw();
}

} // namespace

void add_raw_volume_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  NativeChooserHolder holder;
  // A result below 1 means there is no file to ask the holder for, so the command must leave
  // before it reads name 0.
  if (native_file_chooser_open(holder, volume_file_filters, "Open File", "") < 1) {
    window->status_bar->show_message("Canceled to import!", 60);
    return;
  }
  const std::string path = native_chooser_filename(holder, 0);
  // Comparing in lower case lets "SCAN.VTI" match as well.
  const std::string extension = file_extension_lower(path);
  if (extension == "vol" || extension == "raw") {
    import_raw_volume(*window, path);
  } else if (extension == "vti" || extension == "mhd" || extension == "mha") {
    // The MetaImage reader takes a header with its data inside (.mha) as
    // well, and the volume export writes that kind too.
    const std::string kind = extension == "vti" ? "vti" : "mhd";
    window->ActivateImportedVolume(add_image_file_volume(*window, path, kind));
  } else {
    window->status_bar->show_message(unknown_volume_file_message(extension), 60);
  }
}

void add_surface_cb(Fl_Widget* widget, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  NativeChooserHolder holder;
  const int count = native_file_chooser(holder, choose_several_files, mesh_file_filters, "Open Files", "");
  if (count < 1) {
    window->status_bar->show_message("Canceled to import!", 60);
    return;
  }
  // Still null after the loop when no file could be added, which is how a total failure is told
  // from a partial one.
  fvkSurface* last_added = nullptr;
  MeshFailures failures;
  for (int i = 0; i < count; ++i) {
    const std::string path = native_chooser_filename(holder, i);
    std::string problem;
    fvkSurface* surface = nullptr;
    {
      // The inner braces end the progress object's life as soon as this file is done, so none is
      // left when the next file starts or the result is posted. The index passed is zero-based.
      const fvkStatusProgress progress(
          *window->status_bar, fvkStatusProgress::WorkText("Importing " + get_file_name(path), static_cast<std::size_t>(i),
                                                         static_cast<std::size_t>(count)));
      surface = add_mesh(*window->PolyWindow, path, problem);
    }
    if (surface) {
      last_added = surface;
    } else {
      failures.emplace_back(get_file_name(path), problem);
      std::cerr << "Cannot import " << path << ": " << problem << ".\n";
    }
  }

  if (!last_added) {
    window->status_bar->show_message(failed_meshes_message(failures, static_cast<std::size_t>(count)), 60);
    return;
  }
  // Must come before the result message: a change of layout posts its own text in the status bar
  // and would otherwise replace the result.
  activate_surface(*window, last_added, widget);
  if (failures.empty())
    window->status_bar->show_message("Surfaces have been added to the Surface View successfully!", 10);
  else
    window->status_bar->show_message(failed_meshes_message(failures, static_cast<std::size_t>(count)), 60);
}

} // namespace TVX
