#pragma once

#include "fvkAxesCubeActor.h"
#include "fvkBoundingBox.h"

#include "vtkFlRenderWindowInteractor.h"

// Complete types: callers hand the members on as plain pointers.
#include <vtkRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

class vtkInteractorStyleTrackballCamera;
class vtkLegendScaleActor;
class vtkTransform;

namespace TVX {

// The common base of the two 3-D views: one renderer on a gradient
// background, a render window named after the view (the name tells the views
// apart), the view's FLTK widget with a trackball-camera style, a distance
// ruler (hidden until the user switches it on), the orientation marker and an
// outline box around the whole scene.
class fvkRenderingWindow {
public:
  // x and y are ignored; w and h size the view's widget.
  fvkRenderingWindow(int x, int y, int w, int h, const char* viewName);
  virtual ~fvkRenderingWindow();
  fvkRenderingWindow(const fvkRenderingWindow&) = delete;
  fvkRenderingWindow& operator=(const fvkRenderingWindow&) = delete;

  // Empties the first renderer of the render window, last prop first. The
  // distance ruler is the user's setting, not part of the scene: a shown
  // ruler stays.
  void RemoveAllViewProps();
  // Keeps the near clipping distance and pushes the far one past the scene's
  // depth by the margin.
  void ResetClippingRange(double margin);
  // A new camera with the old projection type, moved by the transform when
  // one is given, reset to the scene.
  void SetCameraView(vtkTransform* transform, double margin);
  void FitBoundingBoxToScene();

  vtkSmartPointer<vtkRenderer> Renderer;
  vtkSmartPointer<vtkRenderWindow> RenderWindow;
  // Also a widget of its FLTK group, out of which it takes itself when VTK's
  // last reference goes.
  vtkSmartPointer<vtkFlRenderWindowInteractor> Interactor;
  vtkSmartPointer<vtkInteractorStyleTrackballCamera> Style;
  vtkSmartPointer<vtkLegendScaleActor> Ruler;
  vtkNew<fvkAxesCubeActor> AxesMarker;
  fvkBoundingBox SceneBox;

private:
  void CreateRuler();
};

} // namespace TVX
