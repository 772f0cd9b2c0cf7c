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

  // Mirrors the view of the plane of an axis (0 sagittal, 1 coronal, 2
  // axial): left-right sees the plane from the other side, so its normal is
  // reversed; top-bottom reverses its view-up as well. A second flip undoes
  // the first; a reset keeps the mirrors.
  void FlipView(int axis, bool upside_down);
  bool IsMirroredLeftRight(int axis) const;
  bool IsMirroredUpDown(int axis) const;

protected:
  fvkResliceCursor();
  ~fvkResliceCursor() override = default;

private:
  void FaceTheViews();

  bool MirroredLeftRight[3] = {false, false, false};
  bool MirroredUpDown[3] = {false, false, false};

  fvkResliceCursor(const fvkResliceCursor&) = delete;
  void operator=(const fvkResliceCursor&) = delete;
};

} // namespace TVX
