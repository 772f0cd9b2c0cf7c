#pragma once

#include "fvkAngleRepresentation3D.h"
#include "fvkMarkupSizes.h"

#include <vtkAngleWidget.h>
#include <vtkNew.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>

#include <vtkSphereSource.h>

#include <string>

class vtkRenderWindowInteractor;

namespace TVX {

// One angle markup in one view: the angle at a centre point between two
// rays, in degrees, after the markup's label. It keeps VTK's class name
// ("vtkAngleWidget"), which the angle observer checks first.
class fvkAngleWidget3D : public vtkAngleWidget {
public:
  // Disabled, waiting for three clicks.
  fvkAngleWidget3D(int id, const std::string& label, vtkRenderWindowInteractor* interactor);
  // Enabled, placed at the points, taking the view's events at
  // `priority`, given before it listens (changed later, every observer of
  // the view is walked again).
  fvkAngleWidget3D(int id, const std::string& label, const double point1[3],
                   const double point2[3], const double centre[3],
                   vtkRenderWindowInteractor* interactor, float priority);

  // Ends placement as if the last point had been clicked.
  void CompletePlacement();
  // The handles' radius and the angle label's scale.
  void SetSizes(const fvkMarkupSizes& sizes);
  // Whether the value label is shown.
  bool HasLabel() const;
  // Handles, rays, arc and text at once.
  void SetOpacity(double opacity);
  // -1 none, 0 point 1, 1 centre, 2 point 2.
  int GetCurrentHandle() const { return CurrentHandle; }

  vtkNew<vtkOrientedPolygonalHandleRepresentation3D> HandleRepresentation;
  vtkNew<fvkAngleRepresentation3D> Representation;
  vtkNew<vtkSphereSource> Sphere;
  std::string Label;
  int Id = 0;
  int Selected = 1;

protected:
  ~fvkAngleWidget3D() override;

private:
  // A click that would place a point goes first to the observers, which
  // may refuse it (no surface under the mouse in the volume view).
  static void CheckedAddPointAction(vtkAbstractWidget* widget);
  void Build(int id, const std::string& label, vtkRenderWindowInteractor* interactor,
             float priority);
  fvkAngleWidget3D(const fvkAngleWidget3D&) = delete;
  void operator=(const fvkAngleWidget3D&) = delete;
};

} // namespace TVX
