#pragma once

#include "fvkBoundingBox.h"
#include "fvkCornerBoundingBox.h"

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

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
  // PolyData is then left as it was, and the problem says why where asked.
  bool Load(std::string* problem = nullptr);
  // Places the six clip planes at percentages of the mesh's extent
  // (minimum x, maximum x, minimum y, maximum y, minimum z, maximum z).
  void SetClipPlanes(double p0, double p1, double p2, double p3, double p4, double p5);
  // Takes the surface and its boxes out of the renderer and releases it;
  // releasing takes it out of the volume view too.
  static void RemoveFromRenderer(vtkRenderer* renderer, fvkSurface* surface);

  // The volume view draws the surface through an actor and a mapper of its
  // own: a mapper keeps its vertex arrays in the OpenGL context it drew in,
  // so one actor drawn by two render windows goes missing from both. Both
  // mappers read the normals' output and both actors share Property, so a
  // change of the mesh or of its look shows in both views. The volume
  // view's actor starts with the surface actor's visibility, transform and
  // clipping planes; nothing happens when it is already in that renderer.
  void ShowInVolumeView(vtkRenderer* renderer);
  // Takes it out of the volume view, which frees what it drew with there.
  void RemoveFromVolumeView();
  bool IsShownInVolumeView() const;
  // Shows or hides the surface in every view that has it.
  void SetVisibility(bool visible);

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
  // Null while the surface is not shown in the volume view.
  vtkSmartPointer<vtkLODActor> VolumeViewActor;
  vtkSmartPointer<vtkPolyDataMapper> VolumeViewMapper;
  double ClipPercent[3][2] = {{0, 100}, {0, 100}, {0, 100}};
  // Takes the mesh's coordinates to the patient's DICOM frame (LPS
  // millimetres), row by row: exports write the mesh there. Identity for a
  // mesh read from a file, whose coordinates are its file's.
  double PatientMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::string Name;
  std::string Path;
  bool Selected = true;

private:
  vtkWeakPointer<vtkRenderer> VolumeViewRenderer;
};

} // namespace TVX
