#pragma once

#include <vtkSmartPointer.h>

#include <vector>

class vtkProp;
class vtkRenderWindowInteractor;
class vtkRenderer;

namespace TVX {

// The renderers of the views' windows, each once.
std::vector<vtkRenderer*> view_renderers(const std::vector<vtkRenderWindowInteractor*>& interactors);
// A renderer's props, in its list's order.
std::vector<vtkSmartPointer<vtkProp>> view_props(vtkRenderer* renderer);

// While it lives, the renderers of the views hold in their prop lists only
// the props added since it last collected them; when it ends, it puts every
// prop back in the order they were added, each once. Made one by one, a
// file's markups each add their representations through VTK's check that a
// prop is not there yet, and each picks, as it is enabled, by a walk over
// the props: both walks over every prop of every markup made before, a cost
// that grows with the square of their count. Only props may be added while
// it lives: one removed from a list it holds is put back.
class fvkViewPropBatch {
public:
  explicit fvkViewPropBatch(const std::vector<vtkRenderWindowInteractor*>& interactors);
  ~fvkViewPropBatch();
  fvkViewPropBatch(const fvkViewPropBatch&) = delete;
  fvkViewPropBatch& operator=(const fvkViewPropBatch&) = delete;

  // Takes the props added since the last call out of the lists, to be put
  // back at the end.
  void Collect();

private:
  struct Held {
    vtkSmartPointer<vtkRenderer> Renderer;
    std::vector<vtkSmartPointer<vtkProp>> Props;
  };
  std::vector<Held> Renderers;
};

} // namespace TVX
