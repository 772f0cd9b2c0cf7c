/*
 * Adds a lettered cube to the axes and shows both through the marker widget inherited from the
 * base class. The base constructor has already given that widget the bare actor and a larger
 * viewport, and this constructor replaces both. Opposite faces share a letter colour, which is
 * that of the axis tip they lie along.
 */
#include "fvkAxesCubeActor.h"

#include <vtkAnnotatedCubeActor.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPropAssembly.h>
#include <vtkProperty.h>

namespace TVX {

vtkStandardNewMacro(fvkAxesCubeActor);

namespace {

void style_face_text(vtkProperty* face, double r, double g, double b) {
  face->SetColor(r, g, b);
  face->SetInterpolationToFlat();
}

} // namespace

fvkAxesCubeActor::fvkAxesCubeActor() {
  CubeActor->SetXPlusFaceText("R");
  CubeActor->SetXMinusFaceText("L");
  CubeActor->SetYPlusFaceText("A");
  CubeActor->SetYMinusFaceText("P");
  CubeActor->SetZPlusFaceText("S");
  CubeActor->SetZMinusFaceText("I");
  CubeActor->SetZFaceTextRotation(90);
  CubeActor->SetFaceTextScale(0.65);
  CubeActor->GetCubeProperty()->SetColor(0.5, 1, 1);

  vtkProperty* edges = CubeActor->GetTextEdgesProperty();
  edges->SetLineWidth(1);
  edges->SetDiffuse(0);
  edges->SetAmbient(1);
  edges->SetColor(0.18, 0.28, 0.23);

  style_face_text(CubeActor->GetXPlusFaceProperty(), 1, 0, 0);
  style_face_text(CubeActor->GetXMinusFaceProperty(), 1, 0, 0);
  style_face_text(CubeActor->GetYPlusFaceProperty(), 0, 1, 0);
  style_face_text(CubeActor->GetYMinusFaceProperty(), 0, 1, 0);
  style_face_text(CubeActor->GetZPlusFaceProperty(), 0, 0, 1);
  style_face_text(CubeActor->GetZMinusFaceProperty(), 0, 0, 1);

  // The widget keeps its own reference to the assembly, which therefore outlives this local
  // pointer. Clearing the widget's marker lets go of the assembly, and with it the assembly's hold
  // on this actor.
  vtkNew<vtkPropAssembly> marker;
  marker->AddPart(this);
  marker->AddPart(CubeActor);
  MarkerWidget->SetOrientationMarker(marker);
  MarkerWidget->SetOutlineColor(0.93, 0.57, 0.13);
  MarkerWidget->SetViewport(0, 0, 0.17, 0.17);
}

} // namespace TVX
