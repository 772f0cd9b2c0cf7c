#pragma once

#include <FL/Fl_Group.H>

class Fl_Slider;
class Fl_Int_Input;

namespace TVX {

// A horizontal slider with an integer field on its right; each follows the
// other and every change is reported through `callback`. x, y and label of
// the constructor are ignored.
class Fle_InputSlider : public Fl_Group {
public:
  using Callback = void (*)(int value, void* data);

  Fle_InputSlider(int x, int y, int w, int h, const char* label, int input_width);
  ~Fle_InputSlider() override;

  // The slider takes v, v is kept as the widget's value, then the field and
  // the callback follow.
  void value(int v);
  // The last value given to value(int); typing in the field does not change it.
  int value() const { return value_; }

  // Writes the slider's value into the field and reports it. While any
  // integer slider of the program is inside this call (its callback
  // included) the call does nothing, so a callback that moves a second
  // slider leaves that slider's field as it was.
  void update_input();

  static void slider_callback(Fl_Widget* widget, void* data);
  static void input_callback(Fl_Widget* widget, void* data);

  Fl_Slider* slider;
  Fl_Int_Input* input;
  Callback callback = nullptr;
  void* user_data = nullptr;

private:
  int value_ = 0;
};

} // namespace TVX
