#include "Fle_VLayoutTB.h"

#include "Fle_VLayout.h"
#include "Fle_VLayoutT.h"

namespace TVX {

Fle_VLayoutTB::Fle_VLayoutTB(int x, int, int w, int h, const char* label)
    : Fl_Group(x, 0, w, h, label) {
  pack = new Fle_VLayout(0, 0, w, h);
  pack->color(fl_rgb_color(0, 122, 204));
  pack->begin();
  top = new Fle_VLayoutT(0, 0, pack->w(), pack->h() - 1);
  top->color(0, 122, 204);
  bottom = new Fle_VLayoutT(0, 0, pack->w(), 1);
  bottom->color(0, 122, 204);
  pack->end();
  pack->resizable(top);
  align(240);
  box(FL_FLAT_BOX);
  resizable(this);
  user_data(this);
  Fl_Group::end();
}

Fle_VLayoutTB::~Fle_VLayoutTB() = default;

void Fle_VLayoutTB::resize(int x, int y, int w, int h) {
  Fl_Group::resize(x, y, w, h);
  const int bottom_height = bottom->natural_height();
  top->resize(top->x(), top->y(), w, h - bottom_height);
  bottom->resize(bottom->x(), bottom->y(), w, bottom_height);
}

void Fle_VLayoutTB::end() {
  top->pack->end();
  top->end();
  bottom->pack->end();
  bottom->end();
  Fl_Group::end();
}

void Fle_VLayoutTB::begin_top() {
  end();
  top->pack->begin();
}

void Fle_VLayoutTB::begin_bottom() {
  end();
  bottom->pack->begin();
}

void Fle_VLayoutTB::color(uchar r, uchar g, uchar b) {
  pack->color(fl_rgb_color(r, g, b));
  top->color(r, g, b);
  bottom->color(r, g, b);
  Fl_Group::color(fl_rgb_color(r, g, b));
}

} // namespace TVX
