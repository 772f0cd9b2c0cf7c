#pragma once

#include "Fle_NumberInputSlider.h"

class Fl_Int_Input;

namespace TVX {

// A horizontal slider with an integer field on its right; each follows the
// other and every change is reported through `callback`. x, y and label of
// the constructor are ignored.
class Fle_InputSlider : public Fle_NumberInputSlider<int, Fl_Int_Input> {
public:
  Fle_InputSlider(int x, int y, int w, int h, const char* label, int input_width);
  ~Fle_InputSlider() override;

  // The slider takes v, v is kept as the widget's value, then the field and
  // the callback follow.
  void value(int v);
  // The last value given to value(int); typing in the field does not change it.
  int value() const { return value_; }

private:
  int value_ = 0;
};

} // namespace TVX
