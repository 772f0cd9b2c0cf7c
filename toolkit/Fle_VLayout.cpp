/*
 * Fixes Fle_Layout to vertical packing with a spacing of 4 pixels.
 */
#include "Fle_VLayout.h"

namespace TVX {

Fle_VLayout::Fle_VLayout(int x, int y, int w, int h, const char* label)
    : Fle_Layout(x, y, w, h, Fl_Pack::VERTICAL, 4, label) {}

Fle_VLayout::~Fle_VLayout() = default;

} // namespace TVX
