#pragma once

class vtkRenderWindowInteractor;

namespace TVX {

// A view the markups are placed in: its interactor and the priority of the
// markup widgets there, just above the view's own handler.
struct fvkMarkupView {
  vtkRenderWindowInteractor* Interactor = nullptr;
  double Priority = 0;
};

} // namespace TVX
