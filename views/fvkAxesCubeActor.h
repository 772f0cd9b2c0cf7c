#pragma once

#include "fvkAxesActor.h"

class vtkAnnotatedCubeActor;

namespace TVX {

// The orientation marker of the 3-D views: the axes together with a cube
// whose faces name the patient directions (R, L, A, P, S, I).
class fvkAxesCubeActor : public fvkAxesActor {
public:
  static fvkAxesCubeActor* New();
  vtkTypeMacro(fvkAxesCubeActor, fvkAxesActor);

  fvkAxesCubeActor();
  ~fvkAxesCubeActor() override;

  vtkAnnotatedCubeActor* CubeActor = nullptr;

private:
  fvkAxesCubeActor(const fvkAxesCubeActor&) = delete;
  void operator=(const fvkAxesCubeActor&) = delete;
};

} // namespace TVX
