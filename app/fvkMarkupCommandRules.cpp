/*
 * Holds the steps that markup commands share: reading and setting menu marks, asking the user for
 * a value, colour or confirmation, and keeping the object tree and the remembered click in step
 * with the markups. The clicked object is held in the window as a category and a label, so a
 * command that deletes or renames a markup has to update that text too. Tree items are looked up
 * afresh by label on each call and not kept.
 */
#include "fvkMarkupCommandRules.h"

#include "ApplicationDialogs.h"
#include "Fle_ColorChooser.h"
#include "Fle_ColorChooserDialog.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "fvkMainWindow.h"

#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Item.H>


// Last: the tree header brings in Xlib.
#include "Fle_Tree.h"

namespace TVX {

const MarkupValueRange markup_size_range{"Scale: ", 0.002, 100, 0.1};
const MarkupValueRange markup_opacity_range{"Opacity: ", 0, 1, 0.01};

// The pointer must have been stored as an fvkMainWindow*. A cast from void* cannot adjust for the
// window's two base classes, so a stored fvkMarkupHost* would come back as a wrong address.
fvkMainWindow* command_window(void* data) {
  return static_cast<fvkMainWindow*>(data);
}

namespace {

// Null when the widget is not a menu or nothing has been picked from it.
Fl_Menu_Item* picked_entry(Fl_Widget* widget) {
  auto* menu = dynamic_cast<Fl_Menu_*>(widget);
  // The menu bar's items are its own copy and a popup shows the tree's
  // table itself: either may be changed through the picked item.
  return menu ? const_cast<Fl_Menu_Item*>(menu->mvalue()) : nullptr;
}

Fl_Tree_Item* category_item_of(Fl_Tree& tree, const char* category) {
  for (int i = 0; i < tree.root()->children(); ++i)
    if (const char* text = tree.root()->child(i)->label(); text && std::string(text) == category)
      return tree.root()->child(i);
  return nullptr;
}

// By comparing labels, not by path: a markup label may hold a "/".
Fl_Tree_Item* markup_item_of(Fl_Tree& tree, const char* category, const std::string& label) {
  // An unknown category ends the loop at once and gives null. If two children share a label, the
  // first one is found.
  Fl_Tree_Item* parent = category_item_of(tree, category);
  for (int i = 0; parent && i < parent->children(); ++i)
    if (const char* text = parent->child(i)->label(); text && label == text)
      return parent->child(i);
  return nullptr;
}

} // namespace

// FLTK flips a toggle entry before it runs the callback, so this is the state after the click.
// When false is returned, on has not been written.
bool picked_mark(Fl_Widget* widget, bool& on) {
  const Fl_Menu_Item* entry = picked_entry(widget);
  if (!entry)
    return false;
  on = entry->value() != 0;
  return true;
}

void set_picked_mark(Fl_Widget* widget, bool on) {
  if (Fl_Menu_Item* entry = picked_entry(widget)) {
    if (on)
      entry->set();
    else
      entry->clear();
  }
}

void set_command_mark(fvkMainWindow& window, Fl_Callback* callback, bool on) {
  Fle_MenuBar* bar = window.menu_bar;
  if (!bar)
    return;
  const int index = bar->find_index(callback);
  if (index < 0)
    return;
  // Only the value bit changes, so the entry stays a toggle or radio item and keeps its other
  // flags.
  const int flags = bar->mode(index);
  bar->mode(index, on ? flags | FL_MENU_VALUE : flags & ~FL_MENU_VALUE);
  bar->redraw();
}

void post_message(fvkMainWindow& window, const std::string& text, int seconds) {
  if (window.status_bar)
    window.status_bar->show_message(text, seconds);
}

bool confirm_markup_delete() {
  const HelpViewStyle style{13, FL_HELVETICA, FL_WHITE, 240};
  return warning_dialog(110, "Are you sure you want to delete?", style, fl_rgb_color(74, 84, 89),
                        fl_rgb_color(230, 230, 255)) == 1;
}

// The dialog gets the changed callback together with the window as its data. After a result of 1
// the callback runs once more with the value; any other result posts no message.
bool run_markup_value_dialog(fvkMainWindow& window, const char* title, const char* label,
                             double value, double minimum, double maximum, double step,
                             MarkupValueChanged changed, const char* message) {
  if (value_dialog(title, label, value, minimum, maximum, step, changed, &window) != 1)
    return false;
  changed(value, &window);
  post_message(window, message, 8);
  return true;
}

// The array supplies the starting colour and receives the chosen one; unless the dialog returns 1
// it stays untouched.
bool run_markup_color_dialog(const char* title, double rgb[3]) {
  Fle_ColorChooserDialog dialog(0, 0, rgb[0], rgb[1], rgb[2], title);
  if (dialog.exec() != 1)
    return false;
  rgb[0] = dialog.chooser->r();
  rgb[1] = dialog.chooser->g();
  rgb[2] = dialog.chooser->b();
  return true;
}

std::string clicked_markup_label(const fvkMainWindow& window, const char* category) {
  return window.ClickedCategory == category ? window.ClickedLabel : std::string();
}

void forget_clicked_markup(fvkMainWindow& window, const char* category, const std::string& label) {
  // The label alone is not enough, since markups of two categories may carry the same one.
  if (window.ClickedCategory == category && window.ClickedLabel == label) {
    window.ClickedCategory.clear();
    window.ClickedLabel.clear();
  }
}

void forget_clicked_markups(fvkMainWindow& window, const char* category) {
  // The label goes in as a reference to the window's own string. That works because the comparison
  // comes before the clearing.
  if (window.ClickedCategory == category)
    forget_clicked_markup(window, category, window.ClickedLabel);
}

void rename_clicked_markup(fvkMainWindow& window, const char* category, const std::string& label) {
  // The old label is not compared, so call this only when the clicked markup is the one being
  // renamed.
  if (window.ClickedCategory == category)
    window.ClickedLabel = label;
}

void select_tree_category(fvkMainWindow& window, const char* category) {
  if (!window.ObjectTree)
    return;
  if (Fl_Tree_Item* item = category_item_of(*window.ObjectTree, category))
    item->select_all();
  window.ObjectTree->redraw();
}

// Changes the item in place, without rebuilding its category. The label must be the one the tree
// still shows, or no item is found.
void relabel_tree_item(fvkMainWindow& window, const char* category, const std::string& label,
                       const std::string& new_label) {
  if (!window.ObjectTree)
    return;
  if (Fl_Tree_Item* item = markup_item_of(*window.ObjectTree, category, label))
    item->label(new_label.c_str());
  window.ObjectTree->redraw();
}

// Leaves out the first word, which changed_markup_label puts back: "A1 left side" gives "left
// side", and a label of one word gives an empty text.
std::string editable_label_text(const std::string& label) {
  const std::vector<std::string> words = split_words(label);
  std::string text;
  for (std::size_t i = 1; i < words.size(); ++i)
    text += (i > 1 ? " " : "") + words[i];
  return text;
}

std::string changed_markup_label(const std::string& label, const std::string& text) {
  const std::vector<std::string> words = split_words(label);
  // With the label "A1 left side" and the text "top" this gives "A1 top". The space is added even
  // when either part is empty.
  return (words.empty() ? std::string() : words.front()) + " " + text;
}

} // namespace TVX
