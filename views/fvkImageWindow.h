#pragma once

// Complete types: callers hand the members on as plain pointers.
#include "fvkResliceImageViewer.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkSmartPointer.h>

namespace TVX {

// An image view: a reslice image viewer shown through the program's
// FLTK-hosted interactor, named after the view so the observers can tell the
// views apart. Until an image is shown it displays a black 4 x 4 placeholder.
class fvkImageWindow {
public:
  // x and y are ignored: layouts place the widget.
  fvkImageWindow(int x, int y, int w, int h, const char* label);
  virtual ~fvkImageWindow();
  fvkImageWindow(const fvkImageWindow&) = delete;
  fvkImageWindow& operator=(const fvkImageWindow&) = delete;

  vtkSmartPointer<fvkResliceImageViewer> Viewer;
  // Also a widget of its FLTK group, out of which it takes itself when VTK's
  // last reference goes.
  vtkSmartPointer<vtkFlRenderWindowInteractor> Interactor;
};

} // namespace TVX
