#pragma once

#include <optional>
#include <string>

class Fl_Widget;

namespace TVX {

// MARKUPS commands of the markups file; each gets the main window as its
// data. Save Changes and Load Changes use the default file in the data
// folder, Save File As... and Load File... ask for one.
void markups_save_cb(Fl_Widget* widget, void* data);
void markups_load_cb(Fl_Widget* widget, void* data);
void markups_save_as_cb(Fl_Widget* widget, void* data);
void markups_load_file_cb(Fl_Widget* widget, void* data);
// Each radio entry of MARKUPS / Crosshair Thickness: its text is the line
// width of the crosshair the markups show while dragged.
void markups_crosshair_thickness_cb(Fl_Widget* widget, void* data);

// The thickness a Crosshair Thickness entry's text names, blanks around it
// ignored; none for any other text.
std::optional<double> crosshair_thickness_of_text(const std::string& text);

} // namespace TVX
