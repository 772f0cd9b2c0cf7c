#pragma once

#include <vtkSmartPointer.h>

class vtkCornerAnnotation;
class vtkScalarsToColors;

namespace TVX {

class fvkUnitsScalarBarActor;

// The slice view's corner text: white, bold, small, with the view name in
// the upper-left corner.
vtkSmartPointer<vtkCornerAnnotation> create_corner_annotation(const char* viewName);

// A horizontal grey-scale bar without labels at (x, y) of the viewport, of
// the given width and height as fractions of it, coloured by the table when
// one is given; its labels, once asked for, have the interface's font size.
vtkSmartPointer<fvkUnitsScalarBarActor> create_gray_bar(double width, double height, double x,
                                                        double y, vtkScalarsToColors* lookupTable);

} // namespace TVX
