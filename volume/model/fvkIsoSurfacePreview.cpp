#include "fvkIsoSurfacePreview.h"

#include "IsoSurfaceMesh.h"
#include "fvkProgressWatch.h"

#include <vtkColorTransferFunction.h>
#include <vtkContourValues.h>
#include <vtkExtractVOI.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkLODProp3D.h>
#include <vtkMemoryLimitImageDataStreamer.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkVolumeProperty.h>

#include <algorithm>
#include <iostream>

namespace TVX {

namespace {

constexpr double preview_colour[3] = {232.0 / 255.0, 202.0 / 255.0, 142.0 / 255.0};
constexpr unsigned long streaming_limit_kib = 100000;

bool is_identity(const double factors[3]) {
  return factors[0] == 1.0 && factors[1] == 1.0 && factors[2] == 1.0;
}

// The image scaled by the factors; with factors of 1 the image itself, since
// resampling it would only copy it.
vtkSmartPointer<vtkImageData> resample(vtkImageData* image, const double factors[3]) {
  if (is_identity(factors))
    return image;
  vtkNew<vtkImageResample> resampler;
  resampler->SetInputData(image);
  for (int axis = 0; axis < 3; ++axis)
    resampler->SetAxisMagnificationFactor(axis, factors[axis]);
  resampler->Update();
  return resampler->GetOutput();
}

} // namespace

void clip_percent_to_voi(const int extent[6], const double percent[6], int voi[6]) {
  for (int axis = 0; axis < 3; ++axis) {
    const int first = extent[2 * axis];
    const int dimension = extent[2 * axis + 1] - first + 1;
    const int last = extent[2 * axis + 1];
    // 100 % reaches one index past the last; VTK wants the box inside the extent.
    voi[2 * axis] = std::clamp(first + static_cast<int>(percent[2 * axis] / 100.0 * dimension),
                               first, last);
    voi[2 * axis + 1] = std::clamp(
        first + static_cast<int>(percent[2 * axis + 1] / 100.0 * dimension), first, last);
  }
}

fvkIsoSurfacePreview::fvkIsoSurfacePreview() = default;

fvkIsoSurfacePreview::~fvkIsoSurfacePreview() {
  Clear();
}

void fvkIsoSurfacePreview::Build(const double range[2], double iso_value, vtkImageData* image) {
  if (!image)
    return;
  const bool shown = Shown;
  Clear(); // a second build must not leak the first
  Shown = shown;

  ColorFunction = vtkSmartPointer<vtkColorTransferFunction>::New();
  ColorFunction->AddRGBPoint(0.0, preview_colour[0], preview_colour[1], preview_colour[2]);
  double adjusted[2] = {range[0], range[1]};
  ColorFunction->AdjustRange(adjusted);

  OpacityFunction = vtkSmartPointer<vtkPiecewiseFunction>::New();
  OpacityFunction->AddPoint(range[0], 1.0);
  OpacityFunction->AddPoint(range[1], 1.0);

  Property = vtkSmartPointer<vtkVolumeProperty>::New();
  Property->SetColor(ColorFunction);
  Property->SetScalarOpacity(OpacityFunction);
  Property->ShadeOn();
  Property->SetDiffuse(1.0);
  Property->SetAmbient(0.4);
  Property->SetSpecular(0.3);
  Property->SetSpecularPower(70.0);
  Property->SetInterpolationTypeToLinear();
  Property->GetIsoSurfaceValues()->SetValue(0, iso_value);

  Mapper = vtkSmartPointer<vtkGPUVolumeRayCastMapper>::New();
  Mapper->SetBlendModeToIsoSurface();
  Mapper->SetInputData(resample(image, ResampleFactors));

  LodProp = vtkSmartPointer<vtkLODProp3D>::New();
  LodId = LodProp->AddLOD(Mapper, Property, 0.0);
}

void fvkIsoSurfacePreview::SetIsoValue(double iso_value) {
  if (Property)
    Property->GetIsoSurfaceValues()->SetValue(0, iso_value);
}

void fvkIsoSurfacePreview::Clear() {
  ColorFunction = nullptr;
  OpacityFunction = nullptr;
  Property = nullptr;
  if (LodProp && LodId != -1)
    LodProp->RemoveLOD(LodId);
  LodProp = nullptr;
  Mapper = nullptr;
  LodId = -1;
  Shown = false;
}

vtkPolyData* fvkIsoSurfacePreview::ExtractSurface(const double percent[6], int iso_value,
                                                  vtkImageData* image) const {
  // The mesh comes from the image alone: the preview only shows where it
  // will be, and whether it is shown or not changes nothing.
  if (!image)
    return nullptr;

  int dimensions[3];
  image->GetDimensions(dimensions);
  std::cout << dimensions[0] << '\t' << dimensions[1] << '\t' << dimensions[2] << '\n';

  int voi[6];
  clip_percent_to_voi(image->GetExtent(), percent, voi);
  // A box without thickness on an axis holds no cube to march through.
  for (int axis = 0; axis < 3; ++axis)
    if (voi[2 * axis] >= voi[2 * axis + 1])
      return nullptr;
  vtkSmartPointer<vtkImageData> part = image;
  if (!std::equal(voi, voi + 6, image->GetExtent())) {
    vtkNew<vtkExtractVOI> extract;
    extract->SetInputData(image);
    extract->SetVOI(voi);
    extract->Update();
    part = extract->GetOutput();
  }

  // A resampled part reaches the contour filter through a streamer, which
  // produces it piece by piece within the memory limit. Without resampling
  // the part is in memory already and streaming it would only copy it.
  if (!is_identity(ResampleFactors)) {
    vtkNew<vtkImageResample> resampler;
    resampler->SetInputData(part);
    for (int axis = 0; axis < 3; ++axis)
      resampler->SetAxisMagnificationFactor(axis, ResampleFactors[axis]);
    vtkNew<vtkMemoryLimitImageDataStreamer> streamer;
    streamer->SetInputConnection(resampler->GetOutputPort());
    streamer->SetMemoryLimit(streaming_limit_kib);
    fvkProgressWatch watch(streamer);
    streamer->Update();
    part = streamer->GetOutput();
  }
  // The marching-cubes surface, made at flying-edges speed.
  const vtkSmartPointer<vtkPolyData> surface = iso_surface_mesh(part, iso_value);
  if (surface->GetNumberOfPoints() <= 2 || surface->GetNumberOfCells() <= 2)
    return nullptr;
  // The filters go with this call, so the new mesh may take over their
  // arrays instead of copying them.
  vtkPolyData* result = vtkPolyData::New();
  result->ShallowCopy(surface);
  return result;
}

} // namespace TVX
