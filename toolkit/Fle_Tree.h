#pragma once

// FLTK's tree header brings in Xlib (through fl_draw.H), whose macros
// (None, Bool, Success...) break VTK and gtest headers: include this header
// after those.
#include <FL/Fl_Tree.H>

#include <functional>
#include <string>

struct Fl_Menu_Item;

namespace TVX {

// FLTK's tree with two changes the object tree relies on: a click on an
// item's label always reports the item as newly selected, also when it was
// selected already; and a right click on a label first selects that item
// alone (running the callback, which may choose the popup's items for it)
// and then opens the right-click popup.
class Fle_Tree : public Fl_Tree {
public:
  Fle_Tree(int x, int y, int w, int h, const char* label = nullptr);

  int handle(int event) override;

  void set_context_menu(Fl_Menu_Item* menu) { context_menu = menu; }
  void enable_context_menu(bool enabled) { context_menu_enabled = enabled; }

  // Gives every item from the first on a small icon: a folder for items
  // with children, a square for the others. An item that gets children
  // later keeps its square until this runs again. Always returns null.
  static Fl_Tree_Item* set_item_icons(Fle_Tree* tree);

  // Not owned; an array ending with an empty item.
  Fl_Menu_Item* context_menu = nullptr;
  Fl_Callback* context_menu_callback = nullptr;
  void* context_menu_data = nullptr;
  bool context_menu_enabled = true;
  Fl_Color menu_color;
  Fl_Color menu_text_color = FL_BLACK;

  // The tooltip of the item under the mouse, asked as the mouse moves onto
  // its row; an empty text shows none.
  std::function<std::string(const Fl_Tree_Item*)> item_tooltip;
  // The text of the item tooltip shown or waiting to show; empty for none.
  const std::string& item_tooltip_text() const { return item_tip; }

private:
  void show_item_tooltip();
  std::string item_tip;

  // The shown item whose whole row (not only its label) lies under the
  // mouse, or null.
  Fl_Tree_Item* item_on_mouse_row();
  int handle_right_push(Fl_Tree_Item* item);
};

} // namespace TVX
