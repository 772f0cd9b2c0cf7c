#include "Fle_MenuBar.h"

#include "Fle_ContextMenu.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H> // last: its X11 macros break other headers

namespace TVX {

Fle_MenuBar::Fle_MenuBar(int, int, int w, int, const char* label)
    : Fl_Menu_Bar(-1, 0, w, 25, label),
      bar_color(fl_rgb_color(214, 219, 233)),
      menu_color(fl_rgb_color(234, 240, 255)) {
  redraw();
  color(fl_rgb_color(234, 240, 255));
  selection_color(fl_rgb_color(253, 244, 191));
  box(FL_FLAT_BOX);
  down_box(FL_FLAT_BOX);
  textfont(FL_HELVETICA);
  textsize(12);
  align(224);
}

Fle_MenuBar::~Fle_MenuBar() = default;

void Fle_MenuBar::draw() {
  draw_box(bar_box, x(), y(), w(), h(), bar_color);
  const Fl_Menu_Item* item = menu();
  if (!item || !item->text)
    return;
  const int line_top = y() + Fl::box_dy(box());
  const int line_bottom = line_top + h() - Fl::box_dh(box()) - 1;
  int X = x() + 6;
  for (; item && item->text; item = item->next()) {
    if (!item->visible())
      continue;
    const int item_w = item->measure(nullptr, this);
    item->draw(X, y(), item_w + 16, h(), this, 0);
    X += item_w;
    if (item->flags & FL_MENU_DIVIDER) {
      fl_color(FL_DARK3);
      fl_line(X + 10, line_top, X + 10, line_bottom);
      fl_color(FL_LIGHT3);
      fl_line(X + 11, line_top, X + 11, line_bottom);
    }
    X += 16;
  }
}

namespace {

// A closed menu leaves its picture on screen until the exposures it caused
// are drawn; a command that takes a while would leave it there frozen.
void draw_what_the_menu_covered() {
  XSync(fl_display, False);
  XEvent exposure;
  while (XCheckTypedEvent(fl_display, Expose, &exposure))
    fl_handle(exposure);
  Fl::flush();
}

} // namespace

int Fle_MenuBar::pull_down() {
  const Fl_Menu_Item* picked_item = menu()->pulldown(x(), y(), w(), h(), nullptr, this, nullptr, 1);
  draw_what_the_menu_covered();
  picked(picked_item);
  return 1;
}

int Fle_MenuBar::handle(int event) {
  if (event == FL_PUSH && Fl::event_button() == FL_RIGHT_MOUSE) {
    if (context_menu && context_menu_enabled)
      popup_context_menu({context_menu, context_menu_callback, context_menu_data, menu_color,
                          menu_text_color});
    return 1;
  }
  if (event == FL_RELEASE && Fl::event_button() == FL_RIGHT_MOUSE)
    return 1;
  // As the FLTK bar opens its menus, with the covered screen drawn again
  // before the picked command runs.
  if (event == FL_PUSH && menu() && menu()->text)
    return pull_down();
  return Fl_Menu_Bar::handle(event);
}

} // namespace TVX
