/*
 * Keeps the cursor's three plane normals and view-ups in line with the slice views' cameras and
 * the user's mirrors. Two flags for each axis remember the mirrors, and FaceTheViews rebuilds the
 * orientation from them at construction and after a reset. A flip instead reverses the current
 * vectors, so a plane the user has rotated stays rotated.
 */
#include "fvkResliceCursor.h"

#include "SliceViewCameras.h"

#include <vtkObjectFactory.h>
#include <vtkPlane.h>

namespace TVX {

vtkStandardNewMacro(fvkResliceCursor);

fvkResliceCursor::fvkResliceCursor() { FaceTheViews(); }

void fvkResliceCursor::Reset() {
  // The base reset brings back VTK's default orientation, so the views' own has to be applied
  // after it.
  Superclass::Reset();
  FaceTheViews();
}

void fvkResliceCursor::FaceTheViews() {
  double up[3][3];
  for (int i = 0; i < 3; ++i) {
    const SliceViewCamera* view = slice_view_camera(i);
    // Seen from behind, the plane is mirrored left-right; turned upside down
    // as well, top-bottom.
    const double side = MirroredLeftRight[i] != MirroredUpDown[i] ? -1 : 1;
    // Left-right alone gives side -1 and turn 1; top-bottom alone makes both -1; with both mirrors
    // the normal's two reversals cancel, leaving side 1 and turn -1.
    const double turn = MirroredUpDown[i] ? -1 : 1;
    GetPlane(i)->SetNormal(side * view->Toward[0], side * view->Toward[1], side * view->Toward[2]);
    for (int k = 0; k < 3; ++k)
      up[i][k] = turn * view->ViewUp[k];
  }
  SetXViewUp(up[0]);
  SetYViewUp(up[1]);
  SetZViewUp(up[2]);
}

void fvkResliceCursor::FlipView(int axis, bool upside_down) {
  if (axis < 0 || axis > 2)
    return;
  (upside_down ? MirroredUpDown : MirroredLeftRight)[axis] ^= true;
  vtkPlane* plane = GetPlane(axis);
  const double* normal = plane->GetNormal();
  plane->SetNormal(-normal[0], -normal[1], -normal[2]);
  if (upside_down) {
    double* up = axis == 0 ? GetXViewUp() : axis == 1 ? GetYViewUp() : GetZViewUp();
    const double turned[3] = {-up[0], -up[1], -up[2]};
    if (axis == 0)
      SetXViewUp(turned);
    else if (axis == 1)
      SetYViewUp(turned);
    else
      SetZViewUp(turned);
  }
  Modified();
}

bool fvkResliceCursor::IsMirroredLeftRight(int axis) const {
  return axis >= 0 && axis < 3 && MirroredLeftRight[axis];
}

bool fvkResliceCursor::IsMirroredUpDown(int axis) const { return axis >= 0 && axis < 3 && MirroredUpDown[axis]; }

} // namespace TVX
