#pragma once

#include <vtkSmartPointer.h>

class vtkAbstractMapper;
class vtkPlane;

namespace TVX {

// Places six clip planes in bounds (xmin, xmax, ymin, ymax, zmin, zmax): plane
// 2k cuts axis k at percent[2k] of its length and keeps the part above, plane
// 2k + 1 cuts at percent[2k + 1] and keeps the part below. Volumes and
// surfaces clip the same way, each in its own bounds.
void place_clip_planes(const double bounds[6], const double percent[6], const vtkSmartPointer<vtkPlane> planes[6]);

// Makes the six planes the mapper's only clipping planes: whatever it held
// before goes, so a mapper never gathers planes however often this runs.
// Nothing for a null mapper.
void set_clipping_planes(vtkAbstractMapper* mapper, const vtkSmartPointer<vtkPlane> planes[6]);

} // namespace TVX
