#pragma once

class vtkRenderWindow;

namespace TVX {

// Renders the window twice. VTK's mappers learn how long they took to draw
// only when they draw again (the GPU timer answers one frame late), and a
// level-of-detail actor picks its detail by that time: after a large mesh
// joins a view, the first interactive frame would otherwise draw it in full.
void render_with_draw_times(vtkRenderWindow* window);

} // namespace TVX
