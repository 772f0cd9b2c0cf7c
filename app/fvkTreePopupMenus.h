#pragma once

#include <FL/Fl_Menu_Item.H>

#include <string>

namespace TVX {

// The six categories of the object tree, by their item labels.
enum class fvkTreeCategory { Volume, Surface, Fiducials, Rulers, Angles, Lines };

const char* tree_category_label(fvkTreeCategory category);
// The category of a top-level item's label; false for any other label.
bool tree_category_from_label(const std::string& label, fvkTreeCategory& category);

// The right-click popup of a category item (category_table) or of an object
// item of the category. Each table is built on first use, with the main
// window of that moment as every entry's data, and then kept: the popup
// shows the table itself, so a check entry the user toggles keeps its mark.
Fl_Menu_Item* tree_popup_menu(fvkTreeCategory category, bool category_table, void* data);

// The entry of a table whose label carries the text ("Visibility",
// "Dragable"...); null when it has none.
Fl_Menu_Item* tree_popup_entry(Fl_Menu_Item* table, const char* text);

// Sets or clears the mark of a check entry of a table; nothing when absent.
void set_tree_popup_mark(Fl_Menu_Item* table, const char* text, bool on);

} // namespace TVX
