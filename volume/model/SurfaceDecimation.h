#pragma once

namespace TVX {

class fvkSurface;

// Thins a surface's mesh in place with vtkDecimatePro (topology kept, no
// splitting, boundary vertices kept, absolute error 0.002), aiming to remove
// `percentage` percent of its triangles, then recomputes its normals with a
// feature angle of 80. A result of 2 triangles or points or fewer is thrown
// away and the mesh stays as it was. Note: with an absolute error VTK ignores
// the maximum error, so it does not bound the change here.
void decimate_surface(fvkSurface& surface, double feature_angle, double percentage);

} // namespace TVX
