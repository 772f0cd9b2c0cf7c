/*
 * Turns each layout menu entry into one call of a shared helper with that layout's id. The helper
 * has the main window arrange itself, posts the layout's message if there is one, and asks for a
 * redraw. Import code calls these functions directly too, so they must not depend on the widget.
 */
#include "fvkLayoutCommands.h"

#include "Fle_StatusBar.h"
#include "fvkLayoutPlan.h"
#include "fvkMainWindow.h"

namespace TVX {

// The pointer must have been stored as an fvkMainWindow*, since the cast from void* checks
// nothing.
static void run_layout_command(void* data, int id) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  // The menu's ids are all known, so SetLayout never reports one here.
  window->SetLayout(id);
  // A null message means the id has no text, and the status bar then keeps what it shows.
  if (const char* message = layout_status_message(id))
    window->status_bar->show_message(message, 5);
  window->redraw();
}

void layout_conventional_cb(Fl_Widget*, void* data) {
  run_layout_command(data, LayoutConventional);
}
void layout_four_up_cb(Fl_Widget*, void* data) { run_layout_command(data, LayoutFourUp); }
void layout_surface_volume_slices_cb(Fl_Widget*, void* data) {
  run_layout_command(data, LayoutSurfaceVolumeSlices);
}
void layout_surface_volume_horizontal_cb(Fl_Widget*, void* data) {
  run_layout_command(data, LayoutSurfaceVolumeHorizontal);
}
void layout_surface_volume_vertical_cb(Fl_Widget*, void* data) {
  run_layout_command(data, LayoutSurfaceVolumeVertical);
}
void layout_surface_only_cb(Fl_Widget*, void* data) { run_layout_command(data, LayoutSurfaceOnly); }
void layout_volume_only_cb(Fl_Widget*, void* data) { run_layout_command(data, LayoutVolumeOnly); }
void layout_axial_only_cb(Fl_Widget*, void* data) { run_layout_command(data, LayoutAxialOnly); }
void layout_coronal_only_cb(Fl_Widget*, void* data) { run_layout_command(data, LayoutCoronalOnly); }
void layout_sagittal_only_cb(Fl_Widget*, void* data) {
  run_layout_command(data, LayoutSagittalOnly);
}

} // namespace TVX
