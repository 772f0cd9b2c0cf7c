#pragma once

#include "fvkCellPicker.h"
#include "fvkMarkupObserver.h"

#include <vtkSmartPointer.h>

namespace TVX {
class fvkDistanceWidget3D;
class fvkDistanceWidget3DManager;
} // namespace TVX

// Observes every ruler widget of the ruler manager: puts each clicked point
// on the nearest surface under the mouse, completes the ruler in the other
// views when its second point is placed, keeps them in step while a point
// is dragged, with the crosshair at that point in the volume view.
class fvkDistanceWidget3DManagerCallback : public TVX::fvkMarkupObserver {
public:
  static fvkDistanceWidget3DManagerCallback* New() { return new fvkDistanceWidget3DManagerCallback; }
  vtkTypeMacro(fvkDistanceWidget3DManagerCallback, TVX::fvkMarkupObserver);

  void Execute(vtkObject* caller, unsigned long eventId, void* callData) override;

  TVX::fvkDistanceWidget3DManager* Manager = nullptr;
  vtkSmartPointer<TVX::fvkCellPicker> Picker = vtkSmartPointer<TVX::fvkCellPicker>::New();

private:
  // The point of the handle VTK is working on; the origin for none.
  static void CurrentPoint(TVX::fvkDistanceWidget3D* widget, double point[3]);
};
