#pragma once

#include <map>

class vtkRenderWindowInteractor;

namespace TVX {

// The priorities of markups made at given points (those a file holds), a
// float step above the last one given in the same view. VTK keeps a view's observers in one list
// sorted by priority and puts a new observer after every one of equal or
// higher priority: at one priority, each widget of a file's thousand
// markups walked past the observers of all the markups before it. A step
// above puts it first at once. The steps stay within `Room` of the view's
// own priority, below the markups the mouse places (a hundredth above it);
// past that they stay at the top, as slow as before but still in order.
// The four kinds share one ladder, as they share the views.
class fvkMarkupPriorityLadder {
public:
  static constexpr float Room = 0.005f;

  // The priority of the next such markup in the view: just above every one
  // given there before, and at least `base`.
  float Next(vtkRenderWindowInteractor* view, float base);

private:
  std::map<const vtkRenderWindowInteractor*, float> Top;
};

} // namespace TVX
