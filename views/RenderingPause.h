#pragma once

#include <vtkSmartPointer.h>

#include <utility>
#include <vector>

class vtkGenericOpenGLRenderWindow;
class vtkRenderWindow;

namespace TVX {

// Holds back the frames of some views while their scenes are rebuilt in
// steps that VTK would each draw (a viewer draws on every new slice or
// orientation), so that only the finished scene is drawn. Each window is
// left as ready for rendering as it was, or ready if it was drawn meanwhile.
// Only windows that render into a widget's context
// (vtkGenericOpenGLRenderWindow) can be held; others draw as before.
class RenderingPause {
public:
  explicit RenderingPause(const std::vector<vtkRenderWindow*>& windows);
  ~RenderingPause();
  RenderingPause(const RenderingPause&) = delete;
  RenderingPause& operator=(const RenderingPause&) = delete;

private:
  std::vector<std::pair<vtkSmartPointer<vtkGenericOpenGLRenderWindow>, bool>> Held;
};

} // namespace TVX
