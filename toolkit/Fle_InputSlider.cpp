#include "Fle_InputSlider.h"

#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>

#include <cstdio>

namespace TVX {

namespace {
// One flag per callback for the whole program, not one per widget.
bool updating_input = false;
bool reading_input = false;

void apply_look(Fl_Widget& part) {
  part.box(FL_UP_BOX);
  part.color(fl_rgb_color(240, 240, 240));
  part.selection_color(fl_rgb_color(144, 200, 246));
}

int read_int(const char* text) {
  int number = 0;
  if (!text || std::sscanf(text, "%d", &number) != 1)
    return 0;
  return number;
}
} // namespace

Fle_InputSlider::Fle_InputSlider(int, int, int w, int h, const char*, int input_width)
    : Fl_Group(0, 0, w, h) {
  slider = new Fl_Slider(0, 0, w - input_width, h);
  slider->step(1);
  slider->callback(slider_callback, this);

  input = new Fl_Int_Input(w - input_width, 0, input_width, h);
  input->callback(input_callback, this);
  input->when(FL_WHEN_ENTER_KEY | FL_WHEN_NOT_CHANGED);

  slider->box(FL_UP_BOX);
  input->box(FL_UP_BOX);
  align(FL_ALIGN_LEFT);
  slider->type(FL_HOR_SLIDER);
  labelsize(13);
  input->textsize(13);

  slider->value(0);
  value_ = 0;
  update_input();

  slider->bounds(0, 99);
  apply_look(*slider);
  apply_look(*input);
  end();
}

Fle_InputSlider::~Fle_InputSlider() = default;

void Fle_InputSlider::value(int v) {
  slider->value(v);
  value_ = v;
  update_input();
}

void Fle_InputSlider::update_input() {
  if (updating_input)
    return;
  updating_input = true;
  const int shown = static_cast<int>(slider->value());
  char text[32];
  std::snprintf(text, sizeof text, "%d", shown);
  input->value(text);
  if (callback)
    callback(shown, user_data);
  updating_input = false;
}

void Fle_InputSlider::slider_callback(Fl_Widget*, void* data) {
  if (data)
    static_cast<Fle_InputSlider*>(data)->update_input();
}

void Fle_InputSlider::input_callback(Fl_Widget*, void* data) {
  if (!data || reading_input)
    return;
  reading_input = true;
  auto* self = static_cast<Fle_InputSlider*>(data);
  // Typed numbers are taken as they are, beyond the bounds too.
  const int typed = read_int(self->input->value());
  self->slider->value(typed);
  if (self->callback)
    self->callback(typed, self->user_data);
  reading_input = false;
}

} // namespace TVX
