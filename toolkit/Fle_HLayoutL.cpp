#include "Fle_HLayoutL.h"

#include "Fle_HLayout.h"

namespace TVX {

Fle_HLayoutL::Fle_HLayoutL(int, int, int w, int h, const char* label) : Fl_Group(0, 0, w, h, label) {
  pack = new Fle_HLayout(0, 0, w, h);
  align(240);
  box(FL_FLAT_BOX);
  resizable(this);
  user_data(this);
  end();
}

Fle_HLayoutL::~Fle_HLayoutL() = default;

int Fle_HLayoutL::natural_width() const {
  int width = 0;
  for (int i = 0; i < pack->children(); ++i)
    width += pack->child(i)->w() + pack->spacing();
  return width;
}

void Fle_HLayoutL::color(uchar r, uchar g, uchar b) {
  pack->color(fl_rgb_color(r, g, b));
  Fl_Group::color(fl_rgb_color(r, g, b));
}

} // namespace TVX
