#pragma once

#include <vtkSmartPointer.h>

#include <memory>
#include <string>
#include <vector>

class vtkActor;
class vtkObjectBase;
class vtkRenderer;

namespace TVX {

struct fvkMarkerLabel;

// A marker in a slice view, moved with the slice sliders: an actor with the
// objects that build its geometry, and a label with its name and, when
// asked, its coordinates.
struct fvkSliceMarker {
  fvkSliceMarker();
  ~fvkSliceMarker();
  fvkSliceMarker(const fvkSliceMarker&) = delete;
  fvkSliceMarker& operator=(const fvkSliceMarker&) = delete;

  // Moves the actor, and the label when it is shown. Nothing without an
  // actor.
  void SetPosition(double x, double y, double z, vtkRenderer* renderer);
  // The label text at a point: the name, then the coordinates when asked.
  std::string LabelText(double x, double y, double z) const;

  std::unique_ptr<fvkMarkerLabel> Label;
  vtkSmartPointer<vtkActor> Actor;
  // The sources and mappers behind Actor; released with it.
  std::vector<vtkSmartPointer<vtkObjectBase>> Geometry;
  bool ShowCoordinates = false;
  std::string Name;
};

} // namespace TVX
