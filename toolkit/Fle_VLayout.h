#pragma once

#include "Fle_Layout.h"

namespace TVX {

// A column: children one under another, 4 pixels apart.
class Fle_VLayout : public Fle_Layout {
public:
  Fle_VLayout(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_VLayout() override;
};

} // namespace TVX
