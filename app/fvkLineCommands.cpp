/*
 * Connects the shared markup command steps to lines: most callbacks just pass on their data, the
 * lines table and what sets them apart, such as a manager method or a value accessor. The two
 * creating commands work here instead, first resolving the main window from the data and returning
 * when there is none. One builds the line at once from typed end points, the other only switches
 * the line manager into picking.
 */
#include "fvkLineCommands.h"

#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMarkupCommandSteps.h"
#include "fvkMarkupParts.h"

#include <vtkFollower.h>
#include <vtkLineRepresentation.h>
#include <vtkPointHandleRepresentation3D.h>
#include <vtkProperty.h>

#include <string>
#include <vector>

namespace TVX {

namespace {

// The first two entries are pointers to members, so the table needs no main window to exist and
// serves whichever one a callback's data names.
const MarkupKind<fvkLineWidgetManager, fvkLineWidget> lines{
    &fvkMainWindow::LineManager,
    &fvkMainWindow::UpdateTreeLines,
    "Line",
    "Lines",
    "All Lines have been selected successfully.",
    "All Lines have been deleted successfully.",
    8,
    first_group_widget<fvkLineWidgetManager>};

// The size is written equally to all three axes, so reading the first is enough: 4 is stored as
// (4, 4, 4) and read back as 4.
const MarkupValue<fvkLineWidget> line_label_size{
    [](fvkLineWidget* widget) { return widget->Representation->GetTextActor()->GetScale()[0]; },
    [](fvkLineWidget* widget, double value) {
      widget->Representation->GetTextActor()->SetScale(value, value, value);
    }};
const MarkupValue<fvkLineWidget>& line_opacity = parts_opacity<fvkLineWidget>;

} // namespace

void line_create_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = command_window(data);
  if (!window)
    return;
  // The lists run in parallel: entries 0 to 2 are the first end point, 3 to 5 the second, hence
  // the pointers to values 0 and 3 below.
  const std::vector<std::string> labels{"P1 X: ", "P1 Y: ", "P1 Z: ", "P2 X: ", "P2 Y: ", "P2 Z: "};
  std::vector<double> values{0, 0, 0, 0, 100, 0};
  const std::vector<double> minimums(6, -100000000), maximums(6, 100000000), steps(6, 0.001);
  if (spinner_dialog(300, 320, "Specify End Points Coordinates...", labels, values, minimums,
                     maximums, steps) != 1)
    return;
  fvkLineWidgetManager& manager = *window->LineManager;
  if (!manager.CreateMarkupAt(&values[0], &values[3]))
    return;
  manager.SetDragable(1);
  manager.Render();
  window->UpdateTreeLines();
  set_command_mark(*window, line_visibility_cb, true);
  // Dragging was switched on directly, not through line_dragable_cb, so without this the entry's
  // mark could disagree with the manager.
  set_command_mark(*window, line_dragable_cb, true);
  post_message(*window, "Line has been created successfully.", 60);
}

void line_create_between_fiducials_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = command_window(data);
  if (!window)
    return;
  if (window->FiducialManager->Markups.empty()) {
    post_message(*window, "Couldn't find any Fiducial!", 8);
    return;
  }
  // Set only after the check above, so a refused command leaves the flag as it was.
  window->LineManager->PickFiducials = true;
  post_message(*window,
               "Use Left Mouse Button to select two Fiducials (on tree items) to Create-and-Place "
               "Line.",
               60);
}

// The three switches pass different EmptyListMark values, which settle the entry's check mark when
// there are no lines to act on.
void line_visibility_cb(Fl_Widget* widget, void* data) {
  run_markup_switch(
      widget, data, lines, EmptyListMark::MarkOn,
      {&fvkLineWidgetManager::SetVisibility, "Lines are visible now!", "Lines are invisible now!"});
}

void line_dragable_cb(Fl_Widget* widget, void* data) {
  run_markup_switch(widget, data, lines, EmptyListMark::MarkOff,
                    {&fvkLineWidgetManager::SetDragable, "Use Left Mouse Button to place the Line!",
                     "Lines are fixed now!"});
}

void line_label_visibility_cb(Fl_Widget* widget, void* data) {
  run_markup_switch(widget, data, lines, EmptyListMark::AsToggled,
                    {&fvkLineWidgetManager::SetLabelVisibility,
                     "Line's label text visibility has been turned on.",
                     "Line's label text visibility has been turned off."});
}

void line_change_label_cb(Fl_Widget*, void* data) {
  change_markup_label(data, lines);
}

// Writes through the same accessor that line_label_size_cb hands to its dialog, so live changes
// and the dialog's value share one unit.
void line_label_size_changed(double value, void* data) {
  apply_live_value(data, lines, line_label_size, value);
}

void line_opacity_changed(double value, void* data) {
  apply_live_value(data, lines, line_opacity, value);
}

void line_label_size_cb(Fl_Widget*, void* data) {
  run_markup_value_command(data, lines, "Text Scaling", markup_size_range, line_label_size,
                           line_label_size_changed,
                           "Line's label text has been updated with new size successfully!");
}

void line_opacity_cb(Fl_Widget*, void* data) {
  run_markup_value_command(data, lines, "Line Opacity", markup_opacity_range, line_opacity,
                           line_opacity_changed, "Line's opacity has been updated successfully!");
}

void line_line_color_cb(Fl_Widget*, void* data) {
  run_markup_color_command(data, lines, "Line Color", line_parts,
                           "Line has been updated successfully!");
}

void line_point_color_cb(Fl_Widget*, void* data) {
  run_markup_color_command(data, lines, "Point Color", point_parts,
                           "Line has been updated successfully!");
}

void line_label_color_cb(Fl_Widget*, void* data) {
  run_markup_color_command(data, lines, "Label Text Color", label_parts,
                           "Line's Label text color has been updated successfully.");
}

// From here on only the table is passed, so wording and tree updates come from lines alone.
void line_select_all_cb(Fl_Widget*, void* data) {
  select_all_markups(data, lines);
}

void line_delete_cb(Fl_Widget*, void* data) {
  delete_clicked_markup(data, lines);
}

void line_delete_last_cb(Fl_Widget*, void* data) {
  delete_last_markup(data, lines);
}

void line_delete_all_cb(Fl_Widget*, void* data) {
  delete_all_markups(data, lines);
}

} // namespace TVX
