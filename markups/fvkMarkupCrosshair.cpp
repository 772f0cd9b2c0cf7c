/*
 * Shows, moves and hides a crosshair in the host's volume view. Show sizes the axes anew each
 * time, so they follow the volume selected at that moment; Move only shifts them and needs an
 * earlier Show to be seen.
 */
#include "fvkMarkupCrosshair.h"

#include "fvkMarkupHost.h"

#include <vtkActor.h>

#include <cmath>

namespace TVX {

double markup_crosshair_arm_length(const double* boundsSize) {
  if (!boundsSize)
    return 100;
  const double* s = boundsSize;
  // A volume of 100 by 100 by 100 has a diagonal of about 173.2, which gives arms of about 101.9.
  return std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) / 1.7;
}

void fvkMarkupCrosshair::Show(fvkMarkupHost* host, const double point[3]) {
  vtkRenderer* renderer = host ? host->GetMarkupCrosshairRenderer() : nullptr;
  if (!renderer)
    return;
  double size[3];
  const double length =
      markup_crosshair_arm_length(host->GetSelectedVolumeBoundsSize(size) ? size : nullptr);
  for (double& arm : Axes->AxisLength)
    arm = length;
  Axes->UpdateTransform();
  Axes->SetPosition(point);
  Axes->CenterAxes();
  Axes->SetLineWidth(host->GetCrosshairThickness());
  // A point is placed on what the pick ray meets; never on these lines.
  for (vtkActor* axis : {Axes->XAxis.Get(), Axes->YAxis.Get(), Axes->ZAxis.Get()})
    axis->PickableOff();
  Axes->Show(renderer, true);
}

void fvkMarkupCrosshair::Move(const double point[3]) { Axes->SetPosition(point); }

void fvkMarkupCrosshair::Hide(fvkMarkupHost* host) {
  // The renderer is asked for again, not kept from Show, as the volume view may have gone since.
  vtkRenderer* renderer = host ? host->GetMarkupCrosshairRenderer() : nullptr;
  if (!renderer)
    return;
  Axes->Show(renderer, false);
}

} // namespace TVX
