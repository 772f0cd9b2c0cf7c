#pragma once

#include "HelpViewStyle.h"

#include <FL/Enumerations.H>

#include <string>
#include <vector>

namespace TVX {

// The application's modal dialogs. Each builds a fresh dialog, runs it until
// the user answers and returns 1 for OK or Yes, 0 for Cancel, No or the close
// box. The caller's variables are written only on OK; the dialog is gone
// (handed to FLTK for deletion) when the call returns.

// A Yes/No question; the message may hold HTML.
int warning_dialog(int height, const std::string& message, const HelpViewStyle& style,
                   Fl_Color background, Fl_Color selection);

// One value on a slider with a number field. Every movement and every typed
// number is reported at once to `changed` (when given), also when the user
// cancels later: undoing it is then the caller's task.
using ValueChanged = void (*)(double value, void* data);
int value_dialog(const char* title, const char* label, double& value, double minimum,
                 double maximum, double step, ValueChanged changed, void* data);

int update_rate_dialog(double& rate, double minimum, double maximum, double step);

// One labelled spinner per entry of the index-aligned lists.
int spinner_dialog(int w, int h, const char* title, const std::vector<std::string>& labels,
                   std::vector<double>& values, const std::vector<double>& minimums,
                   const std::vector<double>& maximums, const std::vector<double>& steps);

// Labelled spinners, then one labelled choice list per entry of `choices`.
// Each list opens on its text in `preselected` where that is one of its
// choices, else on its first. On OK each choice list is replaced by the one
// text picked from it.
int volume_properties_dialog(const std::vector<std::string>& labels,
                             std::vector<double>& values, const std::vector<double>& minimums,
                             const std::vector<double>& maximums,
                             const std::vector<double>& steps,
                             const std::vector<std::string>& choice_labels,
                             std::vector<std::vector<std::string>>& choices,
                             const std::vector<std::string>& preselected = {});

int label_dialog(std::string& label);

// index: the picked item's position, -1 when nothing is picked.
int axis_dialog(const std::vector<std::string>& items, int& index);

// Formatted text under an optional heading, with an OK button only.
int about_dialog(const std::string& html, const HelpViewStyle& text_style, const char* heading,
                 const HelpViewStyle& heading_style, Fl_Color background, Fl_Color selection,
                 Fl_Color window_color);

} // namespace TVX
