/*
 * Names the split layout's first part top and its second bottom; y is ignored.
 */
#include "Fle_VLayoutTB.h"

#include "Fle_VLayout.h"
#include "Fle_VLayoutT.h"

namespace TVX {

Fle_VLayoutTB::Fle_VLayoutTB(int x, int, int w, int h, const char* label)
    : Fle_SplitLayout(x, w, h, label), top(first), bottom(second) {}

Fle_VLayoutTB::~Fle_VLayoutTB() = default;

} // namespace TVX
