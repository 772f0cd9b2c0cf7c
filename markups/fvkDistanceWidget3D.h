#pragma once

#include <vtkDistanceWidget.h>

#include <string>

class vtkDistanceRepresentation3D;
class vtkOrientedPolygonalHandleRepresentation3D;
class vtkRenderWindowInteractor;
class vtkSphereSource;

namespace TVX {

// One ruler markup in one view: the distance between two points in mm,
// with tick marks every 10 mm, after the markup's label. It keeps VTK's
// class name ("vtkDistanceWidget").
class fvkDistanceWidget3D : public vtkDistanceWidget {
public:
  // Disabled, waiting for two clicks.
  fvkDistanceWidget3D(int id, const std::string& label, vtkRenderWindowInteractor* interactor);
  // Enabled, placed at the points.
  fvkDistanceWidget3D(int id, const std::string& label, const double point1[3],
                      const double point2[3], vtkRenderWindowInteractor* interactor);

  // Ends placement as if the second point had been clicked.
  void CompletePlacement();
  // Whether the value label is shown.
  bool HasLabel() const;
  // -1 none, else the handle VTK is placing or moving (its meaning depends
  // on the widget state).
  int GetCurrentHandle() const { return CurrentHandle; }

  vtkOrientedPolygonalHandleRepresentation3D* HandleRepresentation = nullptr;
  vtkDistanceRepresentation3D* Representation = nullptr;
  vtkSphereSource* Sphere = nullptr;
  std::string Label;
  int Id = 0;
  int Selected = 1;

protected:
  ~fvkDistanceWidget3D() override;

private:
  void Build(int id, const std::string& label, vtkRenderWindowInteractor* interactor);
  fvkDistanceWidget3D(const fvkDistanceWidget3D&) = delete;
  void operator=(const fvkDistanceWidget3D&) = delete;
};

} // namespace TVX
