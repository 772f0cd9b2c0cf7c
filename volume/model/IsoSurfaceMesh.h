#pragma once

#include <vtkSmartPointer.h>

class vtkImageData;
class vtkPolyData;

namespace TVX {

// The marching-cubes iso-surface of an image at the value, with point
// normals and without scalars or gradients: the same points, triangles and
// normals as vtkMarchingCubes with its default point locator gives, made by
// the multi-threaded flying-edges filter. Null without an image.
//
// Flying edges gives every edge crossing a point of its own, while marching
// cubes merges points that land on the same spot and drops the triangles
// that collapse. That happens only where a voxel holds the iso value
// exactly: the crossings of all its edges then lie on the voxel itself.
// Those points are merged here the way marching cubes merges them.
vtkSmartPointer<vtkPolyData> iso_surface_mesh(vtkImageData* image, double iso_value);

// Merges points of equal coordinates that lie on a grid point of the image
// (origin + index * spacing on every axis): each takes the id of the first
// of them, later ones go, and the triangles left with a repeated point go
// too. Points off the grid are kept as they are. True when anything merged.
bool merge_points_on_grid(vtkPolyData* mesh, vtkImageData* image);

} // namespace TVX
