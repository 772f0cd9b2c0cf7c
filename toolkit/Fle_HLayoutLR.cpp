/*
 * Gives the split layout's two parts their side names: left and right alias the base's first and
 * second.
 */
#include "Fle_HLayoutLR.h"

#include "Fle_HLayout.h"
#include "Fle_HLayoutL.h"

namespace TVX {

Fle_HLayoutLR::Fle_HLayoutLR(int, int, int w, int h, const char* label)
    : Fle_SplitLayout(0, w, h, label), left(first), right(second) {}

Fle_HLayoutLR::~Fle_HLayoutLR() = default;

} // namespace TVX
