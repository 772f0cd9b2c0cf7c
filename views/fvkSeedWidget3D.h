#pragma once

#include <vtkSeedWidget.h>
#include <vtkSmartPointer.h>

class vtkOrientedPolygonalHandleRepresentation3D;
class vtkRenderWindowInteractor;
class vtkRenderer;
class vtkSeedRepresentation;
class vtkSphereSource;

namespace TVX {

// A 3-D seed widget of a slice view with sphere handles and labels. It is
// created disabled and the program never enables it.
class fvkSeedWidget3D : public vtkSeedWidget {
public:
  vtkAbstractTypeMacro(fvkSeedWidget3D, vtkSeedWidget);
  // Either argument may be none.
  fvkSeedWidget3D(vtkRenderWindowInteractor* interactor, vtkRenderer* renderer);

  vtkSmartPointer<vtkOrientedPolygonalHandleRepresentation3D> HandleRepresentation;
  vtkSmartPointer<vtkSphereSource> Sphere;
  vtkSmartPointer<vtkSeedRepresentation> SeedRepresentation;

protected:
  ~fvkSeedWidget3D() override;

private:
  fvkSeedWidget3D(const fvkSeedWidget3D&) = delete;
  void operator=(const fvkSeedWidget3D&) = delete;
};

} // namespace TVX
