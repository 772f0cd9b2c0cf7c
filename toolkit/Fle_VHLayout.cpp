/*
 * Holds one column inset by four margins and adds rows to the column's top part. A row takes the
 * colour the top part has at that moment. Margins changed later show only at the next resize,
 * which places the column anew.
 */
#include "Fle_VHLayout.h"

#include "Fle_Colors.h"
#include "Fle_HLayout.h"
#include "Fle_HLayoutLR.h"
#include "Fle_HLayoutL.h"
#include "Fle_VLayoutT.h"
#include "Fle_VLayoutTB.h"

namespace TVX {

Fle_VHLayout::Fle_VHLayout(int x, int y, int w, int h, const char* label)
    : Fl_Group(x, y, w, h, label) {
  column = new Fle_VLayoutTB(0, 0, w, h);
  column->end();
  align(240);
  box(FL_FLAT_BOX);
  resizable(this);
  user_data(this);
  Fl_Group::end();
}

Fle_VHLayout::~Fle_VHLayout() = default;

void Fle_VHLayout::resize(int x, int y, int w, int h) {
  Fl_Group::resize(x, y, w, h);
  // Replaces the place Fl_Group has just given the column: with side margins of 5 each, a width of
  // 200 leaves it 190.
  column->resize(x + margin_left, y + margin_top, w - margin_left - margin_right,
                 h - margin_top - margin_bottom);
}

void Fle_VHLayout::end() {
  column->end();
  Fl_Group::end();
}

void Fle_VHLayout::color(uchar r, uchar g, uchar b) {
  column->color(r, g, b);
  Fl_Group::color(fl_rgb_color(r, g, b));
}

Fle_HLayoutLR* Fle_VHLayout::add_hlayout_lr(int h) {
  // A new widget joins the current group, so the top part must be open before the row is made.
  column->begin_top();
  auto* row = new Fle_HLayoutLR(0, 0, column->w(), h);
  const Rgb rgb = rgb_of(column->top->color());
  row->color(rgb.r, rgb.g, rgb.b);
  row->end();
  column->end();
  return row;
}

Fle_HLayout* Fle_VHLayout::add_hlayout(int h) {
  column->begin_top();
  auto* row = new Fle_HLayout(0, 0, column->w(), h);
  row->color(column->top->color());
  row->end();
  column->end();
  return row;
}

} // namespace TVX
