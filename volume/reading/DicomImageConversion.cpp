// The loader's volume handed to VTK. Kept apart from the loader itself, so
// that the DICOM helper, which never needs VTK, does not load its libraries.
#include "fvkDicomLoader.h"
#include "fvkSharedVoxelContainer.h"

#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkUnsignedShortArray.h>

#include <algorithm>

namespace TVX {

vtkImageData* convert_itk_to_vtk(DicomImage::Pointer image) {
  if (!image || !image->GetBufferPointer())
    return nullptr;
  const auto size = image->GetLargestPossibleRegion().GetSize();
  const vtkIdType count = static_cast<vtkIdType>(size[0]) * size[1] * size[2];
  if (static_cast<vtkIdType>(image->GetPixelContainer()->Size()) < count)
    return nullptr;

  auto* voxels = vtkUnsignedShortArray::New();
  auto* container = image->GetPixelContainer();
  if (container->GetContainerManageMemory()) {
    // VTK frees them as their owner did (ITK's new[] or a shared mapping).
    container->SetContainerManageMemory(false);
    voxels->SetArray(image->GetBufferPointer(), count, 0, vtkAbstractArray::VTK_DATA_ARRAY_USER_DEFINED);
    voxels->SetArrayFreeFunction(release_voxels);
    image->Initialize();
  } else {
    voxels->SetNumberOfValues(count);
    std::copy_n(image->GetBufferPointer(), count, voxels->GetPointer(0));
  }

  auto* output = vtkImageData::New();
  output->SetDimensions(static_cast<int>(size[0]), static_cast<int>(size[1]), static_cast<int>(size[2]));
  output->SetSpacing(image->GetSpacing()[0], image->GetSpacing()[1], image->GetSpacing()[2]);
  output->SetOrigin(image->GetOrigin()[0], image->GetOrigin()[1], image->GetOrigin()[2]);
  output->GetPointData()->SetScalars(voxels);
  voxels->Delete();
  return output;
}

} // namespace TVX
