#pragma once

#include <vtkInteractorStyleImage.h>

namespace TVX {

// The slice views' image style: window and level with the left button,
// panning and zooming as VTK's, but no key commands and no rotation, which
// would turn the slice away from the reslice cursor. It declares no type
// information, so VTK reports the base class's name.
class fvkInteractorStyleImage : public vtkInteractorStyleImage {
public:
  static fvkInteractorStyleImage* New();

  void OnChar() override {}
  void StartRotate() override {}

protected:
  fvkInteractorStyleImage() = default;
  ~fvkInteractorStyleImage() override = default;
};

} // namespace TVX
