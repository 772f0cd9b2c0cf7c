#pragma once

#include <FL/Fl_Widget.H>

#include <string>
#include <vector>

namespace TVX {

// One entry of the main menu bar, as Fl_Menu_::add takes it: the label path
// ("menu/submenu/item"), the shortcut, the callback and the item flags. The
// main window is every entry's user data.
struct fvkMenuEntry {
  std::string Path;
  int Shortcut;
  Fl_Callback* Callback;
  int Flags;
};

// Every entry of the main menu bar, in the order it is added: a submenu's own
// entry comes before its items. The recent-file entry is labelled with the
// file name of recent_path. A command that is not built yet has no callback:
// its entry is shown and does nothing.
std::vector<fvkMenuEntry> main_menu_entries(const std::string& recent_path);

// The label of the recent-file entry's item: the file name of the path, or
// "unknown.vti" when the path has none, between the menu's blanks and tabs.
std::string recent_file_item_label(const std::string& recent_path);

} // namespace TVX
