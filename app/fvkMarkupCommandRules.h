#pragma once

#include <FL/Fl_Widget.H>

#include <string>

namespace TVX {

class fvkMainWindow;

// What every MARKUPS command and tree popup command of the four kinds does
// the same way. The commands are FLTK callbacks whose data is the main
// window; the widget is the menu bar or, from the object tree, the
// temporary popup menu.

// The main window a command was given as its data; null without one, and
// the command then does nothing.
fvkMainWindow* command_window(void* data);

// The new mark of the check entry that was picked (FLTK flipped it before
// the callback runs); false when the widget is no menu or nothing is picked.
bool picked_mark(Fl_Widget* widget, bool& on);
// Puts the mark of the picked entry on or off again, in the menu it was
// picked from: the menu bar's entries or a popup table.
void set_picked_mark(Fl_Widget* widget, bool on);

// Sets or clears the mark of the menu bar's first entry with this callback
// and redraws the bar; nothing when the bar has no such entry.
void set_command_mark(fvkMainWindow& window, Fl_Callback* callback, bool on);

// Posts a text in the status bar for the given number of seconds.
void post_message(fvkMainWindow& window, const std::string& text, int seconds);

// "Are you sure you want to delete?"; true for Yes.
bool confirm_markup_delete();

// A value dialog of a markup command: starts from value, reports every
// move to changed with the main window, and on OK applies the final value
// once more and posts the message for 8 s. On Cancel nothing is posted and
// false returned; undoing what the slider applied is the caller's part.
using MarkupValueChanged = void (*)(double value, void* data);
bool run_markup_value_dialog(fvkMainWindow& window, const char* title, const char* label,
                             double value, double minimum, double maximum, double step,
                             MarkupValueChanged changed, const char* message);
// The ranges the value dialogs share: sizes and the 1-minus-opacity slider.
struct MarkupValueRange {
  const char* label;
  double minimum, maximum, step;
};
extern const MarkupValueRange markup_size_range;
extern const MarkupValueRange markup_opacity_range;

// A colour dialog of a markup command started from rgb (0 to 1); true for
// OK, with rgb the chosen colour.
bool run_markup_color_dialog(const char* title, double rgb[3]);

// The markup of the category ("Fiducials", "Rulers", "Angles", "Lines")
// clicked last in the object tree, by its label; empty when the last click
// was elsewhere or on the category itself. Kept as text by the tree, so it
// holds across the tree's rebuilds.
std::string clicked_markup_label(const fvkMainWindow& window, const char* category);
// After a markup left its list: the tree's last click no longer names it.
void forget_clicked_markup(fvkMainWindow& window, const char* category, const std::string& label);
// After every markup of the category left: the last click names none.
void forget_clicked_markups(fvkMainWindow& window, const char* category);
// After a rename: the last click follows the markup to its new label.
void rename_clicked_markup(fvkMainWindow& window, const char* category, const std::string& label);

// Selects a category item of the object tree and all its items; redraws.
void select_tree_category(fvkMainWindow& window, const char* category);
// Gives the category's item of this label the new label; redraws the tree.
void relabel_tree_item(fvkMainWindow& window, const char* category, const std::string& label,
                       const std::string& new_label);

// The label Change Label Text... makes: the first word of the old label
// kept (the markup's number, for a label the manager gave), then one blank
// and the typed text. editable_label_text is what the dialog starts with:
// the other words of the old label joined by single blanks.
std::string editable_label_text(const std::string& label);
std::string changed_markup_label(const std::string& label, const std::string& text);

} // namespace TVX
