#pragma once

#include <FL/Fl_Color_Chooser.H>

namespace TVX {

// FLTK's colour chooser (hue and saturation field, value strip, mode choice,
// three value inputs) in the program's dark look, 285 by 150. It is an
// Fl_Color_Chooser, not a look-alike: FLTK's hue box, value box and value
// inputs reach their parent through that type. x, y, w, h and label of the
// constructor are ignored; the chooser opens in mode "rgb" on black.
class Fle_ColorChooser : public Fl_Color_Chooser {
public:
  enum Mode { ModeRgb = 0, ModeByte = 1, ModeHex = 2, ModeHsv = 3 };

  Fle_ColorChooser(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_ColorChooser() override;

  // The mode choice and the three inputs (red, green, blue, or hue,
  // saturation, value in mode "hsv").
  Fl_Choice* mode_choice() const;
  Fl_Value_Input* value_input(int index) const;

  // Shows the stored colour in the inputs by the selected mode: fractions
  // in "rgb", bytes in "byte" and "hex", hue 0 to 6 and fractions in "hsv".
  void set_valuators();

  // The mode choice's callback: the inputs are first set to -1 so that each
  // redraws even when its number stays the same.
  static void mode_callback(Fl_Widget* widget, void* data);
  // Each value input's callback: takes the three inputs as the new colour
  // (hue wrapped and saturation and value clamped in "hsv"; bytes divided by
  // 255 in "byte" and "hex"; nothing clamped otherwise) and runs the
  // chooser's own callback when the colour changed.
  static void rgb_callback(Fl_Widget* widget, void* data);
};

} // namespace TVX
