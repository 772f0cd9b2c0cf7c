#include "Fle_HLayoutLR.h"

#include "Fle_HLayout.h"
#include "Fle_HLayoutL.h"

namespace TVX {

Fle_HLayoutLR::Fle_HLayoutLR(int, int, int w, int h, const char* label)
    : Fl_Group(0, 0, w, h, label) {
  pack = new Fle_HLayout(0, 0, w, h);
  pack->color(fl_rgb_color(0, 122, 204));
  pack->begin();
  left = new Fle_HLayoutL(0, 0, pack->w() - 1, pack->h());
  left->color(0, 122, 204);
  right = new Fle_HLayoutL(0, 0, 1, pack->h());
  right->color(0, 122, 204);
  pack->end();
  pack->resizable(left);
  align(240);
  box(FL_FLAT_BOX);
  resizable(this);
  user_data(this);
  Fl_Group::end();
}

Fle_HLayoutLR::~Fle_HLayoutLR() = default;

void Fle_HLayoutLR::resize(int x, int y, int w, int h) {
  Fl_Group::resize(x, y, w, h);
  const int right_width = right->natural_width();
  const int height = h - margin_top - margin_bottom;
  left->resize(left->x(), left->y(), w - right_width, height);
  right->resize(right->x(), right->y(), right_width, height);
}

void Fle_HLayoutLR::end() {
  left->pack->end();
  left->end();
  right->pack->end();
  right->end();
  Fl_Group::end();
}

void Fle_HLayoutLR::begin_left() {
  end();
  left->pack->begin();
}

void Fle_HLayoutLR::begin_right() {
  end();
  right->pack->begin();
}

void Fle_HLayoutLR::color(uchar r, uchar g, uchar b) {
  pack->color(fl_rgb_color(r, g, b));
  left->color(r, g, b);
  right->color(r, g, b);
  Fl_Group::color(fl_rgb_color(r, g, b));
}

} // namespace TVX
