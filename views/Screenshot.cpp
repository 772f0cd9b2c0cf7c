#include "Screenshot.h"

#include <vtkErrorCode.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPNGWriter.h>
#include <vtkRenderWindow.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWindowToImageFilter.h>

#include <filesystem>
#include <system_error>

namespace TVX {

namespace {

// A generic window only has pixels once its widget lent it a context.
bool has_pixels_to_read(vtkRenderWindow* window) {
  auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(window);
  return !generic || generic->GetReadyForRendering();
}

// The screen ignores the frame buffer's alpha, but renderers clear it to
// their background alpha (0 by default) and images and text blend into it,
// so a PNG taken as it stands is see-through where the screen shows the
// background or a slice. The file shows what the screen shows.
void make_opaque(vtkImageData* rgba) {
  vtkUnsignedCharArray* pixels =
      vtkUnsignedCharArray::SafeDownCast(rgba->GetPointData()->GetScalars());
  if (!pixels || pixels->GetNumberOfComponents() != 4)
    return;
  unsigned char* bytes = pixels->GetPointer(0);
  const vtkIdType count = pixels->GetNumberOfTuples();
  for (vtkIdType i = 0; i < count; ++i)
    bytes[4 * i + 3] = 255;
}

} // namespace

bool save_screenshot(const std::string& path, vtkRenderWindow* window) {
  if (path.empty() || !window || !has_pixels_to_read(window))
    return false;

  vtkObject::GlobalWarningDisplayOff();
  vtkNew<vtkWindowToImageFilter> capture;
  capture->SetInput(window);
  capture->SetScale(1);
  capture->SetInputBufferTypeToRGBA();
  capture->ShouldRerenderOff();
  capture->Update();
  make_opaque(capture->GetOutput());

  vtkNew<vtkPNGWriter> writer;
  writer->SetInputConnection(capture->GetOutputPort());
  writer->SetFileName(path.c_str());
  writer->Write();
  const unsigned long error = writer->GetErrorCode();
  if (error == vtkErrorCode::NoError)
    return true;
  // A file that could not be opened was never touched; one that broke off
  // while being written is a partial PNG.
  std::error_code ignored;
  if (error != vtkErrorCode::CannotOpenFileError &&
      std::filesystem::is_regular_file(path, ignored))
    std::filesystem::remove(path, ignored);
  return false;
}

} // namespace TVX
