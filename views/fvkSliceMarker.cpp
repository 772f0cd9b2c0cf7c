/*
 * Moves a marker's actor and, while its label is visible, rebuilds the label's text and places it
 * at the same point.
 */
#include "fvkSliceMarker.h"

#include "fvkMarkerLabel.h"

#include <vtkActor.h>
#include <vtkFollower.h>
#include <vtkObjectBase.h>

#include <cstdio>

namespace TVX {

fvkSliceMarker::fvkSliceMarker() : Label(std::make_unique<fvkMarkerLabel>()) {}

fvkSliceMarker::~fvkSliceMarker() = default;

std::string fvkSliceMarker::LabelText(double x, double y, double z) const {
  if (!ShowCoordinates)
    return Name;
  char coordinates[128];
  std::snprintf(coordinates, sizeof coordinates, "x: %0.1f\ny: %0.1f\nz: %0.1f", x, y, z);
  return Name + "\n" + coordinates;
}

void fvkSliceMarker::SetPosition(double x, double y, double z, vtkRenderer* renderer) {
  if (!Actor)
    return;
  Actor->SetPosition(x, y, z);
  // A hidden label keeps its old text and place, so call SetPosition again after showing it.
  if (Label && Label->Follower->GetVisibility())
    Label->Place(LabelText(x, y, z), x, y, z, renderer);
}

} // namespace TVX
