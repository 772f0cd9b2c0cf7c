/*
 * Sets up VTK's axes actor as a marker with cylinder shafts and cone tips, and creates the widget
 * that shows it in the lower left corner, a quarter of the view wide and high. The constructor
 * ties actor and widget to each other, and DetachMarkerWidget undoes that tie. The widget stays
 * disabled here because it needs an interactor first.
 */
#include "fvkAxesActor.h"

#include <vtkActor.h>
#include <vtkBoundingBox.h>
#include <vtkCaptionActor2D.h>
#include <vtkObjectFactory.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkProperty.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

namespace TVX {

vtkStandardNewMacro(fvkAxesActor);

namespace {

void style_caption(vtkCaptionActor2D* caption) {
  caption->GetTextActor()->GetTextProperty()->SetFontSize(24);
  vtkTextProperty* text = caption->GetCaptionTextProperty();
  text->ItalicOff();
  text->ShadowOff();
  text->SetFontFamilyAsString("Arial");
  text->BoldOn();
  text->SetColor(1, 1, 1);
}

// With no diffuse part and full ambient, a tip shows its plain colour from whatever side the light
// comes.
void style_tip(vtkProperty* tip, double r, double g, double b) {
  tip->SetRepresentationToSurface();
  tip->SetDiffuse(0);
  tip->SetAmbient(1);
  tip->SetColor(r, g, b);
}

} // namespace

fvkAxesActor::fvkAxesActor() {
  SetTotalLength(0.95, 0.95, 0.95);
  SetNormalizedShaftLength(0.95, 0.95, 0.95);
  SetNormalizedTipLength(0.3, 0.3, 0.3);
  SetShaftTypeToCylinder();
  SetTipTypeToCone();
  AxisLabelsOn();
  SetXAxisLabelText("X");
  SetYAxisLabelText("Y");
  SetZAxisLabelText("Z");
  style_caption(GetXAxisCaptionActor2D());
  style_caption(GetYAxisCaptionActor2D());
  style_caption(GetZAxisCaptionActor2D());
  style_tip(GetXAxisTipProperty(), 1, 0, 0);
  style_tip(GetYAxisTipProperty(), 0, 1, 0);
  style_tip(GetZAxisTipProperty(), 0, 0, 1);

  MarkerWidget = vtkSmartPointer<vtkOrientationMarkerWidget>::New();
  MarkerWidget->SetOrientationMarker(this);
  MarkerWidget->SetViewport(0, 0, 0.25, 0.25);
}

void fvkAxesActor::DetachMarkerWidget() {
  // Taking the interactor away disables the widget first.
  MarkerWidget->SetInteractor(nullptr);
  MarkerWidget->SetOrientationMarker(nullptr);
}

// UpdateProps comes first because the parts take their size and place from it. The result lies in
// the inherited Bounds array, so the next call overwrites what an earlier returned pointer shows.
double* fvkAxesActor::GetBounds() {
  UpdateProps();
  vtkBoundingBox box;
  for (vtkActor* part : {XAxisShaft, YAxisShaft, ZAxisShaft, XAxisTip, YAxisTip, ZAxisTip})
    box.AddBounds(part->GetBounds());
  box.GetBounds(Bounds);
  return Bounds;
}

} // namespace TVX
