#include "fvkPanelCommands.h"

#include "ClipPlanes.h"
#include "Fle_InputSlider.h"
#include "Fle_MenuBar.h"
#include "Fle_MessageBox.h"
#include "Fle_StatusBar.h"
#include "LiveRedrawPause.h"
#include "SceneChangeTime.h"
#include "fvkLayoutPlan.h"
#include "fvkMainWindow.h"
#include "fvkMenuMarks.h"
#include "fvkPolyWindow.h"
#include "fvkResliceCursor.h"
#include "fvkResliceCursorLineRepresentation.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceMarker.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkStatusProgress.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkImagePlaneWidget.h>
#include <vtkLODActor.h>
#include <vtkLODProp3D.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Value_Slider.H>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace TVX {

namespace {

int extraction_counter = 0;

fvkMainWindow* main_window_of(void* data) { return static_cast<fvkMainWindow*>(data); }

int slider_value(const Fle_InputSlider* slider) { return static_cast<int>(slider->slider->value()); }

// A slider moved by another slider's callback: the program-wide re-entry
// guard of the input sliders keeps its number field from following, so the
// field is written here.
void move_threshold_slider(Fle_InputSlider* slider, int value) {
  slider->value(value);
  slider->input->value(std::to_string(value).c_str());
}

void apply_opacity_thresholds(fvkMainWindow& window) {
  fvkVolumeList& volumes = window.VolumeWindow->Volumes;
  if (volumes.empty())
    return;
  const int lower = slider_value(window.Otf1Slider);
  const int upper = slider_value(window.Otf2Slider);
  // Thresholds set to the values they had (a volume picked in the object
  // tree gets the panel's) change no picture: nothing is drawn or waited for.
  const vtkMTimeType scene_before = scene_change_time(window.VolumeWindow->Renderer);
  for (fvkVolume* volume : volumes.GetSelected())
    volume->SetOpacityThreshold(lower, upper);
  if (scene_change_time(window.VolumeWindow->Renderer) == scene_before)
    return;
  window.VolumeWindow->Interactor->redraw();
  pause_after_live_redraw();
}

bool has_flat_axis(const fvkVolume& volume) {
  if (!volume.ImageData)
    return true;
  int dimensions[3];
  volume.ImageData->GetDimensions(dimensions);
  return std::find(dimensions, dimensions + 3, 1) != dimensions + 3;
}

// The check button the preview callback switches; the panel's own when the
// caller gives none.
Fl_Button* preview_switch(Fl_Widget* widget, fvkMainWindow& window) {
  if (auto* button = dynamic_cast<Fl_Button*>(widget))
    return button;
  return window.PreviewCheck;
}

void hide_preview(fvkVolume& volume, vtkRenderer* renderer) {
  fvkIsoSurfacePreview& preview = volume.IsoSurfacePreview;
  preview.Shown = false;
  if (preview.LodProp)
    renderer->RemoveViewProp(preview.LodProp);
}

// What one run of the extraction did: the counts of the last surface it
// added, and the volume it stopped at.
struct ExtractionResult {
  vtkIdType cells = 0;
  vtkIdType points = 0;
  int added = 0;
  const fvkVolume* failed = nullptr;
};

// Extracts the surface of one volume into the surface list; false when the
// volume gives no usable mesh.
bool extract_volume_surface(fvkMainWindow& window, fvkVolume& volume, int iso,
                            ExtractionResult& result) {
  const double box[6] = {volume.ClipPercent[0][0], volume.ClipPercent[0][1],
                         volume.ClipPercent[1][0], volume.ClipPercent[1][1],
                         volume.ClipPercent[2][0], volume.ClipPercent[2][1]};
  fvkIsoSurfacePreview& preview = volume.IsoSurfacePreview;
  vtkSmartPointer<vtkPolyData> mesh;
  const int stored_iso = static_cast<int>(std::lround(volume.Units.ToStored(iso)));
  mesh.TakeReference(preview.ExtractSurface(box, stored_iso, volume.ImageData));
  if (!mesh || mesh->GetNumberOfPoints() < 3 || mesh->GetNumberOfCells() < 2)
    return false;
  hide_preview(volume, window.VolumeWindow->Renderer);

  fvkSurfaceList& surfaces = window.PolyWindow->Surfaces;
  // The path only marks a surface made in memory; nothing is written there.
  const std::string path = "PQ:/" + std::to_string(surfaces.size()) + "-surface.stl";
  const std::string name = std::to_string(extraction_counter++) + "-surface.stl";
  fvkSurface* surface = surfaces.Add(name, path);
  if (!surface)
    return true;
  // The extracted mesh has no other owner: the surface takes over its arrays
  // rather than copying millions of triangles.
  surface->PolyData->ShallowCopy(mesh);
  surface->PolyData->Modified();
  patient_matrix(volume.Origin, volume.PatientAxes, surface->PatientMatrix);
  window.PolyWindow->AddSurfaceToScene(surface);
  surface->LodActor->SetUserTransform(preview.LodProp ? preview.LodProp->GetUserTransform()
                                                      : nullptr);
  result.cells = mesh->GetNumberOfCells();
  result.points = mesh->GetNumberOfPoints();
  ++result.added;
  return true;
}

// What follows the surfaces an extraction added: the last one selected, the
// preview switch off, the marks, the tree, the layout and the camera.
void finish_extraction(fvkMainWindow& window) {
  fvkSurfaceList& surfaces = window.PolyWindow->Surfaces;
  surfaces.SetAllSelected(false);
  if (fvkSurface* last = surfaces.back())
    last->Selected = true;
  window.PreviewCheck->value(0);
  set_surface_added_marks(*window.menu_bar);
  window.UpdateTreeSurfaces();
  window.SetLayout(LayoutSurfaceVolumeSlices);

  fvkPolyWindow& view = *window.PolyWindow;
  view.Renderer->ResetCamera();
  double focal_point[3];
  view.Renderer->GetActiveCamera()->GetFocalPoint(focal_point);
  view.Interactor->FlyTo(view.Renderer, focal_point);
  view.ResetClippingRange(1000);
  view.Interactor->redraw();
  window.VolumeWindow->Interactor->redraw();
}

// Steps the slice view of the axis to the slider's slice and moves the
// volume's slice plane and the view's markers with it.
void move_slice(Fl_Widget* widget, void* data, int axis) {
  fvkMainWindow* window = main_window_of(data);
  auto* slider = dynamic_cast<Fl_Valuator*>(widget);
  if (!window || !slider)
    return;
  fvkVolume* volume = window->VolumeWindow->Volumes.GetFirstSelected();
  fvkSliceWindow* view = window->SliceViews ? window->SliceViews->GetView(axis) : nullptr;
  if (!volume || !view)
    return;

  const double last_slice = std::max(0, volume->Dimensions[axis] - 1);
  const double x = std::clamp(slider->value(), 0.0, last_slice);
  if (x != slider->value())
    slider->value(x);
  // The coronal slider counts its slices the other way from its view.
  const double step = axis == 1 ? volume->SliceIndex[axis] - x : x - volume->SliceIndex[axis];
  fvkResliceImageViewer* viewer = view->Viewer;
  // An oblique view steps along its plane's normal, which a view flipped to
  // be seen from behind reverses.
  auto* cursor = fvkResliceCursor::SafeDownCast(viewer->GetResliceCursor());
  const bool behind = cursor && cursor->IsMirroredLeftRight(axis) != cursor->IsMirroredUpDown(axis);
  const bool oblique = viewer->GetResliceMode() == vtkResliceImageViewer::RESLICE_OBLIQUE;
  viewer->IncrementSlice(static_cast<int>(oblique && behind ? -step : step));
  volume->SliceIndex[axis] = static_cast<int>(x);

  vtkImagePlaneWidget* plane = volume->PlaneWidgets.Widgets[axis];
  if (oblique) {
    volume->SetSlicePlane(axis, viewer->GetCursorRepresentation()->GetPlaneSource());
  } else {
    plane->SetSliceIndex(static_cast<int>(x));
    volume->UpdateAxisPlane(axis);
  }

  const double position = plane->GetSlicePosition();
  for (fvkSliceMarker* marker : view->Markers) {
    if (!marker->Actor)
      continue;
    double p[3];
    marker->Actor->GetPosition(p);
    p[axis] = position;
    marker->SetPosition(p[0], p[1], p[2], window->VolumeWindow->Renderer);
  }
  window->VolumeWindow->Interactor->redraw();
  window->SliceViews->Redraw();
}

} // namespace

void otf1_slider_cb(int, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  const int upper = slider_value(window->Otf2Slider);
  if (upper - 1 < slider_value(window->Otf1Slider))
    move_threshold_slider(window->Otf1Slider, upper - 1);
  apply_opacity_thresholds(*window);
}

void otf2_slider_cb(int, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  const int lower = slider_value(window->Otf1Slider);
  if (slider_value(window->Otf2Slider) < lower + 1)
    move_threshold_slider(window->Otf2Slider, lower + 1);
  apply_opacity_thresholds(*window);
}

void iso_slider_cb(int value, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window || !window->PreviewCheck->value())
    return;
  fvkVolumeList& volumes = window->VolumeWindow->Volumes;
  if (volumes.empty())
    return;
  for (fvkVolume* volume : volumes) {
    if (!volume->Selected || !volume->IsoSurfacePreview.Shown)
      continue;
    volume->IsoSurfacePreview.SetIsoValue(volume->Units.ToStored(value));
    set_clipping_planes(volume->IsoSurfacePreview.Mapper, volume->ClipPlanes);
  }
  window->VolumeWindow->Interactor->redraw();
  pause_after_live_redraw();
}

void iso_preview_cb(Fl_Widget* widget, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  // A widget made while the frame's groups stand open would join them.
  window->end();
  Fl_Button* button = preview_switch(widget, *window);
  fvkVolumeWindow& view = *window->VolumeWindow;
  fvkVolumeList& volumes = view.Volumes;
  if (volumes.empty()) {
    button->value(0);
    show_message_box("Couldn't find dicom or volume data!");
    return;
  }
  const std::vector<fvkVolume*> selected = volumes.GetSelected();
  if (std::any_of(selected.begin(), selected.end(),
                  [](const fvkVolume* volume) { return has_flat_axis(*volume); })) {
    button->value(0);
    show_message_box("Couldn't find three-dimensional data!");
    return;
  }
  // The view is drawn as the message is shown, once, with the change.
  if (button->value()) {
    volumes.ShowIsoSurfacePreview(true, window->IsoSlider->slider->value(), view.Renderer);
    window->ApplyClipSliders();
    view.Interactor->redraw();
    window->status_bar->show_message("Live surface preview has turned on!", 8);
  } else {
    volumes.ShowIsoSurfacePreview(false, 0, view.Renderer);
    view.Interactor->redraw();
    window->status_bar->show_message("Live surface preview has turned off!", 8);
  }
}

void extract_surface_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  window->end();
  fvkVolumeList& volumes = window->VolumeWindow->Volumes;
  if (volumes.empty()) {
    show_message_box("Couldn't find dicom or volume data!");
    return;
  }
  window->status_bar->show_message("Extracting surfaces (please wait...)!", 3600);

  const int iso = slider_value(window->IsoSlider);
  ExtractionResult result;
  for (fvkVolume* volume : volumes.GetSelected()) {
    fvkStatusProgress progress(*window->status_bar, "Extracting surfaces from " + volume->Name + "...");
    if (!extract_volume_surface(*window, *volume, iso, result)) {
      result.failed = volume;
      break;
    }
  }
  const std::string failure =
      result.failed ? "Something went wrong, couldn't extract! (" + result.failed->Name + ")"
                    : std::string();
  // The surfaces made before a volume failed are kept, so they are listed,
  // selected and shown like any other.
  if (result.failed && result.added == 0) {
    window->status_bar->show_message(failure, 8);
    return;
  }
  finish_extraction(*window);
  if (result.failed)
    window->status_bar->show_message(failure, 60);
  else
    window->status_bar->show_message("Surfaces have been extracted! (" +
                                         std::to_string(result.cells) + " triangles and " +
                                         std::to_string(result.points) +
                                         " vertices are added to the renderer.",
                                     3600);
  window->redraw();
}

void sagittal_slider_cb(Fl_Widget* widget, void* data) { move_slice(widget, data, 0); }
void coronal_slider_cb(Fl_Widget* widget, void* data) { move_slice(widget, data, 1); }
void axial_slider_cb(Fl_Widget* widget, void* data) { move_slice(widget, data, 2); }

int extracted_surface_count() { return extraction_counter; }

} // namespace TVX
