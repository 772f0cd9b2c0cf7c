#pragma once

#include "Fle_SplitLayout.h"

namespace TVX {

class Fle_HLayout;
class Fle_HLayoutL;

// A two-part row: the right part keeps its natural width at the row's right
// edge, the left part takes the rest. Built at (0, 0).
class Fle_HLayoutLR : public Fle_SplitLayout<Fle_HLayout, Fle_HLayoutL> {
public:
  Fle_HLayoutLR(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_HLayoutLR() override;

  void begin_left() { begin_first(); }
  void begin_right() { begin_second(); }

  Fle_HLayoutL* left;
  Fle_HLayoutL* right;
};

} // namespace TVX
