#include "fvkPolyWindow.h"

#include "fvkSurface.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkFollower.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>

namespace TVX {

fvkPolyWindow::fvkPolyWindow() : fvkRenderingWindow(0, 0, 1, 1, "PolyWin") {
  Interactor->SetDesiredUpdateRate(40);

  AxesMarker.MarkerWidget->SetInteractor(Interactor);
  AxesMarker.MarkerWidget->SetEnabled(1);
  AxesMarker.MarkerWidget->InteractiveOff();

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
  Surfaces.ReleaseAll();
}

void fvkPolyWindow::UpdateLabelCameras() {
  vtkCamera* camera = Renderer->GetActiveCamera();
  SceneBox.SetLabelsCamera(camera);
  for (fvkSurface* surface : Surfaces) {
    surface->BoundingBox.SetLabelsCamera(camera);
    surface->CornerBoundingBox.SetLabelsCamera(camera);
  }
}

} // namespace TVX
