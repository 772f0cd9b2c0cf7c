/*
 * Passes only size and label on; the given position is ignored.
 */
#include "Fle_VLayoutT.h"

#include "Fle_VLayout.h"

namespace TVX {

Fle_VLayoutT::Fle_VLayoutT(int, int, int w, int h, const char* label)
    : Fle_LayoutPart(w, h, label) {}

Fle_VLayoutT::~Fle_VLayoutT() = default;

} // namespace TVX
