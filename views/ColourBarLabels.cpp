#include "ColourBarLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace TVX {

namespace {

// Labels of count evenly spaced values placed along the bar.
std::vector<ColourBarLabel> place_labels(double low, double high, double left, double right,
                                         int count,
                                         const std::function<double(const std::string&)>& textWidth) {
  const double step = (high - low) / (count - 1);
  std::vector<ColourBarLabel> labels(count);
  for (int i = 0; i < count; ++i) {
    ColourBarLabel& label = labels[i];
    label.Text = colour_bar_label_text(i == count - 1 ? high : low + i * step, step);
    const double width = textWidth(label.Text);
    const double anchor = left + (right - left) * i / (count - 1);
    if (i == 0)
      label.Left = left;
    else if (i == count - 1)
      label.Left = right - width;
    else
      label.Left = anchor - width / 2;
    label.Right = label.Left + width;
  }
  return labels;
}

bool apart(const std::vector<ColourBarLabel>& labels, double gap) {
  for (size_t i = 1; i < labels.size(); ++i)
    if (labels[i].Left - labels[i - 1].Right < gap)
      return false;
  return true;
}

} // namespace

std::vector<ColourBarLabel> lay_out_colour_bar_labels(
    double low, double high, double left, double right, double roomLeft, int maximum,
    double gap, const std::function<double(const std::string&)>& textWidth) {
  if (!std::isfinite(low) || !std::isfinite(high) || !(right > left) || maximum < 2)
    return {};
  for (int count = maximum; count > 2; --count) {
    std::vector<ColourBarLabel> labels = place_labels(low, high, left, right, count, textWidth);
    if (apart(labels, gap))
      return labels;
  }
  // The two ends are shown on a bar of any length the room allows: the
  // first one reaches left past the bar when the bar is shorter than both.
  std::vector<ColourBarLabel> ends = place_labels(low, high, left, right, 2, textWidth);
  const double shortfall = ends[0].Right + gap - ends[1].Left;
  if (shortfall > 0) {
    ends[0].Left -= shortfall;
    ends[0].Right -= shortfall;
  }
  if (ends[0].Left < roomLeft)
    return {};
  return ends;
}

std::string colour_bar_label_text(double value, double step) {
  step = std::fabs(step);
  int decimals = 0;
  if (step > 0 && step < 1) {
    decimals = static_cast<int>(std::ceil(-std::log10(step)));
    // A step of 0.25 needs the second decimal its first one cannot show.
    const double shifted = step * std::pow(10.0, decimals);
    if (std::fabs(shifted - std::round(shifted)) > 1e-6)
      ++decimals;
    decimals = std::min(decimals, 6);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  if (shown[0] == '-' && shown.find_first_not_of("-0.") == std::string::npos)
    shown.erase(0, 1);
  return shown;
}

} // namespace TVX
