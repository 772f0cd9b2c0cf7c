#include "Fle_VLayout.h"

namespace TVX {

Fle_VLayout::Fle_VLayout(int x, int y, int w, int h, const char* label)
    : Fle_Layout(x, y, w, h, Fl_Pack::VERTICAL, 4) {
  if (label)
    copy_label(label);
}

Fle_VLayout::~Fle_VLayout() = default;

void Fle_VLayout::draw() {
  Fle_Layout::draw();
}

} // namespace TVX
