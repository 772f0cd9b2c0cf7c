/*
 * Sets up the parts a slice view adds to its base image window and puts them back to an empty
 * state. The constructor hangs the rotation widget, the seed widgets, the note and the sample
 * chooser on the Viewer that the base has already built. The grey bar and corner text come from
 * outside, so Reset tests them for null and uses the other parts directly. Markers are raw
 * pointers owned here: Reset detaches their actors from a renderer, if given one, before
 * ClearMarkers deletes them.
 */
#include "fvkSliceWindow.h"

#include "fvkAffineWidget.h"
#include "MotionFrameSamples.h"
#include "SliceViewSamples.h"
#include "fvkMarkerLabel.h"
#include "fvkResliceCursorLineRepresentation.h"
#include "fvkResliceImageViewer.h"
#include "fvkSeedWidget.h"
#include "fvkSeedWidget3D.h"
#include "fvkSliceMarker.h"
#include "fvkUnitsScalarBarActor.h"
#include "vtkAffineRotationRepresentation2D.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCornerAnnotation.h>
#include <vtkFollower.h>
#include <vtkNew.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkResliceCursorWidget.h>
#include <vtkSeedRepresentation.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

namespace TVX {

fvkSliceWindow::fvkSliceWindow(int x, int y, int w, int h, const char* viewName)
    : fvkImageWindow(x, y, w, h, viewName) {
  CreateAffineWidget();
  SeedWidget.TakeReference(new fvkSeedWidget(Viewer));
  SeedWidget3D.TakeReference(new fvkSeedWidget3D(Viewer->GetInteractor(), Viewer->GetRenderer()));
  CreateEmptyPlaneNote();
  ChooseSamplesBeforeEachFrame();
}

void fvkSliceWindow::ChooseSamplesBeforeEachFrame() {
  Samples = std::make_unique<MotionFrameSamples>(Viewer->GetInteractor(), &shows_slanted_edges);
}

void fvkSliceWindow::CreateEmptyPlaneNote() {
  EmptyPlaneNote = vtkSmartPointer<vtkTextActor>::New();
  vtkTextProperty* text = EmptyPlaneNote->GetTextProperty();
  text->SetFontSize(14);
  text->SetColor(0.85, 0.85, 0.85);
  text->SetJustificationToCentered();
  text->SetVerticalJustificationToCentered();
  // Normalized coordinates with centred justification keep the note in the middle at any size: in
  // a 400 by 300 view, (0.5, 0.5) is pixel (200, 150).
  EmptyPlaneNote->GetPositionCoordinate()->SetCoordinateSystemToNormalizedViewport();
  EmptyPlaneNote->SetPosition(0.5, 0.5);
  EmptyPlaneNote->VisibilityOff();
  EmptyPlaneNote->PickableOff();
  Viewer->GetRenderer()->AddViewProp(EmptyPlaneNote);
}

// The note and the cursor exclude each other, and an empty text brings the cursor and its events
// back, which Reset relies on.
void fvkSliceWindow::SetEmptyPlaneNote(const std::string& text) {
  EmptyPlaneNote->SetInput(text.c_str());
  EmptyPlaneNote->SetVisibility(!text.empty());
  // In oblique mode the cursor would cut the image edge-on there, a line
  // under the note, and a drag there would move the image's own plane off
  // it.
  Viewer->GetCursorRepresentation()->SetVisibility(text.empty());
  Viewer->GetResliceCursorWidget()->SetProcessEvents(text.empty());
}

bool fvkSliceWindow::ShowsEmptyPlaneNote() const {
  return EmptyPlaneNote->GetVisibility() != 0;
}

void fvkSliceWindow::CreateAffineWidget() {
  vtkNew<vtkAffineRotationRepresentation2D> representation;
  representation->DisplayTextOn();
  representation->GetProperty()->SetColor(0.2, 0.8, 0);
  representation->GetProperty()->SetPointSize(5);
  representation->GetProperty()->SetLineWidth(5);
  representation->GetProperty()->SetOpacity(1);
  representation->GetSelectedProperty()->SetOpacity(1);

  AffineWidget = vtkSmartPointer<fvkAffineWidget>::New();
  AffineWidget->SetRepresentation(representation);
  // Just above the cursor widget, so a press on the rotation circle never
  // reaches the cursor.
  vtkResliceCursorWidget* cursorWidget = Viewer->GetResliceCursorWidget();
  AffineWidget->SetInteractor(cursorWidget->GetInteractor());
  // VTK calls observers of higher priority first, and adding to the cursor widget's own value
  // keeps the order whatever that value is.
  AffineWidget->SetPriority(cursorWidget->GetPriority() + 0.0001f);
}

fvkSliceWindow::~fvkSliceWindow() {
  Reset(nullptr);
  ClearMarkers();
}

void fvkSliceWindow::Reset(vtkRenderer* renderer) {
  if (GreyBar) {
    GreyBar->SetLookupTable(nullptr);
    GreyBar->SetUnits(ValueUnits());
    GreyBar->SetMaximumNumberOfLabels(0);
  }
  // Index 2 is the upper-left corner in vtkCornerAnnotation.
  if (CornerAnnotation)
    CornerAnnotation->SetText(2, Interactor->label() ? Interactor->label() : "");
  SetEmptyPlaneNote("");
  AffineWidget->SetEnabled(0);
  vtkSeedRepresentation* seeds = SeedWidget->SeedRepresentation;
  // Counts down so that a deletion never shifts a seed still to be visited: three seeds go as 2,
  // 1, 0.
  for (int i = seeds->GetNumberOfSeeds() - 1; i >= 0; --i)
    SeedWidget->DeleteSeed(i);
  SeedWidget->SetEnabled(0);
  // Must come before ClearMarkers, since the actors are reached through the markers it deletes.
  if (renderer) {
    for (fvkSliceMarker* marker : Markers) {
      if (marker->Actor)
        renderer->RemoveActor(marker->Actor);
      if (marker->Label) {
        renderer->RemoveActor(marker->Label->Follower);
        marker->Label->Follower->SetCamera(nullptr);
      }
    }
  }
  ClearMarkers();
}

void fvkSliceWindow::ClearMarkers() {
  for (fvkSliceMarker* marker : Markers)
    delete marker;
  // Drops the dangling pointers, so a second call, as in the destructor, finds nothing to delete.
  Markers.clear();
}

} // namespace TVX
