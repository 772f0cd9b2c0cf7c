/*
 * Builds a seed widget whose handles are labelled spheres in the scene, and leaves it disabled.
 * Interactor and renderer are passed in separately, and either may be null.
 */
#include "fvkSeedWidget3D.h"

#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSeedRepresentation.h>
#include <vtkSphereSource.h>

namespace TVX {

fvkSeedWidget3D::fvkSeedWidget3D(vtkRenderWindowInteractor* interactor, vtkRenderer* renderer) {
  InitializeObjectBase();
  HandleRepresentation = vtkSmartPointer<vtkOrientedPolygonalHandleRepresentation3D>::New();
  HandleRepresentation->SetUniformScale(1);
  HandleRepresentation->SetLabelVisibility(1);
  HandleRepresentation->GetProperty()->SetColor(1, 0, 1);
  HandleRepresentation->GetSelectedProperty()->SetColor(1, 1, 0);
  Sphere = vtkSmartPointer<vtkSphereSource>::New();
  Sphere->SetRadius(2.5);
  Sphere->SetThetaResolution(10);
  Sphere->SetPhiResolution(10);
  // Without this the output would still be an empty mesh when the handle takes it.
  Sphere->Update();
  HandleRepresentation->SetHandle(Sphere->GetOutput());
  SeedRepresentation = vtkSmartPointer<vtkSeedRepresentation>::New();
  SeedRepresentation->SetHandleRepresentation(HandleRepresentation);
  if (interactor)
    SetInteractor(interactor);
  SetRepresentation(SeedRepresentation);
  if (renderer) {
    // The widget and its representation each keep a renderer, so both are set to the same one.
    SetCurrentRenderer(renderer);
    SeedRepresentation->SetRenderer(renderer);
  }
  SetEnabled(0);
}

fvkSeedWidget3D::~fvkSeedWidget3D() {
  // Disabling happens here because the smart pointer members are released after this body, before
  // the base destructor runs.
  SetEnabled(0);
}

} // namespace TVX
