#pragma once

#include "Fle_SplitLayout.h"

namespace TVX {

class Fle_VLayout;
class Fle_VLayoutT;

// A two-part column: the bottom part keeps its natural height at the bottom,
// the top part takes the rest. Built at (x, 0).
class Fle_VLayoutTB : public Fle_SplitLayout<Fle_VLayout, Fle_VLayoutT> {
public:
  Fle_VLayoutTB(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_VLayoutTB() override;

  void begin_top() { begin_first(); }
  void begin_bottom() { begin_second(); }

  Fle_VLayoutT* top;
  Fle_VLayoutT* bottom;
};

} // namespace TVX
