/*
 * Builds the rendering chain of a 3-D view, renderer to render window to FLTK interactor, and
 * manages its camera, clipping depth, ruler and teardown. Camera changes share one order: measure
 * the visible props, reset the camera, then widen the clipping range, because a reset replaces
 * that range. The constructor does the same for a scene that is still empty, so the view has a
 * usable camera before the first prop arrives.
 */
#include "fvkRenderingWindow.h"

#include "vtkFlRenderWindowInteractor.h"

#include <vtkAxisActor2D.h>
#include <vtkCamera.h>
#include <vtkCullerCollection.h>
#include <vtkFrustumCoverageCuller.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkLegendScaleActor.h>
#include <vtkNew.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkTextProperty.h>
#include <vtkTransform.h>

#include <cmath>

namespace TVX {

namespace {

void style_ruler_axis(vtkAxisActor2D* axis) {
  vtkTextProperty* labels = axis->GetLabelTextProperty();
  labels->BoldOn();
  labels->ItalicOff();
  labels->ShadowOff();
  labels->SetFontSize(80);
  labels->SetFontFamilyAsString("Arial");
  axis->SetNumberOfLabels(5);
  axis->SetNumberOfMinorTicks(4);
  axis->SetTickVisibility(1);
  axis->SetFontFactor(1.05);
  axis->SetRulerMode(0);
  // Without adjustment the five labels divide the exact range evenly: 0 to 37 gives 0, 9.25, 18.5,
  // 27.75 and 37, not rounded values.
  axis->SetAdjustLabels(0);
  axis->PickableOff();
  axis->DragableOff();
}

} // namespace

fvkRenderingWindow::fvkRenderingWindow(int x, int y, int w, int h, const char* viewName)
    : SceneBox(1, 0, 1) {
  Renderer = vtkSmartPointer<vtkRenderer>::New();
  Renderer->SetBackground(0, 0, 0);
  Renderer->SetBackground2(74 / 255.0, 84 / 255.0, 89 / 255.0);
  Renderer->GradientBackgroundOn();

  // This switch is global: it silences VTK's warning and error output in the whole program, not
  // just for this view.
  vtkObject::GlobalWarningDisplayOff();

  // A generic window renders into the widget's own context, so a view that
  // is not on screen never makes VTK open a window of its own.
  RenderWindow = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
  RenderWindow->SetWindowName(viewName);
  RenderWindow->AddRenderer(Renderer);

  // The new object already carries one reference; TakeReference adopts it, where a plain
  // assignment would add a second and leak the widget.
  Interactor.TakeReference(new vtkFlRenderWindowInteractor(x, y, w, h, viewName));
  Interactor->SetNumberOfFlyFrames(10);
  Interactor->SetRenderWindow(RenderWindow);
  RenderWindow->SetSize(Interactor->w(), Interactor->h());

  // The renderer has no props yet, so the camera is framed on fixed bounds instead of measured
  // ones.
  Renderer->ResetCamera(empty_scene_bounds);
  if (auto* culler = vtkFrustumCoverageCuller::SafeDownCast(
          Renderer->GetCullers()->GetItemAsObject(Renderer->GetCullers()->GetNumberOfItems() - 1)))
    culler->SetSortingStyle(VTK_CULLER_SORT_BACK_TO_FRONT);

  Style = vtkSmartPointer<vtkInteractorStyleTrackballCamera>::New();
  Style->SetDefaultRenderer(Renderer);
  Interactor->SetInteractorStyle(Style);
  Interactor->SetDesiredUpdateRate(1);
  // Rates are frames per second: 0.0001 allows a still frame 10,000 seconds, so it need not be
  // coarsened for speed.
  Interactor->SetStillUpdateRate(0.0001);

  ResetClippingRange(10000);
  CreateRuler();
}

void fvkRenderingWindow::CreateRuler() {
  Ruler = vtkSmartPointer<vtkLegendScaleActor>::New();
  Ruler->SetTopAxisVisibility(1);
  Ruler->SetBottomAxisVisibility(0);
  Ruler->SetLeftAxisVisibility(1);
  Ruler->SetRightAxisVisibility(0);
  Ruler->SetLeftBorderOffset(65);
  Ruler->SetTopBorderOffset(35);
  Ruler->SetLegendVisibility(0);
  Ruler->SetLabelModeToDistance();
  Ruler->SetVisibility(0);
  // The right and bottom axes are switched off, so these two are the ones that need styling.
  style_ruler_axis(Ruler->GetLeftAxis());
  style_ruler_axis(Ruler->GetTopAxis());
}

fvkRenderingWindow::~fvkRenderingWindow() {
  // The marker widget observes the interactor, which goes first; detached,
  // the marker goes with this view. The rendering objects go in this order
  // before the marker and the scene box.
  AxesMarker->DetachMarkerWidget();
  // Left to the language, members would go in reverse order of declaration, the scene box and
  // marker first.
  Ruler = nullptr;
  Style = nullptr;
  Interactor = nullptr;
  RenderWindow = nullptr;
  Renderer = nullptr;
}

void fvkRenderingWindow::RemoveAllViewProps() {
  vtkRenderer* renderer = RenderWindow->GetRenderers()->GetFirstRenderer();
  if (!renderer)
    return;
  const bool keep_ruler = Ruler && renderer->HasViewProp(Ruler);
  // The last prop is fetched anew after each removal, so no iterator is left on a changed list.
  // The ruler goes too, but the Ruler member keeps it alive until it is added back.
  while (vtkProp* last = renderer->GetViewProps()->GetLastProp())
    renderer->RemoveViewProp(last);
  if (keep_ruler)
    renderer->AddViewProp(Ruler);
}

void fvkRenderingWindow::ResetClippingRange(double margin) {
  double bounds[6];
  Renderer->ComputeVisiblePropBounds(bounds);
  vtkCamera* camera = Renderer->GetActiveCamera();
  const double near_distance = camera->GetClippingRange()[0];
  // The depth is the sum of the z limits' magnitudes. With z from -150 to 250, near 0.1 and margin
  // 1000, far becomes 1400.1. With nothing visible VTK gives the limits 1 and -1, which adds 2.
  camera->SetClippingRange(near_distance,
                           near_distance + std::fabs(bounds[4]) + std::fabs(bounds[5]) + margin);
}

void fvkRenderingWindow::SetCameraView(vtkTransform* transform, double margin) {
  double bounds[6];
  Renderer->ComputeVisiblePropBounds(bounds);
  vtkNew<vtkCamera> camera;
  camera->SetParallelProjection(Renderer->GetActiveCamera()->GetParallelProjection());
  // The transform acts on a fresh camera, at (0, 0, 1) looking at the origin with y up, so
  // repeated calls do not add up. ResetCamera then keeps the direction and changes the distance
  // and focal point.
  if (transform)
    camera->ApplyTransform(transform);
  Renderer->SetActiveCamera(camera);
  Renderer->ResetCamera(bounds);
  ResetClippingRange(margin);
  SceneBox.SetLabelsCamera(camera);
}

void fvkRenderingWindow::FitBoundingBoxToScene() {
  double bounds[6];
  Renderer->ComputeVisiblePropBounds(bounds);
  SceneBox.Update(bounds);
}

} // namespace TVX
