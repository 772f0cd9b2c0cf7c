/*
 * Turns a menu callback's widget and data into a pick whose entry a command can read or unmark; a
 * widget that is no menu gives no entry.
 */
#include "fvkMenuPick.h"

#include "Fle_Strings.h"

#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Item.H>

namespace TVX {

fvkMenuPick menu_pick(Fl_Widget* widget, void* data) {
  fvkMenuPick pick;
  pick.Window = static_cast<fvkMainWindow*>(data);
  pick.Menu = dynamic_cast<Fl_Menu_*>(widget);
  pick.Item = pick.Menu ? pick.Menu->mvalue() : nullptr;
  return pick;
}

bool fvkMenuPick::Marked() const { return Item && Item->value() != 0; }

void fvkMenuPick::ClearMark() const {
  if (!HasItem())
    return;
  // The item is const, so the bit is cleared through its index, which is -1 when the menu lacks
  // it.
  const int index = Menu->find_index(Item);
  if (index >= 0)
    Menu->mode(index, Menu->mode(index) & ~FL_MENU_VALUE);
}

std::string fvkMenuPick::Label() const {
  return Item && Item->label() ? trim(Item->label()) : std::string();
}

} // namespace TVX
