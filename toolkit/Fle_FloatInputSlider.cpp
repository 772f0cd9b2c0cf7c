#include "Fle_FloatInputSlider.h"

#include "Fle_Strings.h"

#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Slider.H>

#include <cstdio>

namespace TVX {

namespace {
// One flag per callback for the whole program, not one per widget.
bool updating_input = false;
bool reading_input = false;

constexpr int field_width = 55;
constexpr int widget_height = 22;

void apply_look(Fl_Widget& part) {
  part.color(fl_rgb_color(240, 240, 240));
  part.selection_color(fl_rgb_color(144, 200, 246));
}

// Read as the single-precision number a user typed, so that 0.1 reports
// 0.1f widened, not the double nearest to 0.1.
float read_float(const char* text) {
  float number = 0;
  if (!text || std::sscanf(text, "%f", &number) != 1)
    return 0;
  return number;
}
} // namespace

std::string value_text_for_step(double value, double step) {
  const int decimals = count_decimals(step);
  char text[64];
  if (decimals == 0)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%.*f", decimals < 4 ? decimals : 4, value);
  return text;
}

Fle_FloatInputSlider::Fle_FloatInputSlider(int, int, int w, int, const char*)
    : Fl_Group(0, 0, w, widget_height) {
  slider = new Fl_Slider(0, 0, w - field_width, widget_height);
  slider->callback(slider_callback, this);

  input = new Fl_Float_Input(w - field_width, 0, field_width, widget_height);
  input->callback(input_callback, this);
  input->when(FL_WHEN_ENTER_KEY | FL_WHEN_NOT_CHANGED);

  align(FL_ALIGN_LEFT);
  slider->box(FL_UP_BOX);
  input->box(FL_UP_BOX);
  slider->type(FL_HOR_SLIDER);
  labelsize(13);
  input->textsize(13);

  // Written while the slider still has FLTK's initial step 0, so a new
  // widget shows "0"; the step comes afterwards.
  slider->value(0);
  update_input();

  slider->bounds(0, 99);
  slider->step(0.1);
  apply_look(*slider);
  apply_look(*input);
  end();
}

Fle_FloatInputSlider::~Fle_FloatInputSlider() = default;

void Fle_FloatInputSlider::update_input() {
  if (updating_input)
    return;
  updating_input = true;
  const double current = slider->value();
  input->value(value_text_for_step(current, slider->step()).c_str());
  if (callback)
    callback(current, user_data);
  updating_input = false;
}

void Fle_FloatInputSlider::slider_callback(Fl_Widget*, void* data) {
  if (data)
    static_cast<Fle_FloatInputSlider*>(data)->update_input();
}

void Fle_FloatInputSlider::input_callback(Fl_Widget*, void* data) {
  if (!data || reading_input)
    return;
  reading_input = true;
  auto* self = static_cast<Fle_FloatInputSlider*>(data);
  // Typed numbers are taken as they are, beyond the bounds too.
  const double typed = read_float(self->input->value());
  self->slider->value(typed);
  if (self->callback)
    self->callback(typed, self->user_data);
  reading_input = false;
}

} // namespace TVX
