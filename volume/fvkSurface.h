#pragma once

#include "fvkBoundingBox.h"
#include "fvkCornerBoundingBox.h"

#include <vtkSmartPointer.h>

#include <string>

class vtkActor;
class vtkLODActor;
class vtkPlane;
class vtkPolyData;
class vtkPolyDataMapper;
class vtkPolyDataNormals;
class vtkProperty;
class vtkRenderer;
class vtkTransform;
class vtkTransformPolyDataFilter;

namespace TVX {

// One triangle mesh of the surface view: its data, normals, mapper, shared
// look, two actors, outline and corner boxes, six clip planes, name, source
// path and selection flag.
class fvkSurface {
public:
  fvkSurface(const std::string& name, const std::string& path);
  ~fvkSurface();
  fvkSurface(const fvkSurface&) = delete;
  fvkSurface& operator=(const fvkSurface&) = delete;

  // Releases every VTK object of the surface; it is left unselected with its
  // clip percentages back at (0, 100).
  void Release();
  // Reads Path by its extension (ply, stl, obj, in any case) into PolyData.
  // False for an empty path, another extension or a file that is no mesh;
  // PolyData is then left as it was.
  bool Load();
  // Places the six clip planes at percentages of the mesh's extent
  // (minimum x, maximum x, minimum y, maximum y, minimum z, maximum z).
  void SetClipPlanes(double p0, double p1, double p2, double p3, double p4, double p5);
  // Takes the surface and its boxes out of the renderer and releases it.
  static void RemoveFromRenderer(vtkRenderer* renderer, fvkSurface* surface);

  vtkSmartPointer<vtkActor> Actor;
  vtkSmartPointer<vtkLODActor> LodActor;
  vtkSmartPointer<vtkPolyData> PolyData;
  vtkSmartPointer<vtkProperty> Property;
  vtkSmartPointer<vtkPolyDataNormals> Normals;
  vtkSmartPointer<vtkPolyDataMapper> Mapper;
  vtkSmartPointer<vtkTransform> Transform;
  vtkSmartPointer<vtkTransformPolyDataFilter> TransformFilter;
  fvkBoundingBox BoundingBox;
  fvkCornerBoundingBox CornerBoundingBox;
  vtkSmartPointer<vtkPlane> ClipPlanes[6];
  double ClipPercent[3][2] = {{0, 100}, {0, 100}, {0, 100}};
  std::string Name;
  std::string Path;
  bool Selected = true;
};

} // namespace TVX
