/*
 * Restyles FLTK's colour chooser and replaces the callbacks of its mode choice and three inputs.
 * The base class holds the colour; the inputs are only a view of it, scaled by the selected mode.
 * Choosing a mode rewrites the inputs from the stored colour, and editing an input sends all three
 * numbers back the other way. Parts are reached by child index, so the code depends on the order
 * in which FLTK creates them.
 */
#include "Fle_ColorChooser.h"

#include <FL/Fl_Choice.H>
#include <FL/Fl_Value_Input.H>

namespace TVX {

namespace {

// Children of an Fl_Color_Chooser, in the order FLTK builds them.
enum Part { HueBox = 0, ValueBox = 1, Choice = 2, FirstInput = 3 };

constexpr double fine_step = 1.0 / 1000;

void set_input(Fl_Value_Input& input, double low, double high, double step, double value) {
  input.range(low, high);
  input.step(step);
  input.value(value);
}

// Rounds to the nearest byte for fractions from 0 to 1: 0.5 gives 127.5 + 0.5, so 128, and 1 gives
// 255.5, which is cut to 255.
int to_byte(double fraction) { return static_cast<int>(255 * fraction + 0.5); }

// Gives null when the part is null or its direct parent is not this chooser, so the callbacks can
// leave early.
Fle_ColorChooser* chooser_of(Fl_Widget* part) {
  return part ? dynamic_cast<Fle_ColorChooser*>(part->parent()) : nullptr;
}

} // namespace

// FLTK builds the parts at 195 by 115 and scales them to the size given, as
// its group resizing does; the ignored arguments keep FLTK's shape.
Fle_ColorChooser::Fle_ColorChooser(int, int, int, int, const char*)
    : Fl_Color_Chooser(0, 0, 285, 150) {
  child(HueBox)->box(FL_FLAT_BOX);
  child(ValueBox)->box(FL_FLAT_BOX);
  child(ValueBox)->selection_color(fl_rgb_color(78, 196, 203));

  Fl_Choice& choice = *mode_choice();
  choice.value(ModeRgb);
  choice.color(fl_rgb_color(89, 99, 104));
  choice.selection_color(fl_rgb_color(253, 244, 191));
  choice.box(FL_BORDER_BOX);
  choice.down_box(FL_BORDER_BOX);
  choice.textcolor(fl_rgb_color(250, 250, 250));
  choice.textfont(FL_HELVETICA);
  choice.labelsize(14);
  choice.textsize(14);
  choice.clear_visible_focus();
  choice.tooltip("Color mode, floating point, bytes, hex, or hsv.");
  // Must follow the choice of mode above, because the mode decides the ranges and numbers written.
  set_valuators();

  for (int i = 0; i < 3; ++i) {
    Fl_Value_Input& input = *value_input(i);
    input.box(FL_BORDER_BOX);
    input.color(fl_rgb_color(84, 94, 99));
    input.textcolor(fl_rgb_color(250, 250, 250));
    input.textsize(14);
    // Takes the place of the callback FLTK's constructor installed, so that edits are read by the
    // modes of this class.
    input.callback(rgb_callback);
  }
  choice.callback(mode_callback);
}

Fle_ColorChooser::~Fle_ColorChooser() = default;

Fl_Choice* Fle_ColorChooser::mode_choice() const {
  return static_cast<Fl_Choice*>(child(Choice));
}

Fl_Value_Input* Fle_ColorChooser::value_input(int index) const {
  // The cast and the index are unchecked: the index must be 0 to 2, and the inputs must stay the
  // children right after the mode choice.
  return static_cast<Fl_Value_Input*>(child(FirstInput + index));
}

void Fle_ColorChooser::set_valuators() {
  Fl_Value_Input& first = *value_input(0);
  Fl_Value_Input& second = *value_input(1);
  Fl_Value_Input& third = *value_input(2);
  switch (mode_choice()->value()) {
  case ModeRgb:
    set_input(first, 0, 1, fine_step, r());
    set_input(second, 0, 1, fine_step, g());
    set_input(third, 0, 1, fine_step, b());
    break;
  case ModeByte:
  // Hex shares the byte numbers; the two modes differ here in nothing but the mode number.
  case ModeHex:
    set_input(first, 0, 255, 1, to_byte(r()));
    set_input(second, 0, 255, 1, to_byte(g()));
    set_input(third, 0, 255, 1, to_byte(b()));
    break;
  case ModeHsv:
    // Hue runs over six sectors rather than degrees, so its range ends at 6.
    set_input(first, 0, 6, fine_step, hue());
    set_input(second, 0, 1, fine_step, saturation());
    set_input(third, 0, 1, fine_step, value());
    break;
  default:
    break;
  }
}

void Fle_ColorChooser::mode_callback(Fl_Widget* widget, void*) {
  Fle_ColorChooser* chooser = chooser_of(widget);
  if (!chooser)
    return;
  for (int i = 0; i < 3; ++i)
    chooser->value_input(i)->value(-1);
  // The stored colour is not touched, so the chooser's own callback is not run for a change of
  // mode.
  chooser->set_valuators();
}

void Fle_ColorChooser::rgb_callback(Fl_Widget* widget, void*) {
  Fle_ColorChooser* chooser = chooser_of(widget);
  if (!chooser)
    return;
  double first = chooser->value_input(0)->value();
  double second = chooser->value_input(1)->value();
  double third = chooser->value_input(2)->value();
  const int mode = chooser->mode_choice()->value();
  // FLTK's hsv() wraps the hue into 0 to 6 and clamps the other two.
  if (mode == ModeHsv) {
    if (chooser->hsv(first, second, third))
      chooser->do_callback();
    return;
  }
  if (mode != ModeRgb) {
    // Undoes the byte scale: 128 becomes about 0.502, which to_byte turns back into 128, so a byte
    // survives the round trip.
    first /= 255;
    second /= 255;
    third /= 255;
  }
  if (chooser->rgb(first, second, third))
    chooser->do_callback();
}

} // namespace TVX
