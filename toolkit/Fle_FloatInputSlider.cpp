/*
 * Formats a number with the decimals its step calls for, and sets up a float slider with a fixed
 * height, field width and step.
 */
#include "Fle_FloatInputSlider.h"

#include "Fle_Strings.h"

#include <cstdio>

namespace TVX {

namespace {
constexpr int field_width = 55;
constexpr int widget_height = 22;
} // namespace

std::string value_text_for_step(double value, double step) {
  const int decimals = count_decimals(step);
  char text[64];
  // Whole steps drop the fraction instead of rounding, so 2.9 gives "2"; otherwise at most four
  // decimals are printed.
  if (decimals == 0)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%.*f", decimals < 4 ? decimals : 4, value);
  return text;
}

Fle_FloatInputSlider::Fle_FloatInputSlider(int, int, int w, int, const char*)
    : Fle_NumberInputSlider(w, widget_height, field_width, 0.1) {}

Fle_FloatInputSlider::~Fle_FloatInputSlider() = default;

} // namespace TVX
