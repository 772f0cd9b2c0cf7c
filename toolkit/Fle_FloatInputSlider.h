#pragma once

#include "Fle_NumberInputSlider.h"

#include <string>

class Fl_Float_Input;

namespace TVX {

// The text a float slider shows for value: as many decimals as step has
// (no decimals for a whole step, at most four).
std::string value_text_for_step(double value, double step);

// A horizontal slider with a decimal field on its right; each follows the
// other and every change is reported through `callback`. The widget is 22
// pixels high; x, y, h and label of the constructor are ignored. Users set
// the slider's value and then call update_input.
class Fle_FloatInputSlider : public Fle_NumberInputSlider<double, Fl_Float_Input> {
public:
  Fle_FloatInputSlider(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_FloatInputSlider() override;
};

} // namespace TVX
