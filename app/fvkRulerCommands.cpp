/*
 * Puts the ruler commands of the menus and the object tree on top of step functions written for
 * several kinds of markup. The callbacks differ mainly in what they hand over: the constant rulers
 * says which manager, tree update and texts to use, and the value and colour commands add which
 * property or parts to change. The live changes of a dialog use the same accessors as the command
 * that opens it, so both act on the same property.
 */
#include "fvkRulerCommands.h"

#include "fvkDistanceWidget3DManager.h"
#include "fvkMarkupCommandSteps.h"
#include "fvkMarkupParts.h"

#include <vtkActor.h>
#include <vtkDistanceRepresentation3D.h>
#include <vtkFollower.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>

namespace TVX {

namespace {

// Filled by position, so the entries must keep the order of MarkupKind's fields. The first two are
// member pointers, applied to whichever main window a command gets, so the table holds no window
// of its own.
const MarkupKind<fvkDistanceWidget3DManager, fvkDistanceWidget3D> rulers{
    &fvkMainWindow::RulerManager,
    &fvkMainWindow::UpdateTreeRulers,
    "Ruler",
    "Rulers",
    "All Rulers have been selected successfully.",
    "All Rulers have been deleted successfully.",
    8,
    first_group_widget<fvkDistanceWidget3DManager>};

// The first function reads the size and the second writes it. Only the X scale is read, and the
// setter gives all three axes the same value, so a size of 2 is stored as 2, 2, 2 and reads back
// as 2.
const MarkupValue<fvkDistanceWidget3D> ruler_label_size{
    [](fvkDistanceWidget3D* widget) { return widget->Representation->GetLabelScale()[0]; },
    [](fvkDistanceWidget3D* widget, double value) {
      widget->Representation->SetLabelScale(value, value, value);
    }};
const MarkupValue<fvkDistanceWidget3D>& ruler_opacity = parts_opacity<fvkDistanceWidget3D>;

} // namespace

void ruler_create_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = command_window(data);
  if (!window)
    return;
  // Both marks go on before the manager starts a new ruler. Placing it is not finished when this
  // returns; it goes on with the clicks the message asks for.
  set_command_mark(*window, ruler_visibility_cb, true);
  set_command_mark(*window, ruler_dragable_cb, true);
  window->RulerManager->CreateMarkup();
  post_message(*window, "Use Left Mouse Button to Create-and-Place Ruler.", 60);
}

void ruler_visibility_cb(Fl_Widget* widget, void* data) {
  run_markup_switch(widget, data, rulers, EmptyListMark::MarkOn,
                    {&fvkDistanceWidget3DManager::SetVisibility, "Rulers are visible now!",
                     "Rulers are invisible now!"});
}

// Passes itself as the last field, which the other two switches leave at its default.
void ruler_dragable_cb(Fl_Widget* widget, void* data) {
  run_markup_switch(widget, data, rulers, EmptyListMark::MarkOn,
                    {&fvkDistanceWidget3DManager::SetDragable,
                     "Use Left Mouse Button to place the Ruler!", "Rulers are fixed now!",
                     ruler_dragable_cb});
}

void ruler_label_visibility_cb(Fl_Widget* widget, void* data) {
  run_markup_switch(widget, data, rulers, EmptyListMark::AsToggled,
                    {&fvkDistanceWidget3DManager::SetLabelVisibility,
                     "Ruler's label text visibility has been turned on.",
                     "Ruler's label text visibility has been turned off."});
}

void ruler_change_label_cb(Fl_Widget*, void* data) {
  change_markup_label(data, rulers);
}

void ruler_label_size_changed(double value, void* data) {
  apply_live_value(data, rulers, ruler_label_size, value);
}

void ruler_opacity_changed(double value, void* data) {
  apply_live_value(data, rulers, ruler_opacity, value);
}

void ruler_label_size_cb(Fl_Widget*, void* data) {
  run_markup_value_command(data, rulers, "Text Scaling", markup_size_range, ruler_label_size,
                           ruler_label_size_changed,
                           "Ruler's label text has been updated with new size successfully!");
}

void ruler_opacity_cb(Fl_Widget*, void* data) {
  run_markup_value_command(data, rulers, "Ruler Opacity", markup_opacity_range, ruler_opacity,
                           ruler_opacity_changed, "Ruler's opacity has been updated successfully!");
}

// line_parts narrows the shared colour command to the line; the two commands below differ in the
// parts and texts they pass.
void ruler_line_color_cb(Fl_Widget*, void* data) {
  run_markup_color_command(data, rulers, "Line Color", line_parts,
                           "Ruler has been updated successfully!");
}

void ruler_point_color_cb(Fl_Widget*, void* data) {
  run_markup_color_command(data, rulers, "Point Color", point_parts,
                           "Ruler has been updated successfully!");
}

void ruler_label_color_cb(Fl_Widget*, void* data) {
  run_markup_color_command(data, rulers, "Label Text Color", label_parts,
                           "Ruler's Label text color has been updated successfully.");
}

void ruler_select_all_cb(Fl_Widget*, void* data) {
  select_all_markups(data, rulers);
}

void ruler_delete_cb(Fl_Widget*, void* data) {
  delete_clicked_markup(data, rulers);
}

void ruler_delete_last_cb(Fl_Widget*, void* data) {
  delete_last_markup(data, rulers);
}

void ruler_delete_all_cb(Fl_Widget*, void* data) {
  delete_all_markups(data, rulers);
}

} // namespace TVX
