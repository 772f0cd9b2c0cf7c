#pragma once

class Fl_Widget;

namespace TVX {

struct Rect {
  int x, y, w, h;
};

struct Margins {
  int left, right, top, bottom;
};

// The widget's rectangle less its inner margins.
Rect inner_rect(const Fl_Widget& widget, const Margins& margins);

// Moves the widget to a forced x and/or y, as boxes and buttons do when drawn.
void apply_fixed_position(Fl_Widget& widget, bool fix_x, int fixed_x, bool fix_y, int fixed_y);

// Raises the widget's size to the minimum, then lowers it to the maximum.
void clamp_size(Fl_Widget& widget, int min_w, int min_h, int max_w, int max_h);

} // namespace TVX
