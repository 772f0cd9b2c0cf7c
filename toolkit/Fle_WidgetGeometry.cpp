/*
 * Computes and sets widget rectangles. The setters name Fl_Widget::resize outright, which just
 * stores the numbers, so no subclass's resize runs and no children are laid out.
 */
#include "Fle_WidgetGeometry.h"

#include <FL/Fl_Widget.H>

#include <algorithm>

namespace TVX {

Rect inner_rect(const Fl_Widget& widget, const Margins& margins) {
  return {widget.x() + margins.left, widget.y() + margins.top,
          widget.w() - margins.left - margins.right, widget.h() - margins.top - margins.bottom};
}

void apply_fixed_position(Fl_Widget& widget, bool fix_x, int fixed_x, bool fix_y, int fixed_y) {
  if (fix_x)
    widget.Fl_Widget::resize(fixed_x, widget.y(), widget.w(), widget.h());
  if (fix_y)
    widget.Fl_Widget::resize(widget.x(), fixed_y, widget.w(), widget.h());
}

void clamp_size(Fl_Widget& widget, int min_w, int min_h, int max_w, int max_h) {
  // With limits 10 and 100, a width of 5 becomes 10 and 120 becomes 100; if the minimum exceeds
  // the maximum, the maximum wins.
  const int w = std::min(std::max(widget.w(), min_w), max_w);
  const int h = std::min(std::max(widget.h(), min_h), max_h);
  if (w != widget.w() || h != widget.h())
    widget.Fl_Widget::resize(widget.x(), widget.y(), w, h);
}

} // namespace TVX
