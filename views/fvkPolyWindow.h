#pragma once

#include "fvkRenderingWindow.h"
#include "fvkSurfaceList.h"

#include <vtkSmartPointer.h>

class vtkPlane;

namespace TVX {

class fvkSurface;

// The 3-D surface view ("PolyWin"): the meshes of its surface list on the
// common 3-D view, with the scene box and its labels in the renderer but
// hidden until a command shows them.
class fvkPolyWindow : public fvkRenderingWindow {
public:
  fvkPolyWindow();
  ~fvkPolyWindow() override;

  // Points the face labels of the scene box and of every surface's boxes at
  // the renderer's active camera.
  void UpdateLabelCameras();
  // Shows a loaded surface: its normals (feature angle 80) and its LOD actor
  // in the renderer, its boxes fitted to the mesh; the camera is reset to
  // everything visible.
  void AddSurfaceToScene(fvkSurface* surface);

  fvkSurfaceList Surfaces;
  // Minimum x, maximum x, minimum y, maximum y, minimum z, maximum z.
  vtkSmartPointer<vtkPlane> ClipPlanes[6];
  double ClipPercent[6] = {0, 100, 0, 100, 0, 100};
};

} // namespace TVX
