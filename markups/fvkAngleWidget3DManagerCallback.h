#pragma once

#include "fvkCellPicker.h"
#include "fvkMarkupObserver.h"

#include <vtkSmartPointer.h>

namespace TVX {
class fvkAngleWidget3D;
class fvkAngleWidget3DManager;
} // namespace TVX

// Observes every angle widget of the angle manager: puts each clicked point
// on the nearest surface under the mouse, completes the angle in the other
// views when its last point is placed, keeps them in step while a point is
// dragged, with the crosshair at that point in the volume view.
class fvkAngleWidget3DManagerCallback : public TVX::fvkMarkupObserver {
public:
  static fvkAngleWidget3DManagerCallback* New() { return new fvkAngleWidget3DManagerCallback; }
  vtkTypeMacro(fvkAngleWidget3DManagerCallback, TVX::fvkMarkupObserver);

  void Execute(vtkObject* caller, unsigned long eventId, void* callData) override;

  TVX::fvkAngleWidget3DManager* Manager = nullptr;
  vtkSmartPointer<TVX::fvkCellPicker> Picker = vtkSmartPointer<TVX::fvkCellPicker>::New();

private:
  // The point of the handle VTK is working on; the origin for none.
  static void CurrentPoint(TVX::fvkAngleWidget3D* widget, double point[3]);
};
