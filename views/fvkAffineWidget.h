#pragma once

#include <vtkAffineWidget.h>

namespace TVX {

// The slice-rotation widget of one slice view: VTK's affine widget event
// handling over the rotation-only representation. Disabled until slice
// rotation is switched on.
class fvkAffineWidget : public vtkAffineWidget {
public:
  static fvkAffineWidget* New();

protected:
  fvkAffineWidget() = default;
  ~fvkAffineWidget() override;
};

} // namespace TVX
