#pragma once

#include "fvkAnnotatedCubeActor.h"
#include "fvkAxesActor.h"

#include <vtkAnnotatedCubeActor.h>
#include <vtkNew.h>

namespace TVX {

// The orientation marker of the 3-D views: the axes together with a cube
// whose faces name the patient directions (R, L, A, P, S, I). The marker
// widget holds an assembly of both, which holds this actor.
class fvkAxesCubeActor : public fvkAxesActor {
public:
  static fvkAxesCubeActor* New();
  vtkTypeMacro(fvkAxesCubeActor, fvkAxesActor);

  vtkNew<fvkAnnotatedCubeActor> CubeActor;

protected:
  fvkAxesCubeActor();
  ~fvkAxesCubeActor() override = default;

private:
  fvkAxesCubeActor(const fvkAxesCubeActor&) = delete;
  void operator=(const fvkAxesCubeActor&) = delete;
};

} // namespace TVX
