/*
 * Carries out menu commands and a slider move on the surfaces selected in the surface view. A menu
 * command reads its picked entry, stops early when there is no window or no surface, changes the
 * VTK properties or props of the surfaces, posts a status message and redraws the views concerned.
 * FLTK flips a check entry before its callback runs, so the mark read here is already the new
 * state, and a command that gives up has to take it back. Decimation and transparency take the
 * window straight from their data, as they have no mark to handle.
 */
#include "fvkSurfaceCommands.h"

#include "ApplicationDialogs.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "LiveRedrawPause.h"
#include "RenderTimings.h"
#include "SurfaceDecimation.h"
#include "fvkMainWindow.h"
#include "fvkMenuMarks.h"
#include "fvkMenuPick.h"
#include "fvkPolyWindow.h"
#include "fvkStatusProgress.h"
#include "fvkSurface.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <FL/Fl.H>
#include <FL/Fl_Preferences.H>

#include <string>
#include <vector>

namespace TVX {

namespace {

const char* const no_surface_text = "Could not find any mesh surface!";
// These strings name the entries in the preferences store. With another spelling, values kept by
// earlier runs would no longer be found and the fallbacks would be used.
const char* const decimation_angle_key = "surface_decimation_pro_angle";
const char* const decimation_percentage_key = "surface_decimation_pro_perce";

fvkSurfaceList& surfaces_of(fvkMainWindow& window) { return window.PolyWindow->Surfaces; }

// A menu command's common start: the window, a picked entry and at least one
// surface; otherwise the user is told and the entry loses its mark.
bool can_act(const fvkMenuPick& pick) {
  if (!pick.Window || !pick.HasItem())
    return false;
  if (!surfaces_of(*pick.Window).empty())
    return true;
  // The click has already set the mark by now; left alone, the menu would show a state that no
  // surface has.
  pick.ClearMark();
  pick.Window->status_bar->show_message(no_surface_text, 8);
  return false;
}

// Builds a fresh list of pointers it does not own, in list order. Surfaces without a Property are
// left out, so callers use Property without a null check. The list may be empty, and then their
// loops do nothing.
std::vector<fvkSurface*> selected_surfaces(fvkMainWindow& window) {
  std::vector<fvkSurface*> selected;
  for (fvkSurface* surface : surfaces_of(window))
    if (surface->Selected && surface->Property)
      selected.push_back(surface);
  return selected;
}

void redraw_surface_view(fvkMainWindow& window) { window.PolyWindow->Interactor->redraw(); }

void redraw_both_views(fvkMainWindow& window) {
  redraw_surface_view(window);
  window.VolumeWindow->Interactor->redraw();
}

void set_representation(fvkMainWindow& window, int representation) {
  for (fvkSurface* surface : selected_surfaces(window))
    surface->Property->SetRepresentation(representation);
}

// Wireframe or Points: marked, the representation and the other entry's mark
// off; unmarked, solid surfaces again.
void run_representation_toggle(Fl_Widget* widget, void* data, int representation,
                               const char* other_entry, const char* on_text,
                               const char* off_text) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!can_act(pick))
    return;
  fvkMainWindow& window = *pick.Window;
  const bool on = pick.Marked();
  // With Wireframe on and Points then marked, the selected surfaces go to VTK_POINTS and the
  // Wireframe mark is cleared. Unmarking Points afterwards gives VTK_SURFACE, not the earlier
  // wireframe.
  set_representation(window, on ? representation : VTK_SURFACE);
  if (on)
    set_menu_mark(*window.menu_bar, other_entry, false);
  window.status_bar->show_message(on ? on_text : off_text, 8);
  redraw_both_views(window);
}

// A surface-view outline of each selected surface: shown means in the
// renderer and visible.
using OutlineOf = vtkActor* (*)(fvkSurface& surface);

void run_box_toggle(Fl_Widget* widget, void* data, OutlineOf outline_of,
                    const char* on_text, const char* off_text) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!can_act(pick))
    return;
  fvkMainWindow& window = *pick.Window;
  const bool on = pick.Marked();
  vtkRenderer* renderer = window.PolyWindow->Renderer;
  for (fvkSurface* surface : selected_surfaces(window)) {
    vtkActor* outline = outline_of(*surface);
    // Membership in the renderer and the visibility flag change together. AddViewProp ignores a
    // prop the renderer already holds, so marking again for a larger selection adds no second
    // copy.
    if (on)
      renderer->AddViewProp(outline);
    else
      renderer->RemoveViewProp(outline);
    outline->SetVisibility(on);
  }
  window.status_bar->show_message(on ? on_text : off_text, 8);
  redraw_surface_view(window);
}

// The fallback is what a first run gets, before surface_decimate_cb has stored anything under the
// key.
double stored_or(Fl_Preferences& store, const char* key, double fallback) {
  double value = fallback;
  if (store.entryExists(key))
    store.get(key, value, fallback);
  return value;
}

} // namespace

void surface_show_in_volume_view_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!can_act(pick))
    return;
  fvkMainWindow& window = *pick.Window;
  fvkVolumeWindow& volume_view = *window.VolumeWindow;
  // Having surfaces is not enough here: without a volume the command gives up too, and takes back
  // its own mark because can_act has already passed.
  if (volume_view.Volumes.empty()) {
    pick.ClearMark();
    window.status_bar->show_message("Couldn't find dicom or volume data!", 8);
    return;
  }
  const bool on = pick.Marked();
  // The two directions differ in scope. Adding follows the selection, while removing walks the
  // whole list, so a surface deselected after it was added still leaves the volume view.
  if (on) {
    for (fvkSurface* surface : selected_surfaces(window))
      surface->ShowInVolumeView(volume_view.Renderer);
  } else {
    for (fvkSurface* surface : surfaces_of(window))
      surface->RemoveFromVolumeView();
  }
  window.status_bar->show_message(on ? "Surfaces are added to Volume renderer."
                                     : "Surfaces are removed from Volume renderer.",
                                  8);
  // Framed first, then drawn at once: the first frame is the picture the
  // user keeps (a large surface takes seconds a frame in software).
  volume_view.Renderer->ResetCamera();
  volume_view.ResetClippingRange(10000);
  render_with_draw_times(volume_view.RenderWindow);
}

void surface_visibility_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!can_act(pick))
    return;
  fvkMainWindow& window = *pick.Window;
  const bool on = pick.Marked();
  for (fvkSurface* surface : selected_surfaces(window))
    surface->SetVisibility(on);
  // Sends the panel's clip slider values to the selected volumes and surfaces again, so what is
  // shown is cut as the sliders say.
  window.ApplyClipSliders();
  window.status_bar->show_message(
      on ? "Selected surfaces are turned on!" : "Selected surfaces are turned off!", 8);
  redraw_surface_view(window);
}

void surface_wireframe_cb(Fl_Widget* widget, void* data) {
  run_representation_toggle(widget, data, VTK_WIREFRAME, menu_path::surface_points,
                            "Wireframe rendering has turned on!",
                            "Wireframe rendering has turned off!");
}

void surface_points_cb(Fl_Widget* widget, void* data) {
  run_representation_toggle(widget, data, VTK_POINTS, menu_path::surface_wireframe,
                            "Point rendering has turned on!", "Point rendering has turned off!");
}

void surface_bounding_box_cb(Fl_Widget* widget, void* data) {
  run_box_toggle(widget, data, [](fvkSurface& s) -> vtkActor* { return s.BoundingBox.Actor; },
                 "Bounding box has turned on!",
                 "Bounding box has turned off!");
}

void surface_corner_bounding_box_cb(Fl_Widget* widget, void* data) {
  run_box_toggle(widget, data,
                 [](fvkSurface& s) -> vtkActor* { return s.CornerBoundingBox.Actor; },
                 "Corner bounding box has turned on!", "Corner bounding box has turned off!");
}

void surface_interpolation_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!can_act(pick))
    return;
  fvkMainWindow& window = *pick.Window;
  // The choice is made by the entry's text, so renaming a menu entry means changing the
  // comparisons below as well.
  const std::string label = pick.Label();
  for (fvkSurface* surface : selected_surfaces(window)) {
    if (label == "Flat")
      surface->Property->SetInterpolationToFlat();
    else if (label == "Phong")
      surface->Property->SetInterpolationToPhong();
  }
  window.status_bar->show_message(label + " interpolation has selected!", 8);
  redraw_both_views(window);
}

void surface_decimate_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  if (surfaces_of(*window).empty()) {
    window->status_bar->show_message(no_surface_text, 8);
    return;
  }
  Fl_Preferences& store = *window->Preferences;
  // The order is fixed: index 0 is the feature angle, index 1 the percentage. The lists passed to
  // the dialog follow the same order, as do the reads of values further down.
  std::vector<double> values = {stored_or(store, decimation_angle_key, 45),
                                stored_or(store, decimation_percentage_key, 70)};
  if (!spinner_dialog(300, 140, "Specify parameters for surface decimation",
                      {"Feature Angle: ", "Percentage (%): "}, values, {0.01, 1}, {180, 99},
                      {0.1, 0.1})) {
    window->status_bar->show_message("Decimation was not performed!", 8);
    return;
  }
  // Stored only once the dialog is accepted, so cancelling keeps the numbers of the previous run.
  store.set(decimation_angle_key, values[0]);
  store.set(decimation_percentage_key, values[1]);
  window->status_bar->show_message("Decimating...please wait!", 3600);
  // Gives FLTK a moment to handle pending events, so the message can be drawn before the
  // decimation occupies this thread.
  Fl::wait(0.01);

  long long triangles = 0, vertices = 0;
  for (fvkSurface* surface : selected_surfaces(*window)) {
    // Lives for one pass of the loop, so the status text names the surface being worked on and its
    // elapsed time starts anew with the next one.
    fvkStatusProgress progress(*window->status_bar, "Decimating " + surface->Name + "...");
    decimate_surface(*surface, values[0], values[1]);
    // Read after decimate_surface, so these are the sizes that remain, summed over the selection:
    // surfaces left with 1000 and 500 cells report 1500 triangles. With nothing selected both
    // totals stay 0.
    triangles += surface->PolyData->GetNumberOfCells();
    vertices += surface->PolyData->GetNumberOfPoints();
  }
  redraw_both_views(*window);
  window->status_bar->show_message("Decimated surface has " + std::to_string(triangles) +
                                       " triangles and " + std::to_string(vertices) +
                                       " vertices.",
                                   3600);
}

void surface_transparency_cb(int value, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window || surfaces_of(*window).empty())
    return;
  // Opacity is the complement of the slider: 0 gives 1, 30 gives 0.7 and 100 gives 0. The divisor
  // must stay a floating-point number, since 30 / 100 in integers is 0 and would leave the surface
  // opaque.
  for (fvkSurface* surface : selected_surfaces(*window))
    surface->Property->SetOpacity(1 - value / 100.0);
  redraw_both_views(*window);
  pause_after_live_redraw();
}

} // namespace TVX
