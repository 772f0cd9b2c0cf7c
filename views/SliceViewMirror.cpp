/*
 * Mirrors a camera by reflecting its position through the focal point, which keeps the distance
 * between them.
 */
#include "SliceViewMirror.h"

#include <vtkCamera.h>

namespace TVX {

void mirror_camera(vtkCamera* camera, bool upside_down) {
  if (!camera)
    return;
  double position[3], focal[3], up[3];
  camera->GetPosition(position);
  camera->GetFocalPoint(focal);
  camera->GetViewUp(up);
  // Position 10 with focal point 4 becomes 2 * 4 - 10 = -2, still 6 away.
  for (int i = 0; i < 3; ++i)
    position[i] = 2 * focal[i] - position[i];
  camera->SetPosition(position);
  if (upside_down)
    camera->SetViewUp(-up[0], -up[1], -up[2]);
  else
    camera->SetViewUp(up);
}

void apply_slice_view_mirrors(vtkCamera* camera, bool left_right, bool up_down) {
  if (left_right)
    mirror_camera(camera, false);
  // After both calls the position is back where it started and only the view up is negated.
  if (up_down)
    mirror_camera(camera, true);
}

} // namespace TVX
