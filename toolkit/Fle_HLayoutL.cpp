/*
 * Drops x and y; the template base creates the row itself.
 */
#include "Fle_HLayoutL.h"

#include "Fle_HLayout.h"

namespace TVX {

Fle_HLayoutL::Fle_HLayoutL(int, int, int w, int h, const char* label)
    : Fle_LayoutPart(w, h, label) {}

Fle_HLayoutL::~Fle_HLayoutL() = default;

} // namespace TVX
