#pragma once

#include <vtkSmartPointer.h>

class vtkColorTransferFunction;
class vtkGPUVolumeRayCastMapper;
class vtkImageData;
class vtkLODProp3D;
class vtkPiecewiseFunction;
class vtkPolyData;
class vtkVolumeProperty;

namespace TVX {

// The live iso-surface preview of one volume: a shaded ray cast of the
// (optionally resampled) image that stops at the iso value, shown as a
// level-of-detail prop in the volume view, and the marching-cubes extraction
// at the same iso value, shown or not.
//
// The ray caster is the GPU mapper in iso-surface blend mode: it finds the
// exact crossing of the iso value along each ray and shades it with the
// image gradient, which is what a ray-cast iso-surface function does.
struct fvkIsoSurfacePreview {
  fvkIsoSurfacePreview();
  ~fvkIsoSurfacePreview();
  fvkIsoSurfacePreview(const fvkIsoSurfacePreview&) = delete;
  fvkIsoSurfacePreview& operator=(const fvkIsoSurfacePreview&) = delete;

  // Builds the prop for the image at the iso value; leaves Shown alone.
  void Build(const double range[2], double iso_value, vtkImageData* image);
  // Moves the surface of a built preview to another iso value.
  void SetIsoValue(double iso_value);
  // Frees everything built; the preview is hidden and empty afterwards.
  void Clear();
  // The iso-surface mesh of the part of the image inside the clip
  // percentages (x min, x max, y min, y max, z min, z max), resampled by
  // ResampleFactors, whether the preview is built or shown or not; null
  // without an image or for a degenerate mesh.
  vtkPolyData* ExtractSurface(const double percent[6], int iso_value, vtkImageData* image) const;

  bool IsBuilt() const { return Mapper != nullptr; }

  bool Shown = false;
  int LodId = -1;
  double ResampleFactors[3] = {1.0, 1.0, 1.0};
  vtkSmartPointer<vtkLODProp3D> LodProp;
  vtkSmartPointer<vtkVolumeProperty> Property;
  vtkSmartPointer<vtkGPUVolumeRayCastMapper> Mapper;
  vtkSmartPointer<vtkColorTransferFunction> ColorFunction;
  // Fully opaque, so that the first crossing of the iso value hides what
  // lies behind it.
  vtkSmartPointer<vtkPiecewiseFunction> OpacityFunction;
};

// The index box (x0, x1, y0, y1, z0, z1) of the clip percentages inside an
// image extent: each bound is the truncated percentage of the dimension,
// counted from the extent's first index.
void clip_percent_to_voi(const int extent[6], const double percent[6], int voi[6]);

} // namespace TVX
