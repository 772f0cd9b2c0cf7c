#pragma once

#include <FL/Fl_Group.H>

#include <string>

class Fl_Slider;
class Fl_Float_Input;

namespace TVX {

// The text a float slider shows for value: as many decimals as step has
// (no decimals for a whole step, at most four).
std::string value_text_for_step(double value, double step);

// A horizontal slider with a decimal field on its right; each follows the
// other and every change is reported through `callback`. The widget is 22
// pixels high; x, y, h and label of the constructor are ignored. Users set
// the slider's value and then call update_input.
class Fle_FloatInputSlider : public Fl_Group {
public:
  using Callback = void (*)(double value, void* data);

  Fle_FloatInputSlider(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_FloatInputSlider() override;

  // Writes the slider's value into the field and reports it. While any
  // float slider of the program is inside this call (its callback included)
  // the call does nothing.
  void update_input();

  static void slider_callback(Fl_Widget* widget, void* data);
  static void input_callback(Fl_Widget* widget, void* data);

  Fl_Slider* slider;
  Fl_Float_Input* input;
  Callback callback = nullptr;
  void* user_data = nullptr;
};

} // namespace TVX
