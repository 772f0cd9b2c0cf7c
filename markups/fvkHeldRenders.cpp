/*
 * Turns off drawing in the given interactors for a scope. Only those found drawing are recorded
 * and restored, so a nested hold leaves the outer one in force.
 */
#include "fvkHeldRenders.h"

#include <vtkRenderWindowInteractor.h>

namespace TVX {

fvkHeldRenders::fvkHeldRenders(const std::vector<vtkRenderWindowInteractor*>& interactors) {
  for (vtkRenderWindowInteractor* interactor : interactors)
    if (interactor && interactor->GetEnableRender()) {
      interactor->EnableRenderOff();
      Held.push_back(interactor);
    }
}

fvkHeldRenders::~fvkHeldRenders() {
  for (vtkRenderWindowInteractor* interactor : Held)
    interactor->EnableRenderOn();
}

} // namespace TVX
