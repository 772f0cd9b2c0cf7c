#include "Fle_HLayout.h"

namespace TVX {

Fle_HLayout::Fle_HLayout(int, int, int w, int h, const char* label)
    : Fle_Layout(0, 0, w, h, Fl_Pack::HORIZONTAL, 8) {
  if (label)
    copy_label(label);
}

Fle_HLayout::~Fle_HLayout() = default;

void Fle_HLayout::draw() {
  Fle_Layout::draw();
}

} // namespace TVX
