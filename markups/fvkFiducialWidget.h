#pragma once

#include <vtkNew.h>
#include <vtkSeedWidget.h>
#include "fvkMarkupSizes.h"

#include <vtkSphereSource.h>

#include <string>

class vtkAbstractWidget;
class vtkOrientedPolygonalHandleRepresentation3D;
class vtkRenderWindowInteractor;

namespace TVX {

// One fiducial markup in one view: a single seed, a small sphere with the
// label beside it. It never takes a second seed. It keeps VTK's class name
// ("vtkSeedWidget").
class fvkFiducialWidget : public vtkSeedWidget {
public:
  // Not enabled, no seed; the label is the name followed by " F".
  fvkFiducialWidget(int id, const std::string& name, vtkRenderWindowInteractor* interactor);
  // Enabled, its seed at the point; the label is taken as given. It takes
  // the view's events at `priority`, given before it listens (changed
  // later, every observer of the view is walked again).
  fvkFiducialWidget(int id, const std::string& label, const double point[3],
                    vtkRenderWindowInteractor* interactor, float priority);

  // The seed's handle, through which position, colours, label and size are
  // read and set; none while the fiducial has no seed.
  vtkOrientedPolygonalHandleRepresentation3D* GetHandleRepresentation();
  // Places the one seed at a world point; the fiducial then takes no more.
  void PlaceSeed(const double point[3]);

  // The left-button press: starts dragging the seed under the mouse, or
  // places the seed there when there is none yet. Either way the click ends
  // here, so it neither moves the cursor or camera of the view nor places
  // another fiducial waiting for its click.
  static void AddPointAction(vtkAbstractWidget* widget);
  // The sphere's radius and the label's scale, of the seed and of the seed
  // still to come.
  void SetSizes(const fvkMarkupSizes& sizes);

  vtkNew<vtkSphereSource> Sphere;
  std::string Label;
  int Id = 0;
  int Selected = 1;

protected:
  ~fvkFiducialWidget() override;

private:
  void Build(int id, vtkRenderWindowInteractor* interactor, float priority);
  // Creates a seed with its handle widget at a display position, in the
  // fiducial's colours; its index.
  int CreateSeed(double display[3]);
  // 0: the label keeps VTK's scale.
  double LabelScale = 0;
  fvkFiducialWidget(const fvkFiducialWidget&) = delete;
  void operator=(const fvkFiducialWidget&) = delete;
};

} // namespace TVX
