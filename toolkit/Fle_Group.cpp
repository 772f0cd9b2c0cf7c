/*
 * Draws a frame whose top border runs through the middle of its label: the border first, then the
 * children clipped inside it, then a patch of color() over the border with the label on it.
 */
#include "Fle_Group.h"

#include <FL/fl_draw.H>

namespace TVX {

Fle_Group::Fle_Group(int x, int y, int w, int h, const char* label) : Fl_Group(x, y, w, h, label) {
  box(FL_THIN_UP_FRAME);
  color(FL_WHITE);
  align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  end();
}

Fle_Group::~Fle_Group() = default;

void Fle_Group::draw() {
  int label_w = 0, label_h = 0;
  if (label() && *label()) {
    int measured_w = 0, measured_h = 0;
    measure_label(measured_w, measured_h);
    label_w = measured_w + 4;
    label_h = measured_h + 2;
  }
  int offset;
  if (align() & FL_ALIGN_LEFT)
    offset = 4;
  else if (align() & FL_ALIGN_RIGHT)
    offset = w() - label_w - 8;
  else
    offset = w() / 2 - label_w / 2 - 2;

  // With a label_h of 16 the frame starts at y() + 8. Damage to children alone does not redraw it.
  if (damage() & ~FL_DAMAGE_CHILD)
    draw_box(box(), x(), y() + label_h / 2, w(), h() - label_h / 2, color2());

  fl_push_clip(x() + 2, y() + label_h + 1, w() - 4, h() - label_h - 3);
  draw_children();
  fl_pop_clip();

  fl_color(color());
  fl_rectf(x() + offset, y(), label_w + 4, label_h);
  draw_label(x() + offset + 2, y(), label_w, label_h, FL_ALIGN_CENTER);
}

} // namespace TVX
