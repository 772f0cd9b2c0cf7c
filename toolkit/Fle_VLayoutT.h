#pragma once

#include "Fle_LayoutPart.h"

namespace TVX {

class Fle_VLayout;

// A group holding one column, which can tell the height its children need.
class Fle_VLayoutT : public Fle_LayoutPart<Fle_VLayout> {
public:
  Fle_VLayoutT(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_VLayoutT() override;

  // The heights of all children of the column, shown or not, each with one spacing.
  int natural_height() const { return natural_extent(); }
};

} // namespace TVX
