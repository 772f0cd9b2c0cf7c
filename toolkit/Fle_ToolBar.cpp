/*
 * Closes the bar's Fle_VHLayout straight after construction and colours it (214, 219, 233).
 */
#include "Fle_ToolBar.h"

namespace TVX {

Fle_ToolBar::Fle_ToolBar(int x, int y, int w, int h) : Fle_VHLayout(x, y, w, h) {
  end();
  color(214, 219, 233);
}

} // namespace TVX
