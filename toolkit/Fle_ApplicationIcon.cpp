/*
 * Decodes the PNG bytes linked into the program on the first call and returns that same image on
 * later ones, or null when decoding gave no width.
 */
#include "Fle_ApplicationIcon.h"

#include <FL/Fl_PNG_Image.H>

namespace TVX {

namespace resources {
extern const unsigned char application_icon_png[];
extern const int application_icon_png_size;
} // namespace resources

const Fl_RGB_Image* application_icon() {
  static const Fl_PNG_Image icon("ombrelis-icon.png", resources::application_icon_png,
                                 resources::application_icon_png_size);
  return icon.w() > 0 ? &icon : nullptr;
}

} // namespace TVX
