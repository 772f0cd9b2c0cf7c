#pragma once

#include <FL/Fl_Widget.H>

struct Fl_Menu_Item;

namespace TVX {

// What a widget's right-click menu shows and whom it calls.
struct Fle_ContextMenu {
  Fl_Menu_Item* items = nullptr;
  Fl_Callback* callback = nullptr;
  void* data = nullptr;
  Fl_Color menu_color;
  Fl_Color text_color;
};

// Pops the menu up at the mouse and runs what is picked: FLTK flips a toggle
// item's mark and calls the item's callback, or the menu's callback when the
// item has none.
void popup_context_menu(const Fle_ContextMenu& menu);

} // namespace TVX
