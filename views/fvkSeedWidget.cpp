/*
 * Builds a seed widget with magenta handles that turn yellow when selected, and leaves it
 * disabled. The handle is prepared first, then given to the seed representation, which in turn
 * goes to the widget.
 */
#include "fvkSeedWidget.h"

#include "fvkResliceImageViewer.h"

#include <vtkPointHandleRepresentation2D.h>
#include <vtkProperty2D.h>
#include <vtkResliceCursorWidget.h>
#include <vtkSeedRepresentation.h>
#include <vtkSphereSource.h>

namespace TVX {

fvkSeedWidget::fvkSeedWidget(fvkResliceImageViewer* viewer) {
  InitializeObjectBase();
  HandleRepresentation = vtkSmartPointer<vtkPointHandleRepresentation2D>::New();
  HandleRepresentation->GetProperty()->SetColor(1, 0, 1);
  HandleRepresentation->GetSelectedProperty()->SetColor(1, 1, 0);
  Sphere = vtkSmartPointer<vtkSphereSource>::New();
  Sphere->SetRadius(2.5);
  // The handle takes the finished mesh, not a pipeline connection, so the source must run first.
  Sphere->Update();
  HandleRepresentation->SetCursorShape(Sphere->GetOutput());
  SeedRepresentation = vtkSmartPointer<vtkSeedRepresentation>::New();
  SeedRepresentation->SetHandleRepresentation(HandleRepresentation);
  if (viewer) {
    vtkResliceCursorWidget* cursorWidget = viewer->GetResliceCursorWidget();
    SetInteractor(cursorWidget->GetInteractor());
    // A cursor widget at 0.5 puts this one at 0.51, ahead of it for shared events.
    SetPriority(cursorWidget->GetPriority() + 0.01f);
  }
  SetRepresentation(SeedRepresentation);
  SetEnabled(0);
}

fvkSeedWidget::~fvkSeedWidget() {
  SetEnabled(0);
}

} // namespace TVX
