#pragma once

#include <vtkResliceCursor.h>

namespace TVX {

// The slice views' shared reslice cursor. Its plane normals point toward
// where each view's camera stands and its view-ups are the views' own: VTK
// places the camera of an oblique view on the side its plane's normal points
// to, so with these the oblique views show the picture of the axis-aligned
// ones, radiologically, instead of VTK's mirrored and upside-down defaults.
class fvkResliceCursor : public vtkResliceCursor {
public:
  static fvkResliceCursor* New();
  vtkTypeMacro(fvkResliceCursor, vtkResliceCursor);

  void Reset() override;

protected:
  fvkResliceCursor();
  ~fvkResliceCursor() override = default;

private:
  void FaceTheViews();

  fvkResliceCursor(const fvkResliceCursor&) = delete;
  void operator=(const fvkResliceCursor&) = delete;
};

} // namespace TVX
