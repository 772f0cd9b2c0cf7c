#pragma once

#include <vtkSeedWidget.h>
#include <vtkSmartPointer.h>

class vtkPointHandleRepresentation2D;
class vtkSeedRepresentation;
class vtkSphereSource;

namespace TVX {

class fvkResliceImageViewer;

// A 2-D seed widget of a slice view, placed above the reslice cursor in
// priority. It is created disabled and the program never enables it.
class fvkSeedWidget : public vtkSeedWidget {
public:
  vtkAbstractTypeMacro(fvkSeedWidget, vtkSeedWidget);
  // The viewer may be none; with one, the widget shares its cursor widget's
  // interactor.
  explicit fvkSeedWidget(fvkResliceImageViewer* viewer);

  vtkSmartPointer<vtkPointHandleRepresentation2D> HandleRepresentation;
  vtkSmartPointer<vtkSphereSource> Sphere;
  vtkSmartPointer<vtkSeedRepresentation> SeedRepresentation;

protected:
  ~fvkSeedWidget() override;

private:
  fvkSeedWidget(const fvkSeedWidget&) = delete;
  void operator=(const fvkSeedWidget&) = delete;
};

} // namespace TVX
