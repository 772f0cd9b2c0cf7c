/*
 * Sets up a box widget whose planes can clip a volume. Both constructors end in ApplySettings,
 * which places and styles the box, so the prop has to be set before it runs.
 */
#include "fvkBoxWidget.h"

#include <vtkObjectFactory.h>
#include <vtkProp3D.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>

namespace TVX {

vtkStandardNewMacro(fvkBoxWidget);

namespace {

void style_outline(vtkProperty* outline, double r, double g, double b) {
  outline->SetRepresentationToWireframe();
  outline->SetAmbient(1);
  outline->SetAmbientColor(r, g, b);
  outline->SetOpacity(0.05);
  outline->SetLineWidth(1);
}

} // namespace

fvkBoxWidget::fvkBoxWidget() {
  ApplySettings();
}

fvkBoxWidget::fvkBoxWidget(vtkRenderWindowInteractor* interactor, vtkProp3D* prop) {
  SetInteractor(interactor);
  SetProp3D(prop);
  ApplySettings();
}

void fvkBoxWidget::ApplySettings() {
  // The factor is applied while placing, so it must come before PlaceWidget; 1 makes the box match
  // the bounds exactly.
  SetPlaceFactor(1);
  PlaceWidget();
  // Turns the plane normals inward, so that clipping by these planes keeps what is inside the box.
  InsideOutOn();
  OutlineFaceWiresOff();
  OutlineCursorWiresOff();
  style_outline(GetOutlineProperty(), 1, 1, 1);
  style_outline(GetSelectedOutlineProperty(), 1, 0, 0);
  GetHandleProperty()->SetColor(0, 1, 0);
  GetHandleProperty()->SetRepresentationToSurface();
  SetHandleSize(0.002);
  // Left disabled, as built: the caller enables it once it has an interactor.
}

} // namespace TVX
