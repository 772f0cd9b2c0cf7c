#pragma once

#include "fvkRenderingWindow.h"
#include "fvkSurfaceList.h"

#include <vtkSmartPointer.h>

class vtkPlane;

namespace TVX {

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

  fvkSurfaceList Surfaces;
  // Minimum x, maximum x, minimum y, maximum y, minimum z, maximum z.
  vtkSmartPointer<vtkPlane> ClipPlanes[6];
  double ClipPercent[6] = {0, 100, 0, 100, 0, 100};
};

} // namespace TVX
