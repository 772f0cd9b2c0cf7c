#pragma once

// Whether a view's generic render window has taken its widget's OpenGL
// context; one that has not is made to draw, which gives it the context.
// Called in a bounded wait: a view whose draw no damage asks for would
// otherwise wait for ever.
#include "vtkFlRenderWindowInteractor.h"

#include <vtkGenericOpenGLRenderWindow.h>

namespace TVX::testing {

inline bool has_context_or_draws(vtkFlRenderWindowInteractor& view) {
  auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(view.GetRenderWindow());
  if (generic && generic->GetReadyForRendering())
    return true;
  view.flush();
  return false;
}

} // namespace TVX::testing
