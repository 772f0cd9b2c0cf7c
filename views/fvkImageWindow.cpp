#include "fvkImageWindow.h"

#include "fvkResliceImageViewer.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObject.h>

#include <cstring>

namespace TVX {

namespace {

vtkSmartPointer<vtkImageData> make_placeholder_image() {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(4, 4, 1);
  image->SetOrigin(-2, -2, 0);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  std::memset(image->GetScalarPointer(), 0, 16);
  return image;
}

} // namespace

fvkImageWindow::fvkImageWindow(int x, int y, int w, int h, const char* label) {
  vtkSmartPointer<vtkImageData> placeholder = make_placeholder_image();

  Viewer = vtkSmartPointer<fvkResliceImageViewer>::New();
  vtkObject::GlobalWarningDisplayOff();
  // The viewer renders into the widget's own OpenGL context, so a view that
  // is not on screen can be rendered without VTK opening a window of its own.
  vtkNew<vtkGenericOpenGLRenderWindow> renderWindow;
  Viewer->SetRenderWindow(renderWindow);
  Viewer->SetInputData(placeholder);

  Interactor.TakeReference(new vtkFlRenderWindowInteractor(x, y, w, h, label));
  Interactor->SetRenderWindow(Viewer->GetRenderWindow());
  Viewer->GetRenderWindow()->SetSize(Interactor->w(), Interactor->h());

  Viewer->SetupInteractor(Interactor);
  Viewer->GetRenderWindow()->SetWindowName(label ? label : "");
}

// The viewer goes before the widget that shows it.
fvkImageWindow::~fvkImageWindow() {
  Viewer = nullptr;
  Interactor = nullptr;
}

} // namespace TVX
