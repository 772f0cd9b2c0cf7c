#pragma once

#include <vtkDistanceWidget.h>
#include <vtkDistanceRepresentation3D.h>
#include <vtkNew.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include "fvkMarkupSizes.h"

#include <vtkSphereSource.h>

#include <string>

class vtkRenderWindowInteractor;

namespace TVX {

// One ruler markup in one view: the distance between two points in mm,
// with tick marks every 10 mm, after the markup's label. It keeps VTK's
// class name ("vtkDistanceWidget").
class fvkDistanceWidget3D : public vtkDistanceWidget {
public:
  // Disabled, waiting for two clicks.
  fvkDistanceWidget3D(int id, const std::string& label, vtkRenderWindowInteractor* interactor);
  // Enabled, placed at the points, taking the view's events at
  // `priority`, given before it listens (changed later, every observer of
  // the view is walked again).
  fvkDistanceWidget3D(int id, const std::string& label, const double point1[3],
                      const double point2[3], vtkRenderWindowInteractor* interactor,
                      float priority);

  // Ends placement as if the second point had been clicked.
  void CompletePlacement();
  // The handles' radius and the length label's scale.
  void SetSizes(const fvkMarkupSizes& sizes);
  // Whether the value label is shown.
  bool HasLabel() const;
  // -1 none, else the handle VTK is placing or moving (its meaning depends
  // on the widget state).
  int GetCurrentHandle() const { return CurrentHandle; }

  vtkNew<vtkOrientedPolygonalHandleRepresentation3D> HandleRepresentation;
  vtkNew<vtkDistanceRepresentation3D> Representation;
  vtkNew<vtkSphereSource> Sphere;
  std::string Label;
  int Id = 0;
  int Selected = 1;

protected:
  ~fvkDistanceWidget3D() override;

private:
  // A click that would place a point goes first to the observers, which
  // may refuse it (no surface under the mouse in the volume view).
  static void CheckedAddPointAction(vtkAbstractWidget* widget);
  void Build(int id, const std::string& label, vtkRenderWindowInteractor* interactor,
             float priority);
  fvkDistanceWidget3D(const fvkDistanceWidget3D&) = delete;
  void operator=(const fvkDistanceWidget3D&) = delete;
};

} // namespace TVX
