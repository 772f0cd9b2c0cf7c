#include "Fle_VLayoutT.h"

#include "Fle_VLayout.h"

namespace TVX {

Fle_VLayoutT::Fle_VLayoutT(int, int, int w, int h, const char* label) : Fl_Group(0, 0, w, h, label) {
  pack = new Fle_VLayout(0, 0, w, h);
  align(240);
  box(FL_FLAT_BOX);
  resizable(this);
  user_data(this);
  end();
}

Fle_VLayoutT::~Fle_VLayoutT() = default;

int Fle_VLayoutT::natural_height() const {
  int height = 0;
  for (int i = 0; i < pack->children(); ++i)
    height += pack->child(i)->h() + pack->spacing();
  return height;
}

void Fle_VLayoutT::color(uchar r, uchar g, uchar b) {
  pack->color(fl_rgb_color(r, g, b));
  Fl_Group::color(fl_rgb_color(r, g, b));
}

} // namespace TVX
