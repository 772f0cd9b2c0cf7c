#pragma once

#include <functional>
#include <string>
#include <vector>

namespace TVX {

// A label under a horizontal colour bar, placed in pixels along the bar.
struct ColourBarLabel {
  std::string Text;
  double Left = 0;
  double Right = 0;
};

// The labels of a bar drawn from pixel left to pixel right over the values
// low to high (in the units the user reads): evenly spaced values, both
// ends included, as many as fit at least gap pixels apart, up to maximum.
// The first label starts at the bar's left end and the last ends at its
// right end; the others are centred on their values. A bar too short for
// its two ends has the first one moved left, as far as roomLeft (the view's
// edge); fewer than two labels tell nothing about the scale: none then.
// textWidth gives a text's width in pixels as it will be drawn.
std::vector<ColourBarLabel> lay_out_colour_bar_labels(
    double low, double high, double left, double right, double roomLeft, int maximum,
    double gap, const std::function<double(const std::string&)>& textWidth);

// A value as a bar whose labels lie step apart shows it: whole numbers
// where the step is one or more, else enough decimals to tell neighbours
// apart; never "-0".
std::string colour_bar_label_text(double value, double step);

} // namespace TVX
