#pragma once

#include <vtkImageAlgorithm.h>

class vtkImageData;

namespace TVX {

// Gives an image one voxel thick along an axis (a single DICOM image) the
// depth a ray caster needs: along that axis, two identical layers of its
// voxels half a voxel either side of the image's plane, and beyond them one
// layer of the image's lowest value each side, the empty space around it.
// VTK's CPU ray caster interpolates between neighbouring voxels along each
// axis and clips its rays to the first and last voxel centres, so it draws
// nothing at all of a volume one voxel thick; and the shading of a sheet
// needs the sheet's faces, which only the empty layers give its gradients
// (without them its normals lie in its plane, unlit by a light that faces
// it). Axes two or more voxels long pass unchanged.
class fvkThinImageSlab : public vtkImageAlgorithm {
public:
  static fvkThinImageSlab* New();
  vtkTypeMacro(fvkThinImageSlab, vtkImageAlgorithm);

protected:
  fvkThinImageSlab() = default;
  ~fvkThinImageSlab() override = default;

  int RequestInformation(vtkInformation* request, vtkInformationVector** inputs,
                         vtkInformationVector* output) override;
  int RequestUpdateExtent(vtkInformation* request, vtkInformationVector** inputs,
                          vtkInformationVector* output) override;
  int RequestData(vtkInformation* request, vtkInformationVector** inputs,
                  vtkInformationVector* output) override;

private:
  fvkThinImageSlab(const fvkThinImageSlab&) = delete;
  void operator=(const fvkThinImageSlab&) = delete;
};

// The axis along which the image is one voxel thick (0, 1 or 2), or -1 for
// none (and for no image). Of two or three thin axes, the last.
int thin_image_axis(vtkImageData* image);

// The bounds of what the ray casters draw of the image: its own bounds,
// widened along a thin axis to the slab made of it. Planes that clip the
// drawing must be placed within these: at the image's own flat bounds, the
// two planes of a thin axis would keep nothing of the slab.
void drawn_image_bounds(vtkImageData* image, double bounds[6]);

} // namespace TVX
