/*
 * Adds a remembered integer to the shared slider and field.
 */
#include "Fle_InputSlider.h"

#include <FL/Fl_Slider.H>

namespace TVX {

Fle_InputSlider::Fle_InputSlider(int, int, int w, int h, const char*, int input_width)
    : Fle_NumberInputSlider(w, h, input_width, 1) {}

Fle_InputSlider::~Fle_InputSlider() = default;

void Fle_InputSlider::value(int v) {
  slider->value(v);
  // Stored before update_input, so a callback reading value() gets v.
  value_ = v;
  update_input();
}

} // namespace TVX
