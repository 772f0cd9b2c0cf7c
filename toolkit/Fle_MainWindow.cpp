/*
 * Builds the main window's central area and five bars, and keeps them placed around each other.
 * Every route to a new layout ends in relayout: a resize calls it directly, and toggling a bar
 * gets there by resizing the window to its present size. The bar menu and the keyboard shortcut
 * both lead to the same toggle methods. begin and end direct new widgets to the central area,
 * begin_window and end_window to the window itself.
 */
#include "Fle_MainWindow.h"

#include "Fle_Box.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_ToolBar.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>

#include <cstring>

namespace TVX {

// The labels, tabs included, are the keys by which bar_menu_callback finds the bar, so a change
// here must be made in its table too.
Fl_Menu_Item Fle_MainWindow::bar_toggle_menu[] = {
    {"\tMenuBar\t", FL_CTRL | FL_SHIFT | 'm', nullptr, reinterpret_cast<void*>(1),
     FL_MENU_TOGGLE | FL_MENU_VALUE, 0, 0, 0, 0},
    {"\tTopBar\t", 0, nullptr, reinterpret_cast<void*>(2), FL_MENU_TOGGLE | FL_MENU_VALUE, 0, 0, 0, 0},
    {"\tLeftBar\t", 0, nullptr, reinterpret_cast<void*>(3), FL_MENU_TOGGLE | FL_MENU_VALUE, 0, 0, 0, 0},
    {"\tRightBar\t", 0, nullptr, reinterpret_cast<void*>(4), FL_MENU_TOGGLE | FL_MENU_VALUE, 0, 0, 0, 0},
    {"\tStatusBar\t", 0, nullptr, reinterpret_cast<void*>(5), FL_MENU_TOGGLE | FL_MENU_VALUE, 0, 0, 0, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0}};

// The main window is always top-level, whatever group a builder left current.
Fle_MainWindow::Fle_MainWindow(int w, int h)
    : Fle_Window((Fl_Group::current(nullptr), 0), 0, w, h) {
  // Called with its class name because this class's own begin opens central_window, which does not
  // exist yet. The area and the bars thus become children of the window itself.
  Fl_Group::begin();
  central_window = new Fle_Window(30, 55, w - 60, h - 82);
  top_bar = new Fle_ToolBar(0, 25, w, 25);
  top_bar->box(FL_BORDER_FRAME);
  left_bar = new Fle_ToolBar(0, 50, 25, h - 72);
  right_bar = new Fle_ToolBar(w - 25, 50, 25, h - 72);
  status_bar = new Fle_StatusBar(0, h - 22, w, 22);
  menu_bar = new Fle_MenuBar(0, 0, w + 2, 25, label());
  // The menu bar hands its context menu's choice to bar_menu_callback, which needs this window as
  // its data.
  menu_bar->context_menu = bar_toggle_menu;
  menu_bar->context_menu_callback = bar_menu_callback;
  menu_bar->context_menu_data = this;

  menu_bar->hide();
  status_bar->hide();
  top_bar->hide();
  left_bar->hide();
  right_bar->hide();
  Fl_Group::end();

  background->color(fl_rgb_color(41, 57, 85));
  Fl_Double_Window::color(fl_rgb_color(41, 57, 85));
  user_data(this);
  resizable(central_window);
  size_range(100, 100, 0, 0);
  center_on_work_area(*this);
}

void Fle_MainWindow::resize(int x, int y, int w, int h) {
  // relayout comes last so that its placement wins over what the base's resize did to the
  // children. It reads every bar, so no resize may reach this override before the constructor has
  // created them.
  Fle_Window::resize(x, y, w, h);
  relayout();
}

void Fle_MainWindow::redraw() {
  // The central area is a window with its own damage, so it is marked separately.
  central_window->redraw();
  Fl_Widget::redraw();
}

void Fle_MainWindow::color(Fl_Color c) {
  background->color(c);
  Fl_Double_Window::color(c);
  central_window->color(c);
}

void Fle_MainWindow::color(uchar r, uchar g, uchar b) {
  Fle_Window::color(r, g, b);
  central_window->color(r, g, b);
}

int Fle_MainWindow::on_keyboard(int key) {
  const bool ctrl_shift = (Fl::event_state() & FL_CTRL) && (Fl::event_state() & FL_SHIFT);
  if (key == 'm' && ctrl_shift) {
    toggle_menu_bar();
    return 1;
  }
  return 0;
}

void Fle_MainWindow::begin() {
  central_window->begin();
}

void Fle_MainWindow::end() {
  central_window->end();
  // This makes the window's parent current; as the window is top-level there is none, and widgets
  // built later join no group.
  Fl_Group::end();
}

void Fle_MainWindow::begin_window() {
  Fl_Group::begin();
}

void Fle_MainWindow::end_window() {
  Fl_Group::end();
}

static bool bar_shown(const Fl_Widget& bar) {
  return bar.visible();
}

void Fle_MainWindow::relayout() {
  // A hidden bar takes no room. In an 800x600 window with zero margins, menu and top bars 25 high,
  // side bars 25 wide and a status bar 22 high, all shown, the central area is 750x528 at (25, 50)
  // and the right bar starts at 775.
  const int menu_h = bar_shown(*menu_bar) ? menu_bar->h() : 0;
  const int top_h = bar_shown(*top_bar) ? top_bar->h() : 0;
  const int left_w = bar_shown(*left_bar) ? left_bar->w() : 0;
  const int right_w = bar_shown(*right_bar) ? right_bar->w() : 0;
  const int status_h = bar_shown(*status_bar) ? status_bar->h() : 0;

  const int central_y = margin_top + menu_h + top_h;
  central_window->resize(margin_left + left_w, central_y,
                         w() - margin_left - margin_right - left_w - right_w,
                         h() - central_y - margin_bottom - status_h);
  const int cx = central_window->x(), cy = central_window->y();
  const int cw = central_window->w(), ch = central_window->h();

  top_bar->resize(0, menu_h, top_bar->w(), top_bar->h());
  if (bar_shown(*status_bar))
    status_bar->resize(0, h() - status_bar->h(), status_bar->w(), status_bar->h());
  // The side bars take the central area's top and height, so they must follow its resize.
  left_bar->resize(0, cy, left_bar->w(), ch);
  right_bar->resize(cx + cw + margin_right, cy, right_bar->w(), ch);
}

void Fle_MainWindow::toggle_bar(Fl_Widget& bar) {
  if (bar.visible())
    bar.hide();
  else
    bar.show();
  // The size is unchanged, but the call goes through the virtual resize and so runs relayout with
  // the new visibility.
  size(w(), h());
  redraw();
}

void Fle_MainWindow::toggle_menu_bar() { toggle_bar(*menu_bar); }
void Fle_MainWindow::toggle_top_bar() { toggle_bar(*top_bar); }
void Fle_MainWindow::toggle_left_bar() { toggle_bar(*left_bar); }
void Fle_MainWindow::toggle_right_bar() { toggle_bar(*right_bar); }
void Fle_MainWindow::toggle_status_bar() { toggle_bar(*status_bar); }

void Fle_MainWindow::bar_menu_callback(Fl_Widget* widget, void* data) {
  if (!widget || !data)
    return;
  // The widget must be an Fl_Menu_, as the cast is unchecked; mvalue is the item last picked.
  const Fl_Menu_Item* picked = static_cast<Fl_Menu_*>(widget)->mvalue();
  if (!picked || !picked->label())
    return;
  auto* window = static_cast<Fle_MainWindow*>(data);
  using Toggle = void (Fle_MainWindow::*)();
  static const struct {
    const char* label;
    Toggle toggle;
  } toggles[] = {{"\tMenuBar\t", &Fle_MainWindow::toggle_menu_bar},
                 {"\tTopBar\t", &Fle_MainWindow::toggle_top_bar},
                 {"\tLeftBar\t", &Fle_MainWindow::toggle_left_bar},
                 {"\tRightBar\t", &Fle_MainWindow::toggle_right_bar},
                 {"\tStatusBar\t", &Fle_MainWindow::toggle_status_bar}};
  for (const auto& entry : toggles) {
    // Compared by text, not by pointer; a label outside the table changes nothing.
    if (std::strcmp(picked->label(), entry.label) == 0) {
      (window->*entry.toggle)();
      return;
    }
  }
}

} // namespace TVX
