#pragma once

#include "Fle_Layout.h"

namespace TVX {

// A row: children side by side, 8 pixels apart. Built at (0, 0).
class Fle_HLayout : public Fle_Layout {
public:
  Fle_HLayout(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_HLayout() override;
};

} // namespace TVX
