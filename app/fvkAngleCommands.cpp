/*
 * Connects FLTK callbacks to the angle markups of a main window. Apart from creation, each
 * callback is a single call to a shared markup step, which gets the callback's data and the
 * constant angles, naming the manager, tree update and messages to use. Label size and opacity
 * take two functions each: the _cb one starts the command and passes along the _changed one, which
 * applies a single value. The window is reached through data, so nothing is stored here between
 * calls.
 */
#include "fvkAngleCommands.h"

#include "fvkAngleWidget3DManager.h"
#include "fvkMarkupCommandSteps.h"
#include "fvkMarkupParts.h"
#include "fvkSliceViews.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkActor.h>
#include <vtkAngleRepresentation3D.h>
#include <vtkFollower.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>

namespace TVX {

namespace {

// Refers to the manager and the tree update as members of fvkMainWindow rather than of one object,
// so the same constant serves whichever window data leads to.
const MarkupKind<fvkAngleWidget3DManager, fvkAngleWidget3D> angles{
    &fvkMainWindow::AngleManager,
    &fvkMainWindow::UpdateTreeAngles,
    "Angle",
    "Angles",
    "All Angles have been selected successfully.",
    "All Angles have been deleted successfully.",
    8,
    first_group_widget<fvkAngleWidget3DManager>};

// A renamed angle's label text is drawn anew in every view.
void redraw_markup_views(fvkMainWindow& window) {
  // Either view may be absent, so each is tested on its own and a missing one does not keep the
  // other from redrawing.
  if (window.VolumeWindow && window.VolumeWindow->Interactor)
    window.VolumeWindow->Interactor->redraw();
  if (window.SliceViews)
    window.SliceViews->Redraw();
}

// A getter and setter pair for one number. The getter reads the first scale component alone, which
// stands for all three because the setter writes them equal: 2 becomes {2, 2, 2}.
const MarkupValue<fvkAngleWidget3D> angle_label_size{
    [](fvkAngleWidget3D* widget) { return widget->Representation->GetTextActorScale()[0]; },
    [](fvkAngleWidget3D* widget, double value) {
      double scale[3] = {value, value, value};
      widget->Representation->SetTextActorScale(scale);
    }};
// Reading and writing take different routes: the value comes from the handle's property, while the
// setter goes through the widget.
const MarkupValue<fvkAngleWidget3D> angle_opacity{
    [](fvkAngleWidget3D* widget) {
      return widget->HandleRepresentation->GetProperty()->GetOpacity();
    },
    [](fvkAngleWidget3D* widget, double value) { widget->SetOpacity(value); }};

} // namespace

void angle_create_cb(Fl_Widget*, void* data) {
  // This callback works on the window directly instead of passing data to a shared step, so it has
  // to deal with a null window itself. AngleManager is used without a test and must be set by
  // then.
  fvkMainWindow* window = command_window(data);
  if (!window)
    return;
  window->AngleManager->CreateMarkup();
  post_message(*window, "Use Left Mouse Button to Create-and-Place Angle.", 60);
}

void angle_visibility_cb(Fl_Widget* widget, void* data) {
  run_markup_switch(widget, data, angles, EmptyListMark::MarkOn,
                    {&fvkAngleWidget3DManager::SetVisibility, "Angles are visible now!",
                     "Angles are invisible now!"});
}

void angle_dragable_cb(Fl_Widget* widget, void* data) {
  // Of the three switches, this one alone also passes a callback, its own; the others leave that
  // last member at its default.
  run_markup_switch(widget, data, angles, EmptyListMark::MarkOn,
                    {&fvkAngleWidget3DManager::SetDragable,
                     "Use Left Mouse Button to place the Angle!", "Angles are fixed now!",
                     angle_dragable_cb});
}

void angle_label_visibility_cb(Fl_Widget* widget, void* data) {
  // An empty list is treated differently here: AsToggled instead of the MarkOn used by the
  // visibility and drag switches.
  run_markup_switch(widget, data, angles, EmptyListMark::AsToggled,
                    {&fvkAngleWidget3DManager::SetLabelVisibility,
                     "Angle's label text visibility has been turned on.",
                     "Angle's label text visibility has been turned off."});
}

void angle_change_label_cb(Fl_Widget*, void* data) {
  change_markup_label(data, angles, redraw_markup_views);
}

// Must apply the same MarkupValue that angle_label_size_cb passes, or the live changes would act
// on another property than the command does.
void angle_label_size_changed(double value, void* data) {
  apply_live_value(data, angles, angle_label_size, value);
}

void angle_opacity_changed(double value, void* data) {
  apply_live_value(data, angles, angle_opacity, value);
}

void angle_label_size_cb(Fl_Widget*, void* data) {
  run_markup_value_command(data, angles, "Text Scaling", markup_size_range, angle_label_size,
                           angle_label_size_changed,
                           "Angle's label text has been updated with new size successfully!");
}

void angle_opacity_cb(Fl_Widget*, void* data) {
  run_markup_value_command(data, angles, "Angle Opacity", markup_opacity_range, angle_opacity,
                           angle_opacity_changed, "Angle's opacity has been updated successfully!");
}

void angle_line_color_cb(Fl_Widget*, void* data) {
  // The line and point commands differ in their title and in the parts they pass, which decide
  // what is coloured; their final message is the same.
  run_markup_color_command(data, angles, "Line Color", line_parts,
                           "Angle has been updated successfully!");
}

void angle_point_color_cb(Fl_Widget*, void* data) {
  run_markup_color_command(data, angles, "Point Color", point_parts,
                           "Angle has been updated successfully!");
}

void angle_label_color_cb(Fl_Widget*, void* data) {
  run_markup_color_command(data, angles, "Label Text Color", label_parts,
                           "Angle's Label text color has been updated successfully.");
}

void angle_select_all_cb(Fl_Widget*, void* data) {
  select_all_markups(data, angles);
}

void angle_delete_cb(Fl_Widget*, void* data) {
  delete_clicked_markup(data, angles);
}

void angle_delete_last_cb(Fl_Widget*, void* data) {
  delete_last_markup(data, angles);
}

void angle_delete_all_cb(Fl_Widget*, void* data) {
  delete_all_markups(data, angles);
}

} // namespace TVX
