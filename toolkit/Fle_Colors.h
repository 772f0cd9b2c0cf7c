#pragma once

#include <FL/Enumerations.H>

namespace TVX {

struct Rgb {
  uchar r, g, b;
};

// The three bytes of an FLTK colour, as the toolkit's (r, g, b) setters take them.
Rgb rgb_of(Fl_Color color);

// The colours the toolkit uses by default.
namespace colors {
inline Fl_Color status_bar() { return fl_rgb_color(0, 122, 204); }
inline Fl_Color tool_bar() { return fl_rgb_color(214, 219, 233); }
inline Fl_Color window_background() { return fl_rgb_color(238, 243, 250); }
} // namespace colors

} // namespace TVX
