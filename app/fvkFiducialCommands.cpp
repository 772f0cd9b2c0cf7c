/*
 * Runs the fiducial commands: placing points by a click or at the slice cursor's centre, switching
 * dragging and visibility, changing labels, colours, sizes and opacity, selecting and deleting.
 * Each callback gets the main window as its data. Creation and the crosshair mode are written out
 * here, while the other commands hand a shared markup step the table of what is particular to
 * fiducials, with a getter and setter pair where a dialog edits a number. State lives in the
 * window's fiducial manager, its volume window and the menu's check marks, so a command that
 * changes the first two also has to keep the marks in step.
 */
#include "fvkFiducialCommands.h"

#include "Fle_MenuBar.h"
#include "fvkAxes3D.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkMarkupCommandSteps.h"
#include "fvkMarkupParts.h"
#include "fvkMenuMarks.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceCommands.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkActor.h>
#include <vtkFollower.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace TVX {

namespace {

// A fiducial still waiting for its click has no seed to read from.
fvkFiducialWidget* first_placed_fiducial(fvkFiducialWidgetManager& manager) {
  // Groups are tried in the manager's order and only the first widget of each is looked at. The
  // result is nullptr when none of those has been placed yet.
  for (fvkMarkupGroup* group : manager.Markups)
    if (fvkFiducialWidget* widget = manager.GetFirstWidget(group);
        widget->GetHandleRepresentation())
      return widget;
  return nullptr;
}

// The values are matched to the members of MarkupKind by position, so their order matters. The
// first two are pointers to members, which let one shared step reach the right manager and tree
// refresh from whatever window it is given.
const MarkupKind<fvkFiducialWidgetManager, fvkFiducialWidget> fiducials{
    &fvkMainWindow::FiducialManager,
    &fvkMainWindow::UpdateTreeFiducials,
    "Fiducial",
    "Fiducials",
    "All Fiducials have been selected successfully.",
    "All fiducials have been deleted successfully.",
    15,
    first_placed_fiducial};

// The values of the dialogs live on a fiducial's seed; one still waiting for
// its click has none and is left out.
const MarkupValue<fvkFiducialWidget> point_size{
    [](fvkFiducialWidget* widget) { return widget->Sphere->GetRadius(); },
    [](fvkFiducialWidget* widget, double value) {
      // The sphere takes the radius even when there is no seed yet; only the handle below needs
      // one.
      widget->Sphere->SetRadius(value);
      // The seed is handed the sphere's output data, not a pipeline connection, so the sphere has
      // to be rebuilt first or the handle would get the shape of the old radius.
      widget->Sphere->Update();
      if (vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation())
        seed->SetHandle(widget->Sphere->GetOutput());
    }};
const MarkupValue<fvkFiducialWidget> fiducial_label_size{
    [](fvkFiducialWidget* widget) {
      vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation();
      // One component is enough to read because the setter gives all three axes the same scale.
      // Without a seed the size reads as 0.
      return seed ? seed->GetLabelTextScale()[0] : 0.0;
    },
    [](fvkFiducialWidget* widget, double value) {
      if (vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation())
        seed->SetLabelTextScale(value, value, value);
    }};
const MarkupValue<fvkFiducialWidget>& fiducial_opacity = parts_opacity<fvkFiducialWidget>;

// The menu bar's three Fiducial check entries that follow the fiducials'
// state.
void set_fiducial_marks(fvkMainWindow& window, bool dragable, bool visible, bool label_visible) {
  // The entries are named by their callbacks, not by a menu path. Only marks are set here; putting
  // the manager into the matching state is up to the caller.
  set_command_mark(window, fiducial_dragable_cb, dragable);
  set_command_mark(window, fiducial_visibility_cb, visible);
  set_command_mark(window, fiducial_label_visibility_cb, label_visible);
}

// Reports the missing volume itself, so a caller only has to return. It also covers a window
// without a volume view, which is why callers use VolumeWindow only after this has returned true.
bool has_volume(fvkMainWindow& window) {
  if (window.VolumeWindow && !window.VolumeWindow->Volumes.empty())
    return true;
  post_message(window, "Could not find any volume!", 8);
  return false;
}

// The centre of the cursor that the three slice views share.
bool slice_cursor_centre(fvkMainWindow& window, double centre[3]) {
  // Any of the three views would give the same centre, so only the sagittal one is asked. When it
  // has no viewer or cursor the result is false and centre is left untouched.
  fvkSliceWindow* view = window.SliceViews ? window.SliceViews->Sagittal.get() : nullptr;
  vtkResliceCursor* cursor = view && view->Viewer ? view->Viewer->GetResliceCursor() : nullptr;
  if (!cursor)
    return false;
  cursor->GetCenter(centre);
  return true;
}

// Shown means in the volume view's scene: a crosshair never shown has
// visible actors that are in no renderer.
bool crosshair_shown(fvkVolumeWindow& volumes) {
  fvkAxes3D* crosshair = volumes.Crosshair;
  // The X axis stands for the whole crosshair: the other axes are not tested.
  return crosshair && crosshair->XAxis->GetVisibility() &&
         volumes.Renderer->HasViewProp(crosshair->XAxis);
}

// The slice views go oblique, shown again from the middle of the volume
// (SLICE / Reset / To Default) with their window, level and zoom kept.
void show_crosshair(Fl_Widget* widget, fvkMainWindow& window, fvkVolume* volume) {
  fvkSliceViews& views = *window.SliceViews;
  views.Oblique = 1;
  // The order matters: the state is saved before the reset that would lose it and put back after,
  // and Oblique is already set when the reset runs.
  views.SaveViewState();
  slice_reset_cb(widget, &window);
  views.RestoreViewState();
  if (window.menu_bar)
    set_menu_mark(*window.menu_bar, menu_path::slice_crosshair, true);

  double size[3];
  volume->GetBoundsSize(size);
  // The axis length is the volume's diagonal divided by 1.7, so it follows the size of the volume.
  // For a cube with sides of 100 the diagonal is about 173.2 and each axis gets about 101.9, a
  // little more than a side.
  const double length = std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]) / 1.7;
  fvkAxes3D* crosshair = window.VolumeWindow->Crosshair;
  for (double& axis : crosshair->AxisLength)
    axis = length;
  crosshair->UpdateTransform();
  // Read only now, after the reset above, so that the crosshair lands on the centre the slice
  // views show. The zeros are what remains if there is no slice cursor.
  double centre[3] = {0, 0, 0};
  slice_cursor_centre(window, centre);
  crosshair->SetPosition(centre);
  crosshair->CenterAxes();
  crosshair->Show(window.VolumeWindow->Renderer, true);

  window.FiducialManager->SetDragable(0);
  set_fiducial_marks(window, false, true, true);
  post_message(window,
               "Use left mouse button to place the crosshair centroid and press 'Shift + a' keys. "
               "(Note: dragable has been disabled.)",
               60);
}

} // namespace

void fiducial_create_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = command_window(data);
  if (!window)
    return;
  // Nothing is placed yet: until the click gives the new fiducial a seed, first_placed_fiducial
  // passes over it and the dialogs do not start from it.
  window->FiducialManager->CreateMarkup();
  set_fiducial_marks(*window, true, true, true);
  post_message(*window, "Use Left Mouse Button to Create-and-Place Fiducial.", 60);
}

void fiducial_crosshair_mode_cb(Fl_Widget* widget, void* data) {
  fvkMainWindow* window = command_window(data);
  bool on = false;
  if (!window || !picked_mark(widget, on))
    return;
  if (!has_volume(*window)) {
    // Picking the entry has already changed its mark, so with no volume to show a crosshair in,
    // the mark is cleared by hand.
    set_picked_mark(widget, false);
    return;
  }
  fvkVolume* volume = window->VolumeWindow->Volumes.GetFirstSelected();
  if (!volume)
    return;
  if (on) {
    show_crosshair(widget, *window, volume);
  } else {
    window->VolumeWindow->Crosshair->Show(window->VolumeWindow->Renderer, false);
    post_message(*window, "Fiducial creation using crosshair has been turned off.", 15);
  }
  if (window->menu_bar)
    window->menu_bar->redraw();
  window->FiducialManager->Render();
}

void fiducial_create_at_crosshair_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = command_window(data);
  if (!window || !has_volume(*window))
    return;
  double centre[3];
  // The crosshair is only the condition. The point itself comes from the slice cursor, and centre
  // is filled by the second test, so it may be used only once both have passed.
  if (!crosshair_shown(*window->VolumeWindow) || !slice_cursor_centre(*window, centre)) {
    post_message(*window, "Crosshair must be turned on to create fiducial!", 8);
    return;
  }
  fvkFiducialWidgetManager& manager = *window->FiducialManager;
  manager.CreateMarkupAt(centre);
  manager.SetDragable(0);
  // Only the dragable mark follows here; the two visibility marks stay as they are, unlike when
  // the crosshair mode is turned on.
  set_command_mark(*window, fiducial_dragable_cb, false);
  manager.Render();
  window->UpdateTreeFiducials();
  char point[128];
  // Six decimals are printed for each coordinate: a centre of 12.5, -3, 40 reads (12.500000,
  // -3.000000, 40.000000).
  std::snprintf(point, sizeof point, "(%f, %f, %f)", centre[0], centre[1], centre[2]);
  post_message(*window,
               std::string("A new point has been created at ") + point +
                   ". (Note: dragable has been turned off.)",
               60);
}

void fiducial_dragable_cb(Fl_Widget* widget, void* data) {
  run_markup_switch(widget, data, fiducials, EmptyListMark::NotChecked,
                    {&fvkFiducialWidgetManager::SetDragable,
                     "Use left mouse button to place fiducials.",
                     "Fiducials have been locked/fixed successfully.", nullptr, 60});
}

void fiducial_visibility_cb(Fl_Widget* widget, void* data) {
  // Builds the action for one direction. The flag is captured by value because the parameter is
  // gone by the time the returned action runs. Unlike the drag and label switches, both directions
  // also clear the crosshair mode's mark.
  const auto show = [](bool on) {
    return [on](fvkMainWindow& window, fvkFiducialWidgetManager& manager) {
      manager.SetVisibility(on);
      set_command_mark(window, fiducial_visibility_cb, on);
      set_command_mark(window, fiducial_crosshair_mode_cb, false);
      post_message(window,
                   on ? "Points visibility is turned on!" : "Points visibility is turned off!", 8);
    };
  };
  run_markup_toggle(widget, data, fiducials, EmptyListMark::NotChecked, show(true), show(false));
}

void fiducial_label_visibility_cb(Fl_Widget* widget, void* data) {
  run_markup_switch(widget, data, fiducials, EmptyListMark::NotChecked,
                    {&fvkFiducialWidgetManager::SetLabelVisibility,
                     "Fiducial's label text visibility has been turned on.",
                     "Fiducial's label text visibility has been turned off."});
}

void fiducial_change_label_cb(Fl_Widget*, void* data) {
  change_markup_label(data, fiducials);
}

void fiducial_label_color_cb(Fl_Widget*, void* data) {
  run_markup_color_command(data, fiducials, "Label Text Color", label_parts,
                           "Fiducials' Label text color has been updated successfully.");
}

// The colour of a selected fiducial stays as it was.
void fiducial_point_color_cb(Fl_Widget*, void* data) {
  run_markup_color_command(data, fiducials, "Fiducial Color", point_parts,
                           "Fiducial color has been updated successfully!");
}

// Called with each new value while the size dialog is in use. It has to name the same MarkupValue
// as the command that opens the dialog, or the dialog would start from one property and change
// another; the label size and opacity pairs follow the same rule.
void fiducial_point_size_changed(double value, void* data) {
  apply_live_value(data, fiducials, point_size, value);
}

void fiducial_label_size_changed(double value, void* data) {
  apply_live_value(data, fiducials, fiducial_label_size, value);
}

void fiducial_opacity_changed(double value, void* data) {
  apply_live_value(data, fiducials, fiducial_opacity, value);
}

void fiducial_point_size_cb(Fl_Widget*, void* data) {
  run_markup_value_command(data, fiducials, "Uniform Scaling", markup_size_range, point_size,
                           fiducial_point_size_changed,
                           "Fiducials have been updated with new size successfully!");
}

void fiducial_label_size_cb(Fl_Widget*, void* data) {
  run_markup_value_command(data, fiducials, "Text Scaling", markup_size_range, fiducial_label_size,
                           fiducial_label_size_changed,
                           "Fiducial's label text has been updated with new size successfully!");
}

// Opacity has a range of its own, while point size and label size share markup_size_range, so a
// change to that range affects both of those dialogs.
void fiducial_opacity_cb(Fl_Widget*, void* data) {
  run_markup_value_command(data, fiducials, "Fiducial Opacity", markup_opacity_range, fiducial_opacity,
                           fiducial_opacity_changed,
                           "Fiducial's opacity has been updated successfully!");
}

// This command and the deletions below add nothing of their own: the manager, the tree refresh and
// the success messages come from the fiducials table, which is the place to change them.
void fiducial_select_all_cb(Fl_Widget*, void* data) {
  select_all_markups(data, fiducials);
}

void fiducial_delete_cb(Fl_Widget*, void* data) {
  delete_clicked_markup(data, fiducials);
}

void fiducial_delete_last_cb(Fl_Widget*, void* data) {
  delete_last_markup(data, fiducials);
}

void fiducial_delete_all_cb(Fl_Widget*, void* data) {
  delete_all_markups(data, fiducials);
}

} // namespace TVX
