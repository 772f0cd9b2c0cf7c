#pragma once

#include <FL/Fl_Group.H>

class Fl_Slider;

namespace TVX {

// A horizontal slider with a number field on its right; each follows the
// other and every change is reported through `callback`. One implementation
// for the integer (Fle_InputSlider) and the decimal (Fle_FloatInputSlider)
// widgets: Number is the reported type, Input the field's FLTK class.
template <class Number, class Input>
class Fle_NumberInputSlider : public Fl_Group {
public:
  using Callback = void (*)(Number value, void* data);

  ~Fle_NumberInputSlider() override;

  // Writes the slider's value into the field and reports it. While any
  // slider of the same kind (integer or decimal) is inside this call, its
  // callback included, the call does nothing, so a callback that moves a
  // second slider leaves that slider's field as it was.
  void update_input();

  static void slider_callback(Fl_Widget* widget, void* data);
  static void input_callback(Fl_Widget* widget, void* data);

  Fl_Slider* slider;
  Input* input;
  Callback callback = nullptr;
  void* user_data = nullptr;

protected:
  // The slider starts at 0 within 0 to 99 and steps by step; the field is
  // input_width wide.
  Fle_NumberInputSlider(int w, int h, int input_width, double step);
};

} // namespace TVX
