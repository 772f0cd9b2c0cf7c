#include "fvkFixedPointVolumeRayCastMapper.h"

#include "GradientEncoding.h"
#include "HugePages.h"

#include <vtkAlgorithm.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <cstring>
#include <memory>
#include <new>

namespace TVX {

vtkStandardNewMacro(fvkFixedPointVolumeRayCastMapper);

void fvkFixedPointVolumeRayCastMapper::Render(vtkRenderer* renderer, vtkVolume* volume) {
  UpdateGradientEncoding(volume);
  Superclass::Render(renderer, volume);
}

// The superclass's own test: shading, or a gradient opacity other than a
// constant 1 on any component.
bool fvkFixedPointVolumeRayCastMapper::GradientsNeeded(vtkVolume* volume, vtkDataArray* scalars) {
  vtkVolumeProperty* property = volume->GetProperty();
  if (property->GetShade())
    return true;
  for (int c = 0; c < scalars->GetNumberOfComponents(); ++c) {
    vtkPiecewiseFunction* opacity = property->GetGradientOpacity(c);
    if (std::strcmp(opacity->GetType(), "Constant") != 0 || opacity->GetValue(0.0) != 1.0)
      return true;
  }
  return false;
}

bool fvkFixedPointVolumeRayCastMapper::GradientsUpToDate(vtkImageData* input, vtkDataArray* scalars) const {
  return input == SavedGradientsInput && scalars == CurrentScalars &&
         input->GetMTime() < SavedGradientsMTime.GetMTime();
}

bool fvkFixedPointVolumeRayCastMapper::UpdateGradientEncoding(vtkVolume* volume) {
  auto* input = vtkImageData::SafeDownCast(GetInput());
  // Other scalar modes pick arrays by name, whose change the superclass
  // notices by comparing arrays, not times: leave those to it.
  if (!input || !volume || !volume->GetProperty() || ScalarMode != VTK_SCALAR_MODE_DEFAULT)
    return false;
  GetInputAlgorithm()->UpdateWholeExtent();
  int cell_scalars = 0;
  vtkDataArray* scalars = GetScalars(input, ScalarMode, ArrayAccessMode, ArrayId, ArrayName, cell_scalars);
  if (!scalars || cell_scalars || !GradientsNeeded(volume, scalars) || GradientsUpToDate(input, scalars))
    return false;

  int dims[3];
  double spacing[3];
  input->GetDimensions(dims);
  input->GetSpacing(spacing);
  const vtkIdType slice_size = static_cast<vtkIdType>(dims[0]) * dims[1];
  const int slices = dims[2];
  std::unique_ptr<unsigned short[]> normals(new (std::nothrow) unsigned short[slice_size * slices]);
  std::unique_ptr<unsigned char[]> magnitudes(new (std::nothrow) unsigned char[slice_size * slices]);
  if (!normals || !magnitudes)
    return false; // the superclass falls back to memory slice by slice
  advise_huge_pages(normals.get(), sizeof(unsigned short) * slice_size * slices);
  advise_huge_pages(magnitudes.get(), slice_size * slices);
  std::unique_ptr<unsigned short*[]> normal_slices(new unsigned short*[slices]);
  std::unique_ptr<unsigned char*[]> magnitude_slices(new unsigned char*[slices]);
  for (int z = 0; z < slices; ++z) {
    normal_slices[z] = normals.get() + z * slice_size;
    magnitude_slices[z] = magnitudes.get() + z * slice_size;
  }

  InvokeEvent(vtkCommand::VolumeMapperComputeGradientsStartEvent, nullptr);
  const bool encoded = encode_gradients(scalars, dims, spacing, GetNumberOfThreads(),
                                        {normal_slices.get(), magnitude_slices.get()}, DirectionEncoder);
  InvokeEvent(vtkCommand::VolumeMapperComputeGradientsEndEvent, nullptr);
  if (!encoded)
    return false;

  ReleaseGradientSlices();
  NumberOfGradientSlices = slices;
  ContiguousGradientNormal = normals.release();
  ContiguousGradientMagnitude = magnitudes.release();
  GradientNormal = normal_slices.release();
  GradientMagnitude = magnitude_slices.release();
  // What the superclass compares before its own pass: it finds this one
  // done for this input and these scalars.
  CurrentScalars = scalars;
  SavedGradientsInput = input;
  SavedGradientsMTime.Modified();
  return true;
}

// Frees the encoding as the superclass allocated it: in one block, or slice
// by slice when one block could not be had.
void fvkFixedPointVolumeRayCastMapper::ReleaseGradientSlices() {
  if (GradientNormal) {
    if (ContiguousGradientNormal) {
      delete[] ContiguousGradientNormal;
      ContiguousGradientNormal = nullptr;
    } else {
      for (int i = 0; i < NumberOfGradientSlices; ++i)
        delete[] GradientNormal[i];
    }
    delete[] GradientNormal;
    GradientNormal = nullptr;
  }
  if (GradientMagnitude) {
    if (ContiguousGradientMagnitude) {
      delete[] ContiguousGradientMagnitude;
      ContiguousGradientMagnitude = nullptr;
    } else {
      for (int i = 0; i < NumberOfGradientSlices; ++i)
        delete[] GradientMagnitude[i];
    }
    delete[] GradientMagnitude;
    GradientMagnitude = nullptr;
  }
}

} // namespace TVX
