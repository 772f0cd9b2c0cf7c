#include "ClipPlanes.h"

#include <vtkAbstractMapper.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>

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

namespace {

bool has_these_clipping_planes(vtkAbstractMapper* mapper, const vtkSmartPointer<vtkPlane> planes[6]) {
  vtkPlaneCollection* present = mapper->GetClippingPlanes();
  if (!present || present->GetNumberOfItems() != 6)
    return false;
  for (int i = 0; i < 6; ++i)
    if (present->GetItem(i) != planes[i])
      return false;
  return true;
}

} // namespace

// Planes already in place are left as they are: the mapper's time tells the
// views whether their picture changed (the panel sets its clip sliders again
// for every volume shown).
void set_clipping_planes(vtkAbstractMapper* mapper, const vtkSmartPointer<vtkPlane> planes[6]) {
  if (!mapper || has_these_clipping_planes(mapper, planes))
    return;
  mapper->RemoveAllClippingPlanes();
  for (int i = 0; i < 6; ++i)
    mapper->AddClippingPlane(planes[i]);
}

} // namespace TVX
