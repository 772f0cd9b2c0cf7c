/*
 * Runs the commands that turn, reset and switch the mode of the slice views. They check that
 * volumes are loaded, take the first selected volume where one is needed, bring the volume and the
 * views into step, and have the views redrawn. The two switches read their new state from the menu
 * mark and take the mark back when no volume is loaded. The crosshair switch is built on
 * slice_reset_cb, so changes there reach it as well.
 */
#include "fvkSliceCommands.h"

#include "ApplicationDialogs.h"
#include "Fle_StatusBar.h"
#include "NoDataTexts.h"
#include "fvkMainWindow.h"
#include "fvkMenuPick.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkStatusProgress.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkImageData.h>

#include <FL/Fl.H>
#include <FL/Fl_Value_Slider.H>

#include <vector>

namespace TVX {

namespace {

// Posts the no-volume message itself, so callers just return on false. VolumeWindow must exist.
bool have_volumes(fvkMainWindow& window) {
  if (!window.VolumeWindow->Volumes.empty())
    return true;
  window.status_bar->show_message(no_volume_text, 8);
  return false;
}

fvkVolume* first_selected(fvkMainWindow& window) {
  return window.VolumeWindow->Volumes.GetFirstSelected();
}

// Turns a slice count into the range 0 to count - 1, so 512 slices give 0 to 511. FLTK does not
// run a slider's callback when value() is called from code.
void set_slider(Fl_Value_Slider* slider, int count, int index) {
  if (!slider)
    return;
  slider->value(index);
  slider->bounds(0, count - 1);
  slider->value(index);
}

} // namespace

void slice_reorientation_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!pick.Window || !pick.HasItem() || !pick.Window->SliceViews)
    return;
  fvkMainWindow& window = *pick.Window;
  if (!have_volumes(window)) {
    // The menu has already flipped the mark by the time this runs, so it has to be taken back when
    // nothing was turned on.
    pick.ClearMark();
    return;
  }
  fvkVolume* volume = first_selected(window);
  if (!volume) {
    pick.ClearMark();
    window.status_bar->show_message("No volume is selected!", 8);
    return;
  }
  fvkSliceViews& views = *window.SliceViews;
  if (pick.Marked()) {
    views.StartRotation(volume, window.VolumeWindow.get());
    window.status_bar->show_message("Reorientation has turned on!", 8);
  } else {
    views.StopRotation();
    window.status_bar->show_message("Reorientation has turned off!", 8);
  }
  views.Redraw();
}

void slice_rotate_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window || !have_volumes(*window))
    return;
  // Default turn of 45 about Z, in the order of the labels: angle, then axis. The dialog limits
  // the angle to -90 to 90 and each axis part to 0 to 1.
  std::vector<double> values = {45, 0, 0, 1};
  if (!spinner_dialog(300, 220, "Specify the rotation parameters",
                      {"Angle: ", "X Axis: ", "Y Axis: ", "Z Axis: "}, values, {-90, 0, 0, 0},
                      {90, 1, 1, 1}, {0.1, 0.1, 0.1, 0.1}))
    return;
  window->status_bar->show_message("Rotating...!", 3600);
  // Gives FLTK a turn to draw the message before the loop below keeps this thread busy.
  Fl::wait(0.01);
  // The rotation's untouched copy would undo this turn at the next drag.
  if (window->SliceViews)
    window->SliceViews->StopRotation();

  fvkVolumeWindow& view = *window->VolumeWindow;
  // Turns all loaded volumes, selected or not, each image serving as both input and output.
  // Volumes without an image are passed over.
  for (fvkVolume* volume : view.Volumes)
    if (volume->ImageData) {
      fvkStatusProgress progress(*window->status_bar, "Rotating " + volume->Name + "...");
      rotate_image_about_center(volume->ImageData, volume->ImageData, values[0], values[1],
                                values[2], values[3]);
    }
  // The volumes' own boxes are renewed first, because the shared box is fitted afterwards.
  for (fvkVolume* volume : view.Volumes) {
    volume->UpdateInfo();
    volume->UpdateBoundingBoxes();
  }
  view.FitBoundingBoxToVolumes();
  view.FitBoundingBoxToScene();
  window->RedrawViews();
  window->status_bar->show_message("Volume data has rotated!", 8);
}

void slice_reset_window_level_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window || !have_volumes(*window) || !window->SliceViews)
    return;
  fvkVolume* volume = first_selected(*window);
  if (!volume)
    return;
  fvkSliceViews& views = *window->SliceViews;
  // The defaults go to the slice viewers here and to the volume below, so that both hold the same
  // window and level.
  for (int i = 0; i < 3; ++i) {
    if (fvkSliceWindow* slice = views.GetView(i)) {
      slice->Viewer->SetColorWindow(volume->DefaultWindow);
      slice->Viewer->SetColorLevel(volume->DefaultLevel);
    }
  }
  volume->SetWindowLevel(volume->DefaultWindow, volume->DefaultLevel);
  // The readout showed the window and level just undone.
  window->ClearWindowLevel();
  window->VolumeWindow->Interactor->redraw();
  views.Redraw();
}

void slice_reset_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window || !have_volumes(*window) || !window->SliceViews)
    return;
  fvkVolume* volume = first_selected(*window);
  if (!volume || !volume->ImageData)
    return;
  // Has to come first: the sliders and plane widgets below take their positions from the centred
  // SliceIndex.
  volume->CenterSlices();
  const int* index = volume->SliceIndex;
  const int* count = volume->Dimensions;
  set_slider(window->AxialSlider, count[2], index[2]);
  set_slider(window->CoronalSlider, count[1], index[1]);
  set_slider(window->SagittalSlider, count[0], index[0]);
  volume->PlaneWidgets.SetSliceIndices(index[0], index[1], index[2]);
  window->SliceViews->SetVolume(volume, window->VolumeWindow.get());
  window->SliceViews->ResetViews(volume);
  // The cursor and the window and level the readouts showed are undone.
  window->ClearCoordinates();
  window->ClearWindowLevel();
  window->VolumeWindow->Interactor->redraw();
  window->status_bar->show_message("Slices have been reset!", 8);
}

void slice_crosshair_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!pick.Window || !pick.HasItem() || !pick.Window->SliceViews)
    return;
  fvkMainWindow& window = *pick.Window;
  if (window.VolumeWindow->Volumes.empty()) {
    pick.ClearMark();
    window.status_bar->show_message("Could not find any volume!", 8);
    return;
  }
  if (!first_selected(window))
    return;
  fvkSliceViews& views = *window.SliceViews;
  // Oblique is set before the resets, so they already run in the new mode. The view state is saved
  // and restored around them because slice_reset_cb resets the views as well as the slices.
  views.Oblique = pick.Marked() ? 1 : 0;
  views.SaveViewState();
  slice_reset_cb(widget, data);
  slice_reset_cb(widget, data);
  views.RestoreViewState();
  // Posted last, so it replaces the message left by slice_reset_cb.
  window.status_bar->show_message("Slice mode has updated!", 8);
}

} // namespace TVX
