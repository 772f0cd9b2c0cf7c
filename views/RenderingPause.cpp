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
  // A window that was drawn meanwhile (the event loop may run while a scene
  // is rebuilt) took its widget's context and stays ready: put back to not
  // ready, it would wait for a draw that no damage asks for.
  for (auto& [window, ready] : Held)
    window->SetReadyForRendering(ready || window->GetReadyForRendering());
}

} // namespace TVX
