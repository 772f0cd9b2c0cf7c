/*
 * Each of the three render entry points compares the cube's present layout inputs with those noted
 * after the last layout. On a match the call goes straight to the inner assembly; otherwise the
 * superclass runs, laying out the texts as part of its work, and the inputs are noted afterwards.
 * The three share one record, so the first to run after a change spares the others the layout
 * until something changes again.
 */
#include "fvkAnnotatedCubeActor.h"

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkObjectFactory.h>
#include <vtkProperty.h>

namespace TVX {

vtkStandardNewMacro(fvkAnnotatedCubeActor);

namespace {

// VTK's cube keeps a null text as no text.
std::string annotated_cube_text(const char* text) {
  return text ? text : "";
}

} // namespace

bool fvkAnnotatedCubeActor::Layout::operator==(const Layout& other) const {
  return Texts == other.Texts && TextScale == other.TextScale && TextRotations == other.TextRotations &&
         CubeRepresentation == other.CubeRepresentation;
}

fvkAnnotatedCubeActor::Layout fvkAnnotatedCubeActor::CurrentLayoutInputs() {
  Layout layout;
  layout.Texts = {annotated_cube_text(XPlusFaceText),  annotated_cube_text(XMinusFaceText),
                  annotated_cube_text(YPlusFaceText),  annotated_cube_text(YMinusFaceText),
                  annotated_cube_text(ZPlusFaceText),  annotated_cube_text(ZMinusFaceText)};
  layout.TextScale = FaceTextScale;
  layout.TextRotations = {XFaceTextRotation, YFaceTextRotation, ZFaceTextRotation};
  layout.CubeRepresentation = CubeActor->GetProperty()->GetRepresentation();
  return layout;
}

bool fvkAnnotatedCubeActor::LayoutIsCurrent() {
  // LaidOut guards the first call, when LastLayout still holds its defaults and no layout has been
  // done.
  return LaidOut && LastLayout == CurrentLayoutInputs();
}

// Has to follow the superclass call: noted earlier, the inputs would pass for laid out while the
// assembly still held the old texts.
void fvkAnnotatedCubeActor::NoteLayoutDone() {
  LastLayout = CurrentLayoutInputs();
  LaidOut = true;
}

int fvkAnnotatedCubeActor::RenderOpaqueGeometry(vtkViewport* viewport) {
  if (LayoutIsCurrent())
    return GetAssembly()->RenderOpaqueGeometry(viewport);
  const int rendered = Superclass::RenderOpaqueGeometry(viewport);
  NoteLayoutDone();
  return rendered;
}

int fvkAnnotatedCubeActor::RenderTranslucentPolygonalGeometry(vtkViewport* viewport) {
  if (LayoutIsCurrent())
    return GetAssembly()->RenderTranslucentPolygonalGeometry(viewport);
  const int rendered = Superclass::RenderTranslucentPolygonalGeometry(viewport);
  NoteLayoutDone();
  return rendered;
}

vtkTypeBool fvkAnnotatedCubeActor::HasTranslucentPolygonalGeometry() {
  if (LayoutIsCurrent())
    return GetAssembly()->HasTranslucentPolygonalGeometry();
  const vtkTypeBool translucent = Superclass::HasTranslucentPolygonalGeometry();
  NoteLayoutDone();
  return translucent;
}

} // namespace TVX
