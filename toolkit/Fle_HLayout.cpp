/*
 * Fixes the axis and spacing; Fle_Layout does all the placing.
 */
#include "Fle_HLayout.h"

namespace TVX {

Fle_HLayout::Fle_HLayout(int, int, int w, int h, const char* label)
    : Fle_Layout(0, 0, w, h, Fl_Pack::HORIZONTAL, 8, label) {}

Fle_HLayout::~Fle_HLayout() = default;

} // namespace TVX
