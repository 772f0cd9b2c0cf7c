#pragma once

#include <string>

class Fl_Menu_;
class Fl_Widget;
struct Fl_Menu_Item;

namespace TVX {

class fvkMainWindow;

// What a menu command receives: the main window (its data) and the entry the
// user picked, which FLTK has already flipped (a toggle) or made the only
// marked one of its group (a radio entry) when the command runs.
struct fvkMenuPick {
  fvkMainWindow* Window = nullptr;
  Fl_Menu_* Menu = nullptr;
  const Fl_Menu_Item* Item = nullptr;

  bool HasItem() const { return Menu && Item; }
  // The picked entry's mark as the user left it.
  bool Marked() const;
  // Takes the mark off the picked entry: the command could not act.
  void ClearMark() const;
  // The picked entry's label without the blanks and tabs that lay the menu out.
  std::string Label() const;
};

fvkMenuPick menu_pick(Fl_Widget* widget, void* data);

} // namespace TVX
