/*
 * Sets up the surface view's scene and adds meshes to it. Construction puts the hidden scene box
 * and its labels into the renderer; a mesh added later goes through normals, renderer and box
 * fitting before the camera is reset around it. Labels turn toward the camera they were last
 * given, so they have to be pointed again when the renderer gets another one.
 */
#include "fvkPolyWindow.h"

#include "fvkSurface.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkActor.h>
#include <vtkLODActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkCamera.h>
#include <vtkFollower.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>

namespace TVX {

fvkPolyWindow::fvkPolyWindow() : fvkRenderingWindow(0, 0, 1, 1, "PolyWin") {
  Interactor->SetDesiredUpdateRate(40);

  AxesMarker->MarkerWidget->SetInteractor(Interactor);
  AxesMarker->MarkerWidget->SetEnabled(1);
  AxesMarker->MarkerWidget->InteractiveOff();

  Renderer->AddActor(SceneBox.Actor);
  SceneBox.Actor->VisibilityOff();
  for (vtkFollower* label : SceneBox.FaceLabels.Followers) {
    label->SetCamera(Renderer->GetActiveCamera());
    Renderer->AddActor(label);
    label->VisibilityOff();
  }

  for (vtkSmartPointer<vtkPlane>& plane : ClipPlanes)
    plane = vtkSmartPointer<vtkPlane>::New();
}

fvkPolyWindow::~fvkPolyWindow() {
  // Emptied here, while the base class's renderer and interactor still exist; the base destructor
  // releases them after this body.
  Surfaces.clear();
}

void fvkPolyWindow::UpdateLabelCameras() {
  vtkCamera* camera = Renderer->GetActiveCamera();
  SceneBox.SetLabelsCamera(camera);
  for (fvkSurface* surface : Surfaces) {
    surface->BoundingBox.SetLabelsCamera(camera);
    surface->CornerBoundingBox.SetLabelsCamera(camera);
  }
}

void fvkPolyWindow::AddSurfaceToScene(fvkSurface* surface) {
  if (!surface || !surface->PolyData)
    return;
  surface->Normals->SetInputData(surface->PolyData);
  surface->Normals->SetFeatureAngle(80);
  surface->Normals->Update();
  Renderer->AddActor(surface->LodActor);
  double bounds[6];
  surface->PolyData->GetBounds(bounds);
  surface->BoundingBox.Update(bounds);
  surface->CornerBoundingBox.Update(surface->PolyData, bounds);
  Renderer->ResetCamera();
  // Has to follow ResetCamera, which computes a clipping range of its own and would overwrite this
  // one.
  ResetClippingRange(1000);
  Interactor->redraw();
}

} // namespace TVX
