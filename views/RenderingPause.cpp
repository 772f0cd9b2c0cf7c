#include "RenderingPause.h"

#include <vtkGenericOpenGLRenderWindow.h>

namespace TVX {

RenderingPause::RenderingPause(const std::vector<vtkRenderWindow*>& windows) {
  for (vtkRenderWindow* window : windows) {
    auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(window);
    if (!generic)
      continue;
    Held.emplace_back(generic, generic->GetReadyForRendering());
    generic->SetReadyForRendering(false);
  }
}

RenderingPause::~RenderingPause() {
  for (auto& [window, ready] : Held)
    window->SetReadyForRendering(ready);
}

} // namespace TVX
