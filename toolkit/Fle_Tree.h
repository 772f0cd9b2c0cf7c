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
  void draw() override;

  // Scrolls the item into view once the tree has laid it out: a new item
  // has no place until the next draw.
  void show_item_when_drawn(Fl_Tree_Item* item);

  // The tooltip of the row under the mouse: the full label of an item the
  // tree's width cuts, then the item's own tooltip; empty for neither.
  const std::string& row_tooltip() const { return row_tooltip_; }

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

  // What an item says of itself in its row's tooltip, asked as the mouse
  // moves onto the row; an empty text adds nothing.
  std::function<std::string(const Fl_Tree_Item*)> item_tooltip;

private:

  // The shown item whose whole row (not only its label) lies under the
  // mouse, or null.
  Fl_Tree_Item* item_on_mouse_row();
  int handle_right_push(Fl_Tree_Item* item);
  bool label_is_cut(Fl_Tree_Item* item) const;
  void update_row_tooltip();

  Fl_Tree_Item* item_to_show_ = nullptr;
  std::string row_tooltip_;
};

} // namespace TVX
