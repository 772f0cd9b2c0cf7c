#pragma once

#include "fvkCellPicker.h"
#include "fvkMarkupObserver.h"

#include <vtkSmartPointer.h>

namespace TVX {
class fvkFiducialWidgetManager;
} // namespace TVX

// Observes every fiducial widget of the fiducial manager: puts a clicked
// seed on the nearest surface under the mouse and places it in the other
// views, keeps them in step while it is dragged, with the crosshair at the
// seed in the volume view.
class fvkFiducialWidgetManagerCallback : public TVX::fvkMarkupObserver {
public:
  static fvkFiducialWidgetManagerCallback* New() { return new fvkFiducialWidgetManagerCallback; }
  vtkTypeMacro(fvkFiducialWidgetManagerCallback, TVX::fvkMarkupObserver);

  void Execute(vtkObject* caller, unsigned long eventId, void* callData) override;

  TVX::fvkFiducialWidgetManager* Manager = nullptr;
  vtkSmartPointer<TVX::fvkCellPicker> Picker = vtkSmartPointer<TVX::fvkCellPicker>::New();

private:
  // The last placing click picked nothing: the interaction event that
  // follows it posts no coordinates.
  bool PlacedWithoutPick = false;
};
