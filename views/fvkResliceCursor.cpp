#include "fvkResliceCursor.h"

#include "SliceViewCameras.h"

#include <vtkObjectFactory.h>
#include <vtkPlane.h>

namespace TVX {

vtkStandardNewMacro(fvkResliceCursor);

fvkResliceCursor::fvkResliceCursor() { FaceTheViews(); }

void fvkResliceCursor::Reset() {
  Superclass::Reset();
  FaceTheViews();
}

void fvkResliceCursor::FaceTheViews() {
  for (int i = 0; i < 3; ++i) {
    const SliceViewCamera* view = slice_view_camera(i);
    GetPlane(i)->SetNormal(view->Toward[0], view->Toward[1], view->Toward[2]);
  }
  SetXViewUp(slice_view_camera(0)->ViewUp);
  SetYViewUp(slice_view_camera(1)->ViewUp);
  SetZViewUp(slice_view_camera(2)->ViewUp);
}

} // namespace TVX
