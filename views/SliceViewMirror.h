#pragma once

class vtkCamera;

namespace TVX {

// A slice seen from the other side of its plane is its mirror image: the
// camera moves through its focal point to the far side, its direction
// reversed. Turned upside down as well, the mirror is top-bottom instead of
// left-right.
void mirror_camera(vtkCamera* camera, bool upside_down);

// Mirrors a camera placed as the unmirrored view: left-right, then
// top-bottom (both together turn the view half round).
void apply_slice_view_mirrors(vtkCamera* camera, bool left_right, bool up_down);

} // namespace TVX
