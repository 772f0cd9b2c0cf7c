#pragma once

#include "fvkMarkupCrosshair.h"
#include "fvkMarkupHost.h"

#include <vtkCommand.h>

namespace TVX {

// The common part of the four markup observers: the host they report to
// and their own crosshair in the volume view.
class fvkMarkupObserver : public vtkCommand {
public:
  fvkMarkupHost* Host = nullptr;
  fvkMarkupCrosshair Crosshair;

protected:
  void ShowCoordinates(const double point[3]) {
    if (Host)
      Host->ShowMarkupCoordinates(point);
  }
  void UpdateTree(fvkMarkupKind kind) {
    if (Host)
      Host->UpdateMarkupTree(kind);
  }
  void ShowCrosshair(const double point[3]) { Crosshair.Show(Host, point); }
  void MoveCrosshair(const double point[3]) { Crosshair.Move(point); }
  void HideCrosshair() { Crosshair.Hide(Host); }
};

} // namespace TVX
