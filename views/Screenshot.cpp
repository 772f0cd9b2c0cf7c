#include "Screenshot.h"

#include "ReplacingFiles.h"

#include <vtkErrorCode.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPNGWriter.h>
#include <vtkRenderWindow.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWindowToImageFilter.h>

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

  // The picture goes to a new file, which takes the old one's place only
  // when whole: an old file or a device under that name is never lost. VTK's
  // PNG writer leaves libpng's structures behind when it cannot open its
  // file; a new file in a folder made for it always opens.
  ReplacingFiles files({path});
  if (!files.ok())
    return false;
  const bool written = [&] {
    vtkNew<vtkPNGWriter> writer;
    writer->SetInputConnection(capture->GetOutputPort());
    writer->SetFileName(files.path(path).c_str());
    writer->Write();
    return writer->GetErrorCode() == vtkErrorCode::NoError;
  }();
  return written && files.commit();
}

} // namespace TVX
