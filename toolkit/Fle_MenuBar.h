#pragma once

#include <FL/Fl_Menu_Bar.H>

namespace TVX {

// A flat menu bar with a right-click context menu. x, y and h of the
// constructor are ignored: the bar is 25 pixels high and overhangs its
// parent's left edge by one pixel.
class Fle_MenuBar : public Fl_Menu_Bar {
public:
  Fle_MenuBar(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_MenuBar() override;

  int handle(int event) override;

  Fl_Menu_Item* context_menu = nullptr;
  Fl_Callback* context_menu_callback = nullptr;
  void* context_menu_data = nullptr;
  bool context_menu_enabled = true;
  Fl_Color bar_color;
  Fl_Color menu_color;
  Fl_Color menu_text_color = FL_BLACK;
  Fl_Boxtype bar_box = FL_FLAT_BOX;

protected:
  void draw() override;

private:
  // Opens the bar's menu under the mouse and runs what is picked.
  int pull_down();
};

} // namespace TVX
