/*
 * Builds the right-click menus of the object tree as FLTK item arrays and finds or marks entries
 * in them. Each category has a list of rows; build_table filters it for the kind of popup, pads
 * the texts, turns the row fields into FLTK flags and ends the array with an empty item.
 * tree_popup_menu keeps every finished table in a static map, so the arrays it hands out are
 * shared, changeable state: a mark set by a click or by set_tree_popup_mark is still there at the
 * next popup.
 */
#include "fvkTreePopupMenus.h"

#include "Fle_Strings.h"
#include "fvkAngleCommands.h"
#include "fvkFiducialCommands.h"
#include "fvkLineCommands.h"
#include "fvkRulerCommands.h"
#include "fvkSurfaceCommands.h"
#include "fvkVolumeCommands.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace TVX {

namespace {

// One row of a category's popup: the item table has every row, the
// category table the rows marked in_category_table.
struct PopupRow {
  // The bare text, without padding. It is also what tree_popup_entry is asked for, so a caller's
  // string has to match it exactly.
  const char* text;
  bool check;
  // The two initial marks are separate because an entry may start marked in one table and unmarked
  // in the other. Both matter only when check is true, and only while the table is being built.
  bool mark_in_category_table;
  bool mark_in_item_table;
  bool divider;
  bool in_category_table;
  // May be null; FLTK then has no function to call when the entry is picked.
  Fl_Callback* callback;
};

constexpr bool on = true, off = false;

// A command row: no mark.
PopupRow command(const char* text, bool divider, bool in_category_table, Fl_Callback* callback) {
  return {text, false, false, false, divider, in_category_table, callback};
}
// A check row is part of both tables and starts with the same mark in each. A row that needs
// different marks has to be written out field by field.
PopupRow check(const char* text, bool initial, bool divider, Fl_Callback* callback) {
  return {text, true, initial, initial, divider, true, callback};
}

// The commands are the VOLUME, SURFACE and MARKUPS commands of the same
// action; an entry whose command is not built yet has no callback and does
// nothing when picked.
std::vector<PopupRow> volume_rows() {
  // Axes Labels is spelled out because its marks differ: it starts marked in the category table
  // and unmarked in the item table. Of the 12 rows, Select All and Delete are kept out of the
  // category table, which leaves 10 there.
  return {
      check("Visibility", on, false, volume_visibility_cb),
      check("Shading", on, true, volume_shading_cb),
      check("Bounding Box", on, false, volume_bounding_box_cb),
      check("Corner Bounding Box", off, true, volume_corner_bounding_box_cb),
      check("Clip Planes", off, false, volume_clip_planes_cb),
      check("Slice Planes", off, false, volume_slice_planes_cb),
      check("Axes Planes", off, false, volume_axes_planes_cb),
      {"Axes Labels", true, on, off, true, true, volume_axes_labels_cb},
      command("Planes Opacity...", true, true, volume_slice_planes_opacity_cb),
      command("Select All", true, false, nullptr /* volume_select_all_cb */),
      command("Delete", false, false, nullptr /* volume_delete_cb */),
      command("Delete All", false, true, nullptr /* clear_volume_view_cb */),
  };
}

std::vector<PopupRow> surface_rows() {
  // The marks are starting values only and are not read from a surface; unlike in the volume rows,
  // Bounding Box starts unmarked.
  return {
      check("Visibility", on, false, surface_visibility_cb),
      check("Wireframe", off, false, surface_wireframe_cb),
      check("Points", off, false, surface_points_cb),
      check("Bounding Box", off, false, surface_bounding_box_cb),
      check("Corner Bounding Box", off, true, surface_corner_bounding_box_cb),
      command("Select All", true, false, nullptr /* surface_select_all_cb */),
      command("Delete", false, false, nullptr /* surface_delete_cb */),
      command("Delete All", false, true, nullptr /* clear_surface_view_cb */),
  };
}

std::vector<PopupRow> fiducial_rows() {
  // Change Label Text, Select All and Delete appear only in the popup of an object item; the other
  // rows are in both.
  return {
      check("Visibility", on, false, fiducial_visibility_cb),
      check("Label Text Visibility", on, false, fiducial_label_visibility_cb),
      check("Dragable", on, true, fiducial_dragable_cb),
      command("Create by Mouse Click", false, true, fiducial_create_cb),
      command("Create Line Between...", true, true, line_create_between_fiducials_cb),
      command("Change Label Text...", false, false, fiducial_change_label_cb),
      command("Label Text Color...", false, true, fiducial_label_color_cb),
      command("Label Text Size...", true, true, fiducial_label_size_cb),
      command("Point Color...", false, true, fiducial_point_color_cb),
      command("Point Size...", true, true, fiducial_point_size_cb),
      command("Opacity...", true, true, fiducial_opacity_cb),
      command("Select All", true, false, fiducial_select_all_cb),
      command("Delete", false, false, fiducial_delete_cb),
      command("Delete All", false, true, fiducial_delete_all_cb),
  };
}

// Rulers and angles have the same entries, each with its kind's command.
struct MeasureCommands {
  // Filled by position below, and all members have the same type, so the compiler cannot notice
  // two swapped commands. Keep this order and both initialisers in step.
  Fl_Callback *visibility, *label_visibility, *dragable, *create, *change_label, *label_color,
      *label_size, *point_color, *line_color, *opacity, *select_all, *remove, *delete_last,
      *delete_all;
};
const MeasureCommands ruler_commands{
    ruler_visibility_cb,   ruler_label_visibility_cb, ruler_dragable_cb,    ruler_create_cb,
    ruler_change_label_cb, ruler_label_color_cb,      ruler_label_size_cb,  ruler_point_color_cb,
    ruler_line_color_cb,   ruler_opacity_cb,          ruler_select_all_cb,  ruler_delete_cb,
    ruler_delete_last_cb,  ruler_delete_all_cb};
const MeasureCommands angle_commands{
    angle_visibility_cb,   angle_label_visibility_cb, angle_dragable_cb,    angle_create_cb,
    angle_change_label_cb, angle_label_color_cb,      angle_label_size_cb,  angle_point_color_cb,
    angle_line_color_cb,   angle_opacity_cb,          angle_select_all_cb,  angle_delete_cb,
    angle_delete_last_cb,  angle_delete_all_cb};

// The rows are shared, so a change of text, divider or mark here reaches both the ruler and the
// angle popups; only the callbacks come from the argument.
std::vector<PopupRow> ruler_or_angle_rows(const MeasureCommands& c) {
  return {
      check("Visibility", on, false, c.visibility),
      check("Label Text Visibility", on, false, c.label_visibility),
      check("Dragable", on, true, c.dragable),
      command("Create by Mouse Clicks...", true, true, c.create),
      command("Change Label Text...", false, false, c.change_label),
      command("Label Text Color...", false, true, c.label_color),
      command("Label Text Size...", true, true, c.label_size),
      command("Point Color...", false, true, c.point_color),
      command("Line Color...", true, true, c.line_color),
      command("Opacity...", true, true, c.opacity),
      command("Select All", true, false, c.select_all),
      command("Delete", false, false, c.remove),
      command("Delete Last", false, true, c.delete_last),
      command("Delete All", false, true, c.delete_all),
  };
}

std::vector<PopupRow> line_rows() {
  return {
      check("Visibility", on, false, line_visibility_cb),
      check("Label Text Visibility", on, false, line_label_visibility_cb),
      check("Dragable", off, true, line_dragable_cb),
      command("Create...", false, true, line_create_cb),
      command("Create Between Fiducials...", true, true, line_create_between_fiducials_cb),
      command("Change Label Text...", false, false, line_change_label_cb),
      command("Label Text Color...", false, true, line_label_color_cb),
      command("Label Text Size...", true, true, line_label_size_cb),
      command("Point Color...", false, true, line_point_color_cb),
      command("Line Color...", true, true, line_line_color_cb),
      command("Opacity...", true, true, line_opacity_cb),
      command("Select All", true, false, line_select_all_cb),
      command("Delete", false, false, line_delete_cb),
      command("Delete Last", false, true, line_delete_last_cb),
      command("Delete All", false, true, line_delete_all_cb),
  };
}

// There is no default case, which lets compilers warn when a new category is not handled. A value
// outside the enumeration gives no rows, and its table then holds just the end item.
std::vector<PopupRow> rows_of(fvkTreeCategory category) {
  switch (category) {
  case fvkTreeCategory::Volume: return volume_rows();
  case fvkTreeCategory::Surface: return surface_rows();
  case fvkTreeCategory::Fiducials: return fiducial_rows();
  case fvkTreeCategory::Rulers: return ruler_or_angle_rows(ruler_commands);
  case fvkTreeCategory::Angles: return ruler_or_angle_rows(angle_commands);
  case fvkTreeCategory::Lines: return line_rows();
  }
  return {};
}

// The blanks and tabs around an entry's text set the popup's look: a check
// entry is five blanks, the text and three tabs; a command a tab, three
// blanks, the text and two tabs (three after the two colour and opacity
// commands that the menus line up with the check entries).
std::string entry_label(const PopupRow& row) {
  // "Delete" becomes a tab, three blanks, the word and two tabs. tree_popup_entry trims this
  // padding off again before it compares.
  const std::string text = row.text;
  if (row.check)
    return "     " + text + "\t\t\t";
  // Matched by text, so renaming either of these two rows also changes its padding.
  const bool three_tabs = text == "Line Color..." || text == "Planes Opacity...";
  return "\t   " + text + (three_tabs ? "\t\t\t" : "\t\t");
}

// A table and the label texts its entries point into; never changed once
// built, so the pointers stay valid for the program's life.
struct PopupTable {
  // The c_str() pointers in items lead into these strings. Adding, removing or editing a label
  // after the build could leave an item with a dangling text.
  std::vector<std::string> labels;
  std::vector<Fl_Menu_Item> items;
};

// Filters first and creates the entries afterwards, because the exact row count is needed before
// the first label is stored. For Volume the item table ends up with 13 items and the category
// table with 11, the end item included.
std::unique_ptr<PopupTable> build_table(fvkTreeCategory category, bool category_table, void* data) {
  auto table = std::make_unique<PopupTable>();
  std::vector<PopupRow> rows;
  for (const PopupRow& row : rows_of(category))
    if (!category_table || row.in_category_table)
      rows.push_back(row);
  // This keeps the vector from growing in the loop. A reallocation would move the strings, and a
  // short string keeps its characters inside the object, so text pointers already taken would
  // become invalid.
  table->labels.reserve(rows.size());
  for (const PopupRow& row : rows) {
    table->labels.push_back(entry_label(row));
    // FL_MENU_DIVIDER draws the line below its entry, so a row marked as divider closes a group.
    int flags = row.divider ? FL_MENU_DIVIDER : 0;
    if (row.check) {
      flags |= FL_MENU_TOGGLE;
      if (category_table ? row.mark_in_category_table : row.mark_in_item_table)
        flags |= FL_MENU_VALUE;
    }
    // The braces zero every member, so shortcut, label type, font and colours keep FLTK's defaults
    // where nothing is assigned below.
    Fl_Menu_Item item{};
    item.text = table->labels.back().c_str();
    item.callback_ = row.callback;
    item.user_data_ = data;
    item.flags = flags;
    table->items.push_back(item);
  }
  // FLTK finds the end of a menu by an item with null text, and tree_popup_entry stops there too.
  // Without it both would read past the array.
  table->items.push_back(Fl_Menu_Item{});
  return table;
}

} // namespace

// Returns string literals, so the caller frees nothing. tree_category_from_label compares against
// the same texts, which keeps both directions consistent.
const char* tree_category_label(fvkTreeCategory category) {
  switch (category) {
  case fvkTreeCategory::Volume: return "Volume";
  case fvkTreeCategory::Surface: return "Surface";
  case fvkTreeCategory::Fiducials: return "Fiducials";
  case fvkTreeCategory::Rulers: return "Rulers";
  case fvkTreeCategory::Angles: return "Angles";
  case fvkTreeCategory::Lines: return "Lines";
  }
  return "";
}

// Tries the label of each category in turn; the comparison is exact, including case. On failure
// the output argument is left untouched.
bool tree_category_from_label(const std::string& label, fvkTreeCategory& category) {
  for (fvkTreeCategory candidate :
       {fvkTreeCategory::Volume, fvkTreeCategory::Surface, fvkTreeCategory::Fiducials,
        fvkTreeCategory::Rulers, fvkTreeCategory::Angles, fvkTreeCategory::Lines})
    if (label == tree_category_label(candidate)) {
      category = candidate;
      return true;
    }
  return false;
}

Fl_Menu_Item* tree_popup_menu(fvkTreeCategory category, bool category_table, void* data) {
  // Keyed by category and kind of popup. The map holds pointers, and a table is not replaced once
  // built, so an array returned earlier stays where it is when further tables are added.
  static std::map<std::pair<fvkTreeCategory, bool>, std::unique_ptr<PopupTable>> tables;
  // operator[] inserts a null pointer for a new key, which the test below takes as not built yet.
  // On later calls the data argument is ignored, as the entries keep the one from the first call.
  std::unique_ptr<PopupTable>& table = tables[{category, category_table}];
  if (!table)
    table = build_table(category, category_table, data);
  return table->items.data();
}

// Returns the first match, and null for a null table. The result points into the shared table, so
// changing it changes the popup.
Fl_Menu_Item* tree_popup_entry(Fl_Menu_Item* table, const char* text) {
  for (Fl_Menu_Item* item = table; item && item->text; ++item)
    if (trim(item->text) == text)
      return item;
  return nullptr;
}

// Changes only the flag in the table; the entry's callback does not run, so the object itself is
// not affected.
void set_tree_popup_mark(Fl_Menu_Item* table, const char* text, bool mark) {
  if (Fl_Menu_Item* item = tree_popup_entry(table, text)) {
    if (mark)
      item->set();
    else
      item->clear();
  }
}

} // namespace TVX
