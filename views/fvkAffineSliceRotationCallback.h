#pragma once

#include "fvkVolumeData.h"

#include <vtkCommand.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkTransform;

namespace TVX {

class fvkSliceViews;
class fvkVolume;
class fvkVolumeWindow;

// Turns the drag on one slice view's rotation circle into a rotation of the
// volume being rotated, always resampled from the untouched copy
// (fvkSliceViews::SourceImage) by the whole angle so far about the axis
// normal to the view, so nothing resamples an already resampled image. Each
// drag step resamples only the slices the three slice views show, and only
// they are drawn; when the drag ends the whole volume is resampled, its image
// information follows and the volume view is drawn too.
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
  void FinishDrag(fvkVolume* volume);
  // The slices the slice views sample: each view's own slice, or in oblique
  // reslicing the slices about the cursor's centre.
  std::vector<ImagePlane> ShownPlanes() const;

  // The rotation of the last drag step, still to be applied to the whole
  // volume.
  double DragRotation[4] = {0, 0, 0, 1};
  bool DragRotationPending = false;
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
