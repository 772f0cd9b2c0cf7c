#pragma once

#include <vtkSmartPointer.h>

class vtkActor;
class vtkPlaneSource;
class vtkPolyDataMapper;

namespace TVX {

// Three wire-frame planes through a volume's current slices (x green,
// y blue, z red), hidden until a command shows them.
struct fvkAxesPlanes {
  fvkAxesPlanes();
  fvkAxesPlanes(const fvkAxesPlanes&) = delete;
  fvkAxesPlanes& operator=(const fvkAxesPlanes&) = delete;

  // Plane k takes the three corner points (origin, point 1, point 2).
  void SetPoints(int k, const double origin[3], const double point1[3], const double point2[3]);

  vtkSmartPointer<vtkPolyDataMapper> Mappers[3];
  vtkSmartPointer<vtkPlaneSource> Sources[3];
  vtkSmartPointer<vtkActor> Actors[3];
};

} // namespace TVX
