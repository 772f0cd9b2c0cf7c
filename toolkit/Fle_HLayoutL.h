#pragma once

#include "Fle_LayoutPart.h"

namespace TVX {

class Fle_HLayout;

// A group holding one row, which can tell the width its children need.
class Fle_HLayoutL : public Fle_LayoutPart<Fle_HLayout> {
public:
  Fle_HLayoutL(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_HLayoutL() override;

  // The widths of all children of the row, shown or not, each with one spacing.
  int natural_width() const { return natural_extent(); }
};

} // namespace TVX
