/*
 * Sets up one slice view that draws its image either through the image actor or, in oblique mode,
 * through the reslice cursor widget. The constructor builds the cursor and its representation,
 * hands them to the widget and then runs InstallPipeline, which picks the drawing path from
 * ResliceMode and has UpdateOrientation place the camera. Flips go both to the cursor and to the
 * camera, so that a later placement can restore them. A style given to SetInteractorStyle reaches
 * this viewer's window and level through a callback.
 */
#include "fvkResliceImageViewer.h"

#include "SliceViewCameras.h"
#include "SliceViewMirror.h"
#include "fvkResliceCursor.h"
#include "fvkResliceCursorLineRepresentation.h"
#include "fvkWindowLevelCallback.h"

#include <vtkCamera.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapToWindowLevelColors.h>
#include <vtkInteractorStyleImage.h>
#include <vtkObjectFactory.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkResliceCursorActor.h>
#include <vtkResliceCursorPolyDataAlgorithm.h>
#include <vtkResliceCursorWidget.h>
#include <vtkTextProperty.h>

namespace TVX {

vtkStandardNewMacro(fvkResliceImageViewer);

fvkResliceImageViewer::fvkResliceImageViewer() {
  vtkResliceCursor* cursor = fvkResliceCursor::New();
  cursor->SetThickMode(0);
  cursor->SetThickness(10, 10, 10);
  cursor->SetHole(0);

  fvkResliceCursorLineRepresentation* representation = fvkResliceCursorLineRepresentation::New();
  vtkResliceCursorActor* cursorActor = representation->GetResliceCursorActor();
  cursorActor->GetCursorAlgorithm()->SetResliceCursor(cursor);
  cursorActor->GetCursorAlgorithm()->SetReslicePlaneNormal(SliceOrientation);
  cursorActor->GetCenterlineProperty(0)->SetEdgeColor(0, 1, 0);
  cursorActor->GetCenterlineProperty(1)->SetEdgeColor(0, 0, 1);
  cursorActor->GetCenterlineProperty(2)->SetEdgeColor(1, 0, 0);
  cursorActor->PickableOn();

  vtkTextProperty* text = representation->GetTextProperty();
  text->SetFontSize(10);
  text->SetFontFamilyToArial();
  text->SetJustificationToLeft();
  text->BoldOn();
  text->ItalicOff();
  text->ShadowOff();
  representation->DisplayTextOn();
  // The representation's window/level text stays, but is never visible.
  text->SetOpacity(0);

  ResliceCursorWidget->SetRepresentation(representation);
  // The widget and the cursor algorithm hold their own references by now, so these calls only give
  // up the ones from New.
  representation->Delete();
  cursor->Delete();

  SliceScrollOnMouseWheel = 0;
  // The colour maps are opaque, but as four-component colours the slice
  // would count as translucent: every frame would then go through the
  // order-independent translucency passes, most of a frame's cost under
  // software OpenGL.
  ImageActor->ForceOpaqueOn();
  // A base class constructor cannot reach this override, so it is run here, once the widget has
  // its representation.
  InstallPipeline();
}

fvkResliceImageViewer::~fvkResliceImageViewer() = default;

// Gives null if the widget holds another type of representation.
fvkResliceCursorLineRepresentation* fvkResliceImageViewer::GetCursorRepresentation() {
  return fvkResliceCursorLineRepresentation::SafeDownCast(ResliceCursorWidget->GetRepresentation());
}

void fvkResliceImageViewer::InstallPipeline() {
  Superclass::InstallPipeline();
  if (Interactor)
    ResliceCursorWidget->SetInteractor(Interactor);
  if (Renderer) {
    ResliceCursorWidget->SetDefaultRenderer(Renderer);
    if (Renderer->IsActiveCameraCreated())
      Renderer->GetActiveCamera()->ParallelProjectionOn();
  }
  // Oblique slices are drawn by the cursor widget, axis-aligned ones by the
  // image actor.
  const bool oblique = ResliceMode == RESLICE_OBLIQUE;
  ResliceCursorWidget->SetEnabled(oblique ? 1 : 0);
  ImageActor->SetVisibility(oblique ? 0 : 1);
  UpdateOrientation();
  if (oblique) {
    double bounds[6] = {0, 1, 0, 1, 0, 1};
    double spacing[3] = {1, 1, 1};
    if (vtkImageData* image = GetResliceCursor() ? GetResliceCursor()->GetImage() : nullptr) {
      image->GetBounds(bounds);
      image->GetSpacing(spacing);
    }
    // The range is the image's extent along the slice axis, widened by 100 mean spacings at each
    // end: with spacing 1, 1, 4 the mean is 2, so bounds of 0 to 150 are passed as -200 to 350.
    // Without an image the unit defaults give -100 to 101.
    const double meanSpacing = (spacing[0] + spacing[1] + spacing[2]) / 3.0;
    if (Renderer) {
      Renderer->GetActiveCamera()->SetClippingRange(
          bounds[2 * SliceOrientation] - 100 * meanSpacing,
          bounds[2 * SliceOrientation + 1] + 100 * meanSpacing);
    }
  }
  if (WindowLevel)
    WindowLevel->SetLookupTable(GetLookupTable());
}

void fvkResliceImageViewer::UpdateOrientation() {
  vtkCamera* camera = Renderer ? Renderer->GetActiveCamera() : nullptr;
  const SliceViewCamera* view = slice_view_camera(SliceOrientation);
  if (!camera || !view)
    return;
  // With the focal point at the origin, Toward acts as the direction from the focal point to the
  // camera; a later ResetCamera changes the distance but keeps that direction.
  camera->SetFocalPoint(0, 0, 0);
  camera->SetPosition(view->Toward);
  camera->SetViewUp(view->ViewUp);
  // The placement above overwrote any earlier flip, so the stored mirrors are applied again on top
  // of it.
  if (auto* cursor = fvkResliceCursor::SafeDownCast(GetResliceCursor()))
    apply_slice_view_mirrors(camera, cursor->IsMirroredLeftRight(SliceOrientation),
                             cursor->IsMirroredUpDown(SliceOrientation));
}

void fvkResliceImageViewer::FlipHorizontally() { Flip(false); }

void fvkResliceImageViewer::FlipVertically() { Flip(true); }

void fvkResliceImageViewer::Flip(bool upside_down) {
  auto* cursor = fvkResliceCursor::SafeDownCast(GetResliceCursor());
  // Both are needed: mirroring only the camera would lose the flip at the next UpdateOrientation.
  if (!cursor || !Renderer)
    return;
  // The cursor keeps the mirror for the oblique view, whose camera VTK
  // places from the plane; this camera follows at once in either mode.
  cursor->FlipView(SliceOrientation, upside_down);
  mirror_camera(Renderer->GetActiveCamera(), upside_down);
  Renderer->ResetCameraClippingRange();
}

void fvkResliceImageViewer::SetInteractorStyle(vtkInteractorStyleImage* style) {
  if (InteractorStyle) {
    InteractorStyle->SetEnabled(0);
    InteractorStyle->Delete();
  }
  InteractorStyle = style;
  if (!style)
    return;
  // This reference is the one the Delete above releases when the style is replaced.
  style->Register(this);
  fvkWindowLevelCallback* callback = fvkWindowLevelCallback::New();
  callback->Viewer = this;
  style->AddObserver(vtkCommand::WindowLevelEvent, callback, 0);
  style->AddObserver(vtkCommand::StartWindowLevelEvent, callback, 0);
  style->AddObserver(vtkCommand::ResetWindowLevelEvent, callback, 0);
  // The style's observers keep the callback alive from here on.
  callback->Delete();
  if (Interactor)
    Interactor->SetInteractorStyle(style);
}

} // namespace TVX
