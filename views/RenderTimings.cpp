/*
 * Draws a window twice in a row; a null window is skipped.
 */
#include "RenderTimings.h"

#include <vtkRenderWindow.h>

namespace TVX {

void render_with_draw_times(vtkRenderWindow* window) {
  if (!window)
    return;
  window->Render();
  window->Render();
}

} // namespace TVX
