#include "Fle_Layout.h"

namespace TVX {

Fle_Layout::Fle_Layout(int x, int y, int w, int h, int pack_type, int spacing_pixels,
                       const char* label)
    : Fl_Pack(x, y, w, h) {
  if (label)
    copy_label(label);
  type(pack_type);
  spacing(spacing_pixels);
  box(FL_NO_BOX);
  end();
}

Fle_Layout::~Fle_Layout() = default;

void Fle_Layout::draw() {
  if (fit_to_children) {
    int extent = children() * spacing() + 1;
    for (int i = 0; i < children(); ++i)
      extent += horizontal() ? child(i)->w() : child(i)->h();
    if (horizontal())
      resize(x(), y(), extent, h());
    else
      resize(x(), y(), w(), extent);
  }
  Fl_Pack::draw();
}

} // namespace TVX
