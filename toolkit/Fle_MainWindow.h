#pragma once

#include "Fle_Window.h"

struct Fl_Menu_Item;

namespace TVX {

class Fle_MenuBar;
class Fle_StatusBar;
class Fle_ToolBar;

// The frame of the main window: a central area for the views, a menu bar, a
// top tool bar, left and right tool bars and a status bar, all hidden until
// the application shows them. Every resize re-places the central area and
// the bars from which bars are shown.
class Fle_MainWindow : public Fle_Window {
public:
  Fle_MainWindow(int w, int h);

  void resize(int x, int y, int w, int h) override;
  void redraw() override;
  void color(Fl_Color c) override;
  void color(uchar r, uchar g, uchar b) override;
  using Fle_Window::color;
  int on_keyboard(int key) override;

  // New widgets go into the central area between begin and end.
  virtual void begin();
  virtual void end();
  // New widgets go into the main window itself.
  virtual void begin_window();
  virtual void end_window();

  void relayout();
  void toggle_menu_bar();
  void toggle_top_bar();
  void toggle_left_bar();
  void toggle_right_bar();
  void toggle_status_bar();

  static void bar_menu_callback(Fl_Widget* widget, void* data);

  // The right-click menu of the menu bar: one check item per bar.
  static Fl_Menu_Item bar_toggle_menu[];

  Fle_Window* central_window;
  Fle_MenuBar* menu_bar;
  Fle_ToolBar* top_bar;
  Fle_ToolBar* left_bar;
  Fle_ToolBar* right_bar;
  Fle_StatusBar* status_bar;
  int margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;

private:
  void toggle_bar(Fl_Widget& bar);
};

} // namespace TVX
