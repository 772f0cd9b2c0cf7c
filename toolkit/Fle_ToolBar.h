#pragma once

#include "Fle_VHLayout.h"

namespace TVX {

// The top, left and right bars of the main window.
class Fle_ToolBar : public Fle_VHLayout {
public:
  Fle_ToolBar(int x, int y, int w, int h);
};

} // namespace TVX
