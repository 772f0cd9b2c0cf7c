#pragma once

#include "fvkAxes3D.h"

#include <vtkNew.h>

namespace TVX {

class fvkMarkupHost;

// The 3-D crosshair a markup observer shows in the volume view at the point
// being dragged: its own, apart from the volume view's crosshair. Nothing is
// shown without a host or a volume view.
class fvkMarkupCrosshair {
public:
  void Show(fvkMarkupHost* host, const double point[3]);
  void Move(const double point[3]);
  void Hide(fvkMarkupHost* host);

  vtkNew<fvkAxes3D> Axes;
};

} // namespace TVX
