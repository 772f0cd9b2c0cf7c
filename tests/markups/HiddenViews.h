#pragma once

#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <array>

namespace TVX::testing {

// Four views as the main window registers them, never shown: their
// interactors are not initialised, so the widgets do not render.
struct HiddenViews : ::testing::Test {
  HiddenViews() {
    for (int i = 0; i < 4; ++i) {
      windows[i]->SetOffScreenRendering(1);
      windows[i]->AddRenderer(renderers[i]);
      interactors[i]->SetRenderWindow(windows[i]);
    }
  }
  template <class Manager>
  void Register(Manager& manager) {
    for (int i = 0; i < 4; ++i)
      manager.AddView(interactors[i], 0.5 + 0.01 * i);
  }
  std::array<vtkNew<vtkRenderer>, 4> renderers;
  std::array<vtkNew<vtkRenderWindow>, 4> windows;
  std::array<vtkNew<vtkRenderWindowInteractor>, 4> interactors;
};

} // namespace TVX::testing
