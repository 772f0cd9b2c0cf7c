#include "Fle_Box.h"

#include "Fle_WidgetGeometry.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace TVX {

Fle_Box::Fle_Box(int, int, int w, int h, const char* label)
    : Fle_ImageWidget(0, 0, w, h, label),
      max_w(Fl::w() + 10000000),
      max_h(Fl::h() + 10000000),
      border_color(fl_rgb_color(0, 255, 0)) {
  align(240);
  box(FL_NO_BOX);
}

Fle_Box::~Fle_Box() = default;

void Fle_Box::draw() {
  apply_fixed_position(*this, fix_x, fixed_x, fix_y, fixed_y);
  clamp_size(*this, min_w, min_h, max_w, max_h);

  const Margins margins{margin_left, margin_right, margin_top, margin_bottom};
  const Rect inner = inner_rect(*this, margins);
  draw_box(box(), inner.x, inner.y, inner.w, inner.h, color());
  render(x(), y(), w(), h());

  if (show_border && border_w > 0 && border_h > 0)
    draw_box(FL_BORDER_FRAME, border_x, border_y, border_w, border_h, border_color);

  if (text.empty() || !show_text)
    return;
  fl_font(text_font, text_size);
  fl_color(text_color);
  fl_draw(text.c_str(), inner.x, inner.y, inner.w, inner.h, static_cast<Fl_Align>(text_align),
          nullptr, 1);

  if (fit_to_text) {
    int text_w = 0, text_h = 0;
    fl_measure(text.c_str(), text_w, text_h, 1);
    if (text_w != inner.w || text_h != inner.h)
      resize(x(), y(), text_w + margin_left + margin_right, text_h + margin_top + margin_bottom);
  }
}

} // namespace TVX
