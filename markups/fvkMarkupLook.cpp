/*
 * Sets the looks the markup kinds share, and holds helpers for widget priority, drawing and stored
 * colours. The style functions work on handles owned by the caller.
 */
#include "fvkMarkupLook.h"

#include <vtkAbstractWidget.h>
#include <vtkFollower.h>
#include <vtkInteractorObserver.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSphereSource.h>

namespace TVX {

void set_sphere_handle(vtkOrientedPolygonalHandleRepresentation3D& handle, vtkSphereSource& sphere,
                       double radius) {
  sphere.SetRadius(radius);
  sphere.SetThetaResolution(10);
  sphere.SetPhiResolution(10);
  // SetHandle takes the sphere's polygon data and not a pipeline connection, so the source must
  // have run before its output is handed over.
  sphere.Update();
  handle.SetHandle(sphere.GetOutput());
}

void style_measure_handle(vtkOrientedPolygonalHandleRepresentation3D& handle,
                          vtkSphereSource& sphere) {
  handle.SetLabelVisibility(0);
  handle.SetUniformScale(1);
  handle.GetProperty()->SetColor(0.924, 0.36, 0.348);
  handle.GetSelectedProperty()->SetColor(0.5, 0.5, 0);
  set_sphere_handle(handle, sphere, 1.5);
}

// Sets colours only; the seed's shape, scale and label visibility stay as the caller left them.
void style_fiducial_seed(vtkOrientedPolygonalHandleRepresentation3D& seed) {
  seed.GetProperty()->SetColor(1, 0.5, 0.5);
  seed.GetSelectedProperty()->SetColor(0.5, 0.5, 0);
  seed.GetLabelTextActor()->GetProperty()->SetColor(1, 0.4, 0.4);
}

// VTK calls observers of higher priority first, so the widget sees a click before the style does:
// a style at 0.5 gives 0.51.
float widget_priority_above_style(vtkRenderWindowInteractor* interactor) {
  vtkInteractorObserver* style = interactor ? interactor->GetInteractorStyle() : nullptr;
  return (style ? style->GetPriority() : 0.0f) + 0.01f;
}

void render_unless_held(vtkAbstractWidget& widget) {
  // A widget without an interactor has no view to draw and is skipped.
  vtkRenderWindowInteractor* interactor = widget.GetInteractor();
  if (interactor && interactor->GetEnableRender())
    widget.Render();
}

void read_color_and_opacity(vtkProperty& property, double color[3], double& opacity) {
  property.GetColor(color);
  opacity = property.GetOpacity();
}

// Counterpart of read_color_and_opacity: values read there and set here give the same look.
void set_color_and_opacity(vtkProperty& property, const double color[3], double opacity) {
  property.SetColor(color[0], color[1], color[2]);
  property.SetOpacity(opacity);
}

} // namespace TVX
