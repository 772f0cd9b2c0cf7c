#include "fvkAffineSliceRotationCallback.h"

#include "SliceOrientation.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkAffineRepresentation.h>
#include <vtkAffineWidget.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkTransform.h>

#include <cmath>
#include <cstring>

namespace TVX {

vtkStandardNewMacro(fvkAffineSliceRotationCallback);

fvkAffineSliceRotationCallback::fvkAffineSliceRotationCallback()
    : Transform(vtkSmartPointer<vtkTransform>::New()) {}

fvkAffineSliceRotationCallback::~fvkAffineSliceRotationCallback() = default;

bool slice_rotation_for_view(const char* view_name, double angle_degrees,
                             const double toward_camera[3], double rotation[4]) {
  int axis = -1;
  for (int orientation = 0; orientation < 3 && view_name; ++orientation)
    if (std::strcmp(view_name, slice_view_name(orientation)) == 0)
      axis = orientation;
  if (axis < 0)
    return false;
  // vtkImageReslice maps output voxels to input ones, so the image turns by
  // the inverse of the transform: the drag angle about the axis that points
  // at the viewer becomes its negative here.
  const double side = toward_camera[axis] < 0 ? -1 : 1;
  rotation[0] = -side * angle_degrees;
  rotation[1] = axis == 0;
  rotation[2] = axis == 1;
  rotation[3] = axis == 2;
  return true;
}

void fvkAffineSliceRotationCallback::Execute(vtkObject* caller, unsigned long event, void*) {
  auto* widget = vtkAffineWidget::SafeDownCast(caller);
  if (!widget || !SliceViews || !VolumeWindow)
    return;
  fvkVolume* volume = SliceViews->RotationVolume;
  if (!volume || !SliceViews->SourceImage)
    return;
  // The volume may have left the list without the slice views hearing of
  // it: its copy is then of no use, and the volume must not be touched.
  if (!VolumeWindow->Volumes.Contains(volume) || !volume->ImageData) {
    SliceViews->StopRotation();
    return;
  }
  vtkAffineRepresentation* representation = widget->GetAffineRepresentation();
  if (!representation)
    return;

  if (event == vtkCommand::EndInteractionEvent) {
    FinishDrag(volume);
    return;
  }
  if (event != vtkCommand::InteractionEvent)
    return;

  representation->GetTransform(Transform);
  Transform->Update();
  vtkMatrix4x4* m = Transform->GetMatrix();
  const double angle = std::atan2(m->GetElement(1, 0), m->GetElement(0, 0)) * 180.0 / M_PI;

  vtkRenderer* renderer = representation->GetRenderer();
  vtkRenderWindow* window = renderer ? renderer->GetRenderWindow() : nullptr;
  if (window && renderer->GetActiveCamera()) {
    double position[3], focal[3], toward[3];
    renderer->GetActiveCamera()->GetPosition(position);
    renderer->GetActiveCamera()->GetFocalPoint(focal);
    for (int i = 0; i < 3; ++i)
      toward[i] = position[i] - focal[i];
    // Resampling the whole volume takes seconds on a big CT: while the
    // pointer moves only the slices on screen follow, and the volume is
    // turned whole once the drag ends.
    if (slice_rotation_for_view(window->GetWindowName(), angle, toward, DragRotation)) {
      DragRotationPending = true;
      rotate_image_planes_about_center(SliceViews->SourceImage, volume->ImageData, DragRotation[0],
                                       DragRotation[1], DragRotation[2], DragRotation[3], ShownPlanes());
    }
  }
  SliceViews->Redraw();
}

void fvkAffineSliceRotationCallback::FinishDrag(fvkVolume* volume) {
  if (DragRotationPending) {
    const auto rotate = [&] {
      rotate_image_about_center(SliceViews->SourceImage, volume->ImageData, DragRotation[0], DragRotation[1],
                                DragRotation[2], DragRotation[3]);
    };
    if (SliceViews->RunRotation)
      SliceViews->RunRotation("Rotating " + volume->Name + "...", rotate);
    else
      rotate();
  }
  DragRotationPending = false;
  volume->UpdateInfo();
  VolumeWindow->Interactor->redraw();
  SliceViews->Redraw();
}

std::vector<ImagePlane> fvkAffineSliceRotationCallback::ShownPlanes() const {
  std::vector<ImagePlane> planes;
  vtkImageData* image = SliceViews->SourceImage;
  for (int axis = 0; axis < 3; ++axis) {
    fvkSliceWindow* view = SliceViews->GetView(axis);
    if (!view)
      continue;
    fvkResliceImageViewer* viewer = view->Viewer;
    if (viewer->GetResliceMode() != vtkResliceImageViewer::RESLICE_OBLIQUE || !viewer->GetResliceCursor()) {
      planes.push_back({axis, viewer->GetSlice()});
      continue;
    }
    // An oblique view samples its plane through the cursor's centre, between
    // the two slices about it.
    const double centre = viewer->GetResliceCursor()->GetCenter()[axis];
    const double index = (centre - image->GetOrigin()[axis]) / image->GetSpacing()[axis];
    if (!std::isfinite(index))
      continue;
    planes.push_back({axis, int(std::floor(index))});
    if (std::ceil(index) != std::floor(index))
      planes.push_back({axis, int(std::ceil(index))});
  }
  return planes;
}

} // namespace TVX
