/*
 * Splits an FLTK colour, palette index or packed RGB alike, into its three bytes.
 */
#include "Fle_Colors.h"

#include <FL/Fl.H>

namespace TVX {

Rgb rgb_of(Fl_Color color) {
  Rgb rgb{};
  Fl::get_color(color, rgb.r, rgb.g, rgb.b);
  return rgb;
}

} // namespace TVX
