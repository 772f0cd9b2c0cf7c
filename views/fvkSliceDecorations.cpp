#include "fvkSliceDecorations.h"

#include <vtkCornerAnnotation.h>
#include <vtkScalarBarActor.h>
#include <vtkScalarsToColors.h>
#include <vtkTextProperty.h>

namespace TVX {

vtkSmartPointer<vtkCornerAnnotation> create_corner_annotation(const char* viewName) {
  auto annotation = vtkSmartPointer<vtkCornerAnnotation>::New();
  annotation->SetLinearFontScaleFactor(2);
  annotation->SetNonlinearFontScaleFactor(1);
  annotation->SetMaximumFontSize(10);
  annotation->GetTextProperty()->SetColor(1, 1, 1);
  annotation->GetTextProperty()->BoldOn();
  annotation->SetText(2, viewName ? viewName : "");
  return annotation;
}

vtkSmartPointer<vtkScalarBarActor> create_gray_bar(double width, double height, double x,
                                                   double y, vtkScalarsToColors* lookupTable) {
  auto bar = vtkSmartPointer<vtkScalarBarActor>::New();
  if (lookupTable)
    bar->SetLookupTable(lookupTable);
  bar->SetTitle("Gbar");
  bar->SetOrientationToHorizontal();
  bar->GetPositionCoordinate()->SetCoordinateSystemToNormalizedViewport();
  bar->GetPositionCoordinate()->SetValue(x, y);
  bar->SetWidth(width);
  bar->SetHeight(height);
  bar->SetNumberOfLabels(0);
  bar->SetLabelFormat("%6.0f");
  bar->GetTitleTextProperty()->ItalicOff();
  bar->GetLabelTextProperty()->ItalicOff();
  return bar;
}

} // namespace TVX
