/*
 * Builds preconfigured FLTK widgets at position 0, 0, leaving their placing to the group or the
 * caller. The functions share no state and can be called in any order.
 */
#include "WidgetFactories.h"

#include "Fle_Box.h"
#include "Fle_InputSlider.h"

#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Value_Slider.H>

namespace TVX {

Fle_Box* make_label_box(int w, int h, const char* text) {
  auto* box = new Fle_Box(0, 0, w, h);
  box->box(FL_FLAT_BOX);
  box->color(fl_rgb_color(0, 122, 204));
  box->text_color = FL_BLACK;
  // Null becomes empty text, because assigning a null pointer to a std::string is undefined.
  box->text = text ? text : "";
  box->text_size = 12;
  box->text_align = FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TEXT_OVER_IMAGE | FL_ALIGN_CLIP |
                    FL_ALIGN_WRAP;
  box->fit_to_text = false;
  box->margin_left = box->margin_right = box->margin_top = box->margin_bottom = 0;
  return box;
}

Fl_Value_Slider* make_value_slider(int h) {
  auto* slider = new Fl_Value_Slider(0, 0, 22, h);
  slider->type(FL_VERT_SLIDER);
  slider->box(FL_UP_BOX);
  slider->labelsize(12);
  slider->textsize(12);
  slider->value(0);
  slider->step(1);
  // FLTK puts the minimum of a vertical slider at its top, so 0 is the upper end and 100 the
  // lower.
  slider->bounds(0, 100);
  return slider;
}

Fle_InputSlider* make_input_slider(int w, int h, int value, int maximum, int input_width) {
  auto* widget = new Fle_InputSlider(0, 0, w, h, nullptr, input_width);
  widget->slider->type(FL_HOR_SLIDER);
  widget->slider->box(FL_UP_BOX);
  widget->input->box(FL_UP_BOX);
  widget->labelsize(12);
  widget->input->textsize(12);
  widget->value(value);
  // Nothing here checks value against 0 .. maximum, so that is up to the caller.
  widget->slider->range(0, maximum);
  return widget;
}

} // namespace TVX
