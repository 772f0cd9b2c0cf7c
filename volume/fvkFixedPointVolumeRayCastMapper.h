#pragma once

#include <vtkFixedPointVolumeRayCastMapper.h>

class vtkDataArray;
class vtkImageData;

namespace TVX {

// VTK's CPU ray caster with its one-time shading pass done on every core.
// A shaded volume's first frame otherwise spends nearly all its time
// encoding a normal per voxel, with two library trigonometric calls each;
// here the same bytes come from a cheap arctangent checked against the
// rounding boundaries, so every picture is the one the plain mapper draws.
class fvkFixedPointVolumeRayCastMapper : public vtkFixedPointVolumeRayCastMapper {
public:
  static fvkFixedPointVolumeRayCastMapper* New();
  vtkTypeMacro(fvkFixedPointVolumeRayCastMapper, vtkFixedPointVolumeRayCastMapper);

  void Render(vtkRenderer* renderer, vtkVolume* volume) override;

  // Encodes the normals and magnitudes the next frame of `volume` needs,
  // unless they are up to date, not needed (no shading, no gradient
  // opacity) or of a kind left to VTK's own pass. Tells whether it encoded.
  bool UpdateGradientEncoding(vtkVolume* volume);

protected:
  fvkFixedPointVolumeRayCastMapper() = default;
  ~fvkFixedPointVolumeRayCastMapper() override = default;

private:
  bool GradientsNeeded(vtkVolume* volume, vtkDataArray* scalars);
  bool GradientsUpToDate(vtkImageData* input, vtkDataArray* scalars) const;
  void ReleaseGradientSlices();

  fvkFixedPointVolumeRayCastMapper(const fvkFixedPointVolumeRayCastMapper&) = delete;
  void operator=(const fvkFixedPointVolumeRayCastMapper&) = delete;
};

} // namespace TVX
