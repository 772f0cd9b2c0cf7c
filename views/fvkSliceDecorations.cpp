#include "fvkSliceDecorations.h"

#include "fvkCornerAnnotation.h"
#include "fvkUnitsScalarBarActor.h"

#include <vtkCornerAnnotation.h>
#include <vtkFreeTypeTools.h>
#include <vtkScalarsToColors.h>
#include <vtkTextProperty.h>

#include <FL/Enumerations.H>

namespace TVX {

namespace {

// A corner annotation finds its font size by measuring its text at every
// size from its last one up to the largest that fits the view, whenever the
// text or the view's size changes; VTK's font cache holds a face for each
// size (its key holds the size and the colours), 30 by default, so each such
// search reads the font afresh for every size it tries, in every view. With
// room for the sizes one search can try (up to 100), each is read once.
// Only a cache not yet used takes the setting.
void keep_a_face_for_every_font_size() {
  constexpr unsigned int faces = 160;
  vtkFreeTypeTools* tools = vtkFreeTypeTools::GetInstance();
  if (tools->GetMaximumNumberOfFaces() < faces)
    tools->SetMaximumNumberOfFaces(faces);
}

} // namespace

vtkSmartPointer<vtkCornerAnnotation> create_corner_annotation(const char* viewName) {
  keep_a_face_for_every_font_size();
  vtkSmartPointer<vtkCornerAnnotation> annotation = vtkSmartPointer<fvkCornerAnnotation>::New();
  annotation->SetLinearFontScaleFactor(2);
  annotation->SetNonlinearFontScaleFactor(1);
  annotation->SetMaximumFontSize(10);
  annotation->GetTextProperty()->SetColor(1, 1, 1);
  annotation->GetTextProperty()->BoldOn();
  annotation->SetText(2, viewName ? viewName : "");
  return annotation;
}

vtkSmartPointer<fvkUnitsScalarBarActor> create_gray_bar(double width, double height, double x,
                                                        double y, vtkScalarsToColors* lookupTable) {
  auto bar = vtkSmartPointer<fvkUnitsScalarBarActor>::New();
  if (lookupTable)
    bar->SetLookupTable(lookupTable);
  bar->SetTitle("Gbar");
  bar->SetOrientationToHorizontal();
  bar->GetPositionCoordinate()->SetCoordinateSystemToNormalizedViewport();
  bar->GetPositionCoordinate()->SetValue(x, y);
  bar->SetWidth(width);
  bar->SetHeight(height);
  bar->GetTitleTextProperty()->ItalicOff();
  bar->GetLabelTextProperty()->ItalicOff();
  // VTK's windows draw 72 dots an inch, where a point is a pixel: the
  // numbers are as large as the interface's text.
  bar->GetLabelTextProperty()->SetFontSize(FL_NORMAL_SIZE);
  return bar;
}

} // namespace TVX
