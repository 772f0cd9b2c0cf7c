#pragma once

#include <string>
#include <vector>

class Fl_Tree;

namespace TVX {
class Fle_Tree;
}
class Fl_Tree_Item;
class Fl_Widget;

namespace TVX {

// The object tree's callback: a click on a category item selects every
// object of its kind, a click on an object item that object alone; a right
// click then installs the popup of the category or of the object, with the
// object's current state as its marks. The data is the main window.
void object_tree_cb(Fl_Widget* widget, void* data);

// The top-level item of the tree with this label, or null.
Fl_Tree_Item* find_tree_category(Fl_Tree& tree, const std::string& label);

// The top-level item an item belongs to (the item itself at the top level).
Fl_Tree_Item* tree_category_of(Fl_Tree& tree, Fl_Tree_Item* item);

// Replaces a category's items by one item per label, in order, the category
// going after the others; no items leave no category. Labels are taken as
// they are: "/" and "\" make no path. The tree's focus item and callback
// item are cleared first when they lie in the removed category, so that no
// key press or command reaches a freed item. With select_last every new
// item is deselected and the last one selected.
// Returns the category item, or null when there are no labels.
Fl_Tree_Item* rebuild_tree_category(Fle_Tree& tree, const std::string& category,
                                    const std::vector<std::string>& labels, bool select_last);

} // namespace TVX
