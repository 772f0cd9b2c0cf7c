#pragma once

#include "fvkMarkupObserver.h"

namespace TVX {
class fvkLineWidgetManager;
} // namespace TVX

// Observes every line widget of the line manager: keeps the line in step
// in the other views while an end point is dragged, with the crosshair at
// that point in the volume view once the line is draggable.
class fvkLineWidgetManagerCallback : public TVX::fvkMarkupObserver {
public:
  static fvkLineWidgetManagerCallback* New() { return new fvkLineWidgetManagerCallback; }
  vtkTypeMacro(fvkLineWidgetManagerCallback, TVX::fvkMarkupObserver);

  void Execute(vtkObject* caller, unsigned long eventId, void* callData) override;

  TVX::fvkLineWidgetManager* Manager = nullptr;
};
