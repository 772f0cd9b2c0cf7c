#pragma once

#include <vector>

class vtkRenderWindowInteractor;

namespace TVX {

// While it lives, the interactors draw nothing when asked to (their
// EnableRender is off), and it puts back those it turned off. A markup made
// at its points draws its view, and every frame holds all the markups made
// before it: made one by one, a file's markups cost a number of frames that
// grows with their count, each as slow as the volume view's ray caster.
class fvkHeldRenders {
public:
  explicit fvkHeldRenders(const std::vector<vtkRenderWindowInteractor*>& interactors);
  ~fvkHeldRenders();
  fvkHeldRenders(const fvkHeldRenders&) = delete;
  fvkHeldRenders& operator=(const fvkHeldRenders&) = delete;

private:
  std::vector<vtkRenderWindowInteractor*> Held;
};

} // namespace TVX
