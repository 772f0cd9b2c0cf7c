#include "fvkAffineSliceRotationCallback.h"

#include "SliceOrientation.h"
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
    volume->UpdateInfo();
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
    double rotation[4];
    if (slice_rotation_for_view(window->GetWindowName(), angle, toward, rotation))
      rotate_image_about_center(SliceViews->SourceImage, volume->ImageData, rotation[0],
                                rotation[1], rotation[2], rotation[3]);
  }
  RedrawViews();
}

void fvkAffineSliceRotationCallback::RedrawViews() {
  VolumeWindow->Interactor->redraw();
  SliceViews->Redraw();
}

} // namespace TVX
