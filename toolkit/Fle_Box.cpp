#include "Fle_Box.h"

#include "Fle_WidgetGeometry.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <algorithm>

namespace TVX {

namespace {

const char* const Ellipsis = "...";

// The text on one line: a line break would start a second line the box has
// no room for.
std::string on_one_line(const std::string& text) {
  std::string line = text;
  for (char& c : line)
    if (c == '\n' || c == '\r' || c == '\t')
      c = ' ';
  return line;
}

// The longest start of the line that fits the width with "..." after it,
// cut between whole UTF-8 characters; the line itself when it fits. The
// font must be set.
std::string shortened_to_width(const std::string& line, int width) {
  if (fl_width(line.c_str(), static_cast<int>(line.size())) <= width)
    return line;
  const double room = width - fl_width(Ellipsis);
  std::size_t fits = 0;
  for (std::size_t end = 0; end < line.size();) {
    const int length = std::max(1, fl_utf8len1(line[end]));
    const std::size_t next = std::min(line.size(), end + static_cast<std::size_t>(length));
    if (fl_width(line.c_str(), static_cast<int>(next)) > room)
      break;
    fits = end = next;
  }
  return line.substr(0, fits) + Ellipsis;
}

} // namespace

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
  if (shorten_to_fit) {
    draw_shortened(inner.x, inner.y, inner.w, inner.h);
    return;
  }
  fl_draw(text.c_str(), inner.x, inner.y, inner.w, inner.h, static_cast<Fl_Align>(text_align),
          nullptr, 1);

  if (fit_to_text) {
    int text_w = 0, text_h = 0;
    fl_measure(text.c_str(), text_w, text_h, 1);
    if (text_w != inner.w || text_h != inner.h)
      resize(x(), y(), text_w + margin_left + margin_right, text_h + margin_top + margin_bottom);
  }
}

int Fle_Box::handle(int event) {
  if ((event == FL_ENTER || event == FL_LEAVE) && tooltip())
    return 1;
  return Fle_ImageWidget::handle(event);
}

void Fle_Box::draw_shortened(int x, int y, int w, int h) {
  const std::string line = on_one_line(text);
  const std::string shown = shortened_to_width(line, w);
  // Kept while the text stays: the tooltip must not change under the pointer.
  const bool whole = shown == line;
  if (whole && tooltip())
    tooltip(nullptr);
  else if (!whole && (!tooltip() || text != tooltip()))
    copy_tooltip(text.c_str());
  const auto align = static_cast<Fl_Align>(text_align & ~(FL_ALIGN_WRAP | FL_ALIGN_CLIP));
  fl_push_clip(x, y, w, h);
  fl_draw(shown.c_str(), x, y, w, h, align, nullptr, 0);
  fl_pop_clip();
}

} // namespace TVX
