#pragma once

#include <vtkCommand.h>
#include <vtkSmartPointer.h>

class vtkTransform;

namespace TVX {

class fvkSliceViews;
class fvkVolumeWindow;

// Turns the drag on one slice view's rotation circle into a rotation of the
// volume being rotated: every drag step resamples the untouched copy
// (fvkSliceViews::SourceImage) by the whole angle so far about the axis
// normal to the view, so no step resamples an already resampled image. When
// the drag ends the volume's image information follows the rotated image.
class fvkAffineSliceRotationCallback : public vtkCommand {
public:
  static fvkAffineSliceRotationCallback* New();
  vtkTypeMacro(fvkAffineSliceRotationCallback, vtkCommand);

  void Execute(vtkObject* caller, unsigned long event, void* callData) override;

  fvkSliceViews* SliceViews = nullptr;
  fvkVolumeWindow* VolumeWindow = nullptr;
  vtkSmartPointer<vtkTransform> Transform;

protected:
  fvkAffineSliceRotationCallback();
  ~fvkAffineSliceRotationCallback() override;

private:
  void RedrawViews();
};

// The resampling rotation (angle in degrees, then the axis) that makes the
// image of the named slice view ("Sagittal", "Coronal", "Axial") follow a
// counter-clockwise drag of angle_degrees on its rotation circle, seen by a
// camera standing toward_camera from the focal point. The image turns about
// the view's own axis (x, y, z); the camera's side of that axis gives the
// sign, so a flipped view still turns the way the pointer goes. False for any
// other name.
bool slice_rotation_for_view(const char* view_name, double angle_degrees,
                             const double toward_camera[3], double rotation[4]);

} // namespace TVX
