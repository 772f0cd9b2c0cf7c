#pragma once

class Fl_Value_Slider;

namespace TVX {

class Fle_Box;
class Fle_InputSlider;

// The widgets that the main window's status bar, slice row and panel use in
// several places. Each is created in the FLTK group current at the call and
// belongs to it; callers then set colours, callbacks and tooltips.

// A flat blue box of the given size showing text at its left, clipped and
// wrapped, without margins.
Fle_Box* make_label_box(int w, int h, const char* text);

// A vertical slider 22 pixels wide from 0 to 100 in steps of 1, at 0.
Fl_Value_Slider* make_value_slider(int h);

// An integer input slider at value with the range 0 .. maximum and a number
// field input_width wide on its right, which already shows the value.
Fle_InputSlider* make_input_slider(int w, int h, int value, int maximum, int input_width);

} // namespace TVX
