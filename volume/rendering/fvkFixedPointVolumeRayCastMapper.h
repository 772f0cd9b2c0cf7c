#pragma once

#include <vtkFixedPointVolumeRayCastMapper.h>

#include <memory>
#include <vector>

class vtkAlgorithm;
class vtkDataArray;
class vtkImageData;
class vtkVolumeProperty;

namespace TVX {

class fvkSpaceLeapingImageFilter;

// VTK's CPU ray caster with its one-time shading pass done on every core.
// A shaded volume's first frame otherwise spends nearly all its time
// encoding a normal per voxel, with two library trigonometric calls each;
// here the same bytes come from a cheap arctangent checked against the
// rounding boundaries, so every picture is the one the plain mapper draws.
// The pass can also start ahead of the first frame, on other threads, while
// the caller goes on with other work. It also computes the blocks the
// frame's space leaping needs from the voxels and magnitudes (the lowest
// and highest value and steepest gradient of each), which the superclass
// would otherwise compute in the frame, and hands them over with the
// encoding. A frame keeps the last frame's shading tables (the lights
// against every encoded normal, a large part of a small frame) when
// nothing they are made from has changed: a markup moved over the volume,
// say, and not the camera, the lights, the volume's placement or its
// material.
class fvkFixedPointVolumeRayCastMapper : public vtkFixedPointVolumeRayCastMapper {
public:
  static fvkFixedPointVolumeRayCastMapper* New();
  vtkTypeMacro(fvkFixedPointVolumeRayCastMapper, vtkFixedPointVolumeRayCastMapper);

  void Render(vtkRenderer* renderer, vtkVolume* volume) override;

  // Encodes the normals and magnitudes the next frame drawn with `property`
  // needs, unless they are up to date, not needed (no shading, no gradient
  // opacity) or of a kind left to VTK's own pass. Tells whether it encoded.
  bool UpdateGradientEncoding(vtkVolumeProperty* property);
  // Starts that encoding on other threads and returns at once; the next
  // frame, FinishGradientEncoding or the mapper's end waits for it. An
  // encoding whose input has changed meanwhile is dropped, never shown.
  void StartGradientEncoding(vtkVolumeProperty* property);
  void FinishGradientEncoding();
  bool GradientEncodingRunning() const;
  // The wall time of the last encoding handed over, on its own threads
  // (with the space-leaping blocks).
  double GetLastGradientEncodingSeconds() const { return LastEncodingSeconds; }

  // The filter that makes the space-leaping blocks in the frame (for
  // observing its execution).
  vtkAlgorithm* GetSpaceLeapingFilter();

  // How many frames have built the shading tables.
  int GetShadingTableBuilds() const { return ShadingTableBuilds; }

protected:
  fvkFixedPointVolumeRayCastMapper();
  ~fvkFixedPointVolumeRayCastMapper() override;

private:
  struct Encoding;
  std::unique_ptr<Encoding> PrepareEncoding(vtkVolumeProperty* property);
  bool Install(Encoding& encoding);
  bool GradientsNeeded(vtkVolumeProperty* property, vtkDataArray* scalars);
  bool GradientsUpToDate(vtkImageData* input, vtkDataArray* scalars) const;
  void ReleaseGradientSlices();
  fvkSpaceLeapingImageFilter* SpaceLeaping();
  std::vector<double> ShadingTableInputs(vtkRenderer* renderer, vtkVolume* volume);
  bool WillBuildShadingTables(vtkVolume* volume);

  std::unique_ptr<Encoding> Running;
  double LastEncodingSeconds = 0;
  // What the tables the last build left were made from (empty: none kept).
  std::vector<double> BuiltShadingInputs;
  int ShadingTableBuilds = 0;

  fvkFixedPointVolumeRayCastMapper(const fvkFixedPointVolumeRayCastMapper&) = delete;
  void operator=(const fvkFixedPointVolumeRayCastMapper&) = delete;
};

} // namespace TVX
