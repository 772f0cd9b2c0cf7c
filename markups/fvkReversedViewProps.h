#pragma once

#include <vector>

class vtkRenderWindowInteractor;
class vtkRenderer;

namespace TVX {

// While it lives, the prop lists of the views' renderers run newest first;
// it puts back the order of those still there when it ends. VTK removes a
// prop after a walk from the front of its list to it: markups removed
// newest first then each find theirs at the front, not past every markup
// still shown. Nothing is to be drawn meanwhile.
class fvkReversedViewProps {
public:
  explicit fvkReversedViewProps(const std::vector<vtkRenderWindowInteractor*>& interactors);
  ~fvkReversedViewProps();
  fvkReversedViewProps(const fvkReversedViewProps&) = delete;
  fvkReversedViewProps& operator=(const fvkReversedViewProps&) = delete;

private:
  std::vector<vtkRenderer*> Renderers;
};

} // namespace TVX
