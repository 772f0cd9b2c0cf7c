#include "ClipPlanes.h"

#include <vtkAbstractMapper.h>
#include <vtkPlane.h>

namespace TVX {

void place_clip_planes(const double bounds[6], const double percent[6], const vtkSmartPointer<vtkPlane> planes[6]) {
  for (int i = 0; i < 6; ++i) {
    const int axis = i / 2;
    const double low = bounds[2 * axis], high = bounds[2 * axis + 1];
    double origin[3] = {0, 0, 0};
    origin[axis] = low + (high - low) * percent[i] / 100;
    double normal[3] = {0, 0, 0};
    normal[axis] = (i % 2 == 0) ? 1 : -1;
    planes[i]->SetOrigin(origin);
    planes[i]->SetNormal(normal);
  }
}

void set_clipping_planes(vtkAbstractMapper* mapper, const vtkSmartPointer<vtkPlane> planes[6]) {
  if (!mapper)
    return;
  mapper->RemoveAllClippingPlanes();
  for (int i = 0; i < 6; ++i)
    mapper->AddClippingPlane(planes[i]);
}

} // namespace TVX
