/*
 * Places a camera square to a one-voxel-thick image: the thin axis picks the viewing direction and
 * view up from two tables, while the focal point and distance are kept.
 */
#include "ThinImageCamera.h"

#include "fvkThinImageSlab.h"

#include <vtkCamera.h>
#include <vtkImageData.h>

namespace TVX {

bool face_thin_image(vtkCamera* camera, vtkImageData* image) {
  const int axis = thin_image_axis(image);
  if (!camera || axis < 0)
    return false;
  // Volumes lie on a grid toward the patient's Right (+x), Anterior (+y)
  // and Superior (+z).
  static constexpr double toward_camera[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  static constexpr double view_up[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}};
  double focal[3];
  camera->GetFocalPoint(focal);
  // Read before the camera moves, because the distance follows from the position.
  const double distance = camera->GetDistance();
  const double* toward = toward_camera[axis];
  // With axis 1, focal point (5, 5, 5) and distance 10, the camera lands at (5, 15, 5).
  camera->SetPosition(focal[0] + distance * toward[0], focal[1] + distance * toward[1],
                      focal[2] + distance * toward[2]);
  camera->SetViewUp(view_up[axis][0], view_up[axis][1], view_up[axis][2]);
  camera->OrthogonalizeViewUp();
  return true;
}

} // namespace TVX
