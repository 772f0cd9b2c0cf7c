#pragma once

#include <vtkInteractorStyle.h>
#include <vtkSmartPointer.h>

class vtkFlRenderWindowInteractor;

namespace TVX {

class fvkRenderingWindow;

// Two 3-D views sharing one camera move together while either is dragged,
// zoomed or turned: each frame of one view's interaction draws the other,
// at the other's interactive rate, and the end of it at full quality.
class fvkCameraLink {
public:
  fvkCameraLink() = default;
  ~fvkCameraLink();
  fvkCameraLink(const fvkCameraLink&) = delete;
  fvkCameraLink& operator=(const fvkCameraLink&) = delete;

  // Gives the second view the first's camera and follows both.
  void Link(fvkRenderingWindow& first, fvkRenderingWindow& second);
  // The views stop following each other; their cameras are left to the caller.
  void Unlink();
  bool IsLinked() const { return Views[0].Style != nullptr; }

private:
  struct FollowedView {
    vtkSmartPointer<vtkInteractorStyle> Style;
    vtkSmartPointer<vtkFlRenderWindowInteractor> Interactor;
    unsigned long Tags[3] = {0, 0, 0};
  };
  static void Follow(vtkObject* caller, unsigned long event, void* self, void*);
  void Observe(int index);

  FollowedView Views[2];
};

} // namespace TVX
