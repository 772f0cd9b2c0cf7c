/*
 * Shows a context menu through a temporary, zero-sized menu button at the mouse position.
 */
#include "Fle_ContextMenu.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Button.H>

namespace TVX {

void popup_context_menu(const Fle_ContextMenu& menu) {
  Fl_Group* previous_group = Fl_Group::current();
  // With no current group the button joins no parent, which would otherwise hold a child living on
  // this function's stack. The caller's group is restored before any callback can run.
  Fl_Group::current(nullptr);
  Fl_Menu_Button button(Fl::event_x(), Fl::event_y(), 0, 0);
  Fl_Group::current(previous_group);

  button.box(FL_FLAT_BOX);
  button.down_box(FL_FLAT_BOX);
  button.color(menu.menu_color);
  button.textcolor(menu.text_color);
  button.selection_color(fl_rgb_color(253, 244, 191));
  button.labelsize(12);
  button.textsize(12);
  button.clear_visible_focus();
  button.menu(menu.items);
  // The shared callback is set only when it has data to go with it.
  if (menu.callback && menu.data) {
    button.callback(menu.callback);
    button.user_data(menu.data);
  }
  button.popup();
}

} // namespace TVX
