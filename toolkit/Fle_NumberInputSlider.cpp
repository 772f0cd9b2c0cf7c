#include "Fle_NumberInputSlider.h"

#include "Fle_FloatInputSlider.h"

#include <FL/Fl.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Window.H>

#include <cctype>
#include <cstdio>
#include <string>

namespace TVX {

namespace {

// One flag per callback and kind of slider for the whole program, not one
// per widget.
template <class Number>
struct Reentry {
  static inline bool updating_input = false;
  static inline bool reading_input = false;
};

void apply_look(Fl_Widget& part) {
  part.box(FL_UP_BOX);
  part.color(fl_rgb_color(240, 240, 240));
  part.selection_color(fl_rgb_color(144, 200, 246));
}

// A Shift+letter is no number: the field offers it to its window as a
// shortcut first, so the menu's Shift shortcuts work while a number is
// being typed; one that no shortcut takes reaches the field as before.
template <class Input>
class ShortcutsFirstField : public Input {
public:
  ShortcutsFirstField(int x, int y, int w, int h) : Input(x, y, w, h) {}

  int handle(int event) override {
    if (event == FL_KEYBOARD && is_shift_letter() && this->top_window() &&
        this->top_window()->handle(FL_SHORTCUT))
      return 1;
    return Input::handle(event);
  }

private:
  static bool is_shift_letter() {
    const char* text = Fl::event_text();
    return Fl::event_state(FL_SHIFT) && !Fl::event_state(FL_CTRL | FL_ALT | FL_META) && text &&
           Fl::event_length() == 1 && std::isalpha(static_cast<unsigned char>(text[0]));
  }
};

std::string text_of(int value, double) { return std::to_string(value); }
std::string text_of(double value, double step) { return value_text_for_step(value, step); }

// The number at the start of the text, 0 when there is none.
template <class Parsed>
Parsed scan_number(const char* text, const char* format) {
  Parsed number = 0;
  if (!text || std::sscanf(text, format, &number) != 1)
    return 0;
  return number;
}

template <class Number>
Number read_number(const char* text);

template <>
int read_number<int>(const char* text) {
  return scan_number<int>(text, "%d");
}

// Read as the single-precision number a user typed, so that 0.1 reports
// 0.1f widened, not the double nearest to 0.1.
template <>
double read_number<double>(const char* text) {
  return scan_number<float>(text, "%f");
}

} // namespace

template <class Number, class Input>
Fle_NumberInputSlider<Number, Input>::Fle_NumberInputSlider(int w, int h, int input_width,
                                                            double step)
    : Fl_Group(0, 0, w, h) {
  slider = new Fl_Slider(0, 0, w - input_width, h);
  slider->callback(slider_callback, this);

  input = new ShortcutsFirstField<Input>(w - input_width, 0, input_width, h);
  input->callback(input_callback, this);
  input->when(FL_WHEN_ENTER_KEY | FL_WHEN_NOT_CHANGED);

  align(FL_ALIGN_LEFT);
  slider->type(FL_HOR_SLIDER);
  labelsize(13);
  input->textsize(13);

  // Written while the slider still has FLTK's initial step 0, so a new
  // widget shows "0"; the step comes afterwards.
  slider->value(0);
  update_input();

  slider->bounds(0, 99);
  slider->step(step);
  apply_look(*slider);
  apply_look(*input);
  end();
}

template <class Number, class Input>
Fle_NumberInputSlider<Number, Input>::~Fle_NumberInputSlider() = default;

template <class Number, class Input>
void Fle_NumberInputSlider<Number, Input>::update_input() {
  bool& updating = Reentry<Number>::updating_input;
  if (updating)
    return;
  updating = true;
  const auto shown = static_cast<Number>(slider->value());
  input->value(text_of(shown, slider->step()).c_str());
  if (callback)
    callback(shown, user_data);
  updating = false;
}

template <class Number, class Input>
void Fle_NumberInputSlider<Number, Input>::slider_callback(Fl_Widget*, void* data) {
  if (data)
    static_cast<Fle_NumberInputSlider*>(data)->update_input();
}

template <class Number, class Input>
void Fle_NumberInputSlider<Number, Input>::input_callback(Fl_Widget*, void* data) {
  bool& reading = Reentry<Number>::reading_input;
  if (!data || reading)
    return;
  reading = true;
  auto* self = static_cast<Fle_NumberInputSlider*>(data);
  // Typed numbers are taken as they are, beyond the bounds too.
  const Number typed = read_number<Number>(self->input->value());
  self->slider->value(typed);
  if (self->callback)
    self->callback(typed, self->user_data);
  reading = false;
}

template class Fle_NumberInputSlider<int, Fl_Int_Input>;
template class Fle_NumberInputSlider<double, Fl_Float_Input>;

} // namespace TVX
