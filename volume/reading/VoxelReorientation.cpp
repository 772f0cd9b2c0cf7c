#include "VoxelReorientation.h"
#include "ImageOfGeometry.h"

#include <itkOrientImageFilter.h>

namespace TVX {

bool VoxelReorientation::MovesVoxels() const {
  for (unsigned j = 0; j < 3; ++j)
    if (Order[j] != j || Flip[j])
      return true;
  return false;
}

VoxelReorientation::Offsets VoxelReorientation::SourceOffsets() const {
  Offsets offsets;
  std::ptrdiff_t stride = 1;
  for (unsigned j = 0; j < 3; ++j) {
    const unsigned source = Order[j];
    if (Flip[j]) {
      offsets.First += static_cast<std::ptrdiff_t>(Size[j] - 1) * stride;
      offsets.Step[source] = -stride;
    } else {
      offsets.Step[source] = stride;
    }
    stride *= static_cast<std::ptrdiff_t>(Size[j]);
  }
  return offsets;
}

VoxelReorientation plan_patient_orientation(const DicomImage::SizeType& size, const DicomImage::SpacingType& spacing,
                                            const DicomImage::PointType& origin,
                                            const DicomImage::DirectionType& direction) {
  // An image without voxels: the filter only works out its output's geometry.
  auto source = new_image_of_geometry<DicomImage>(size, spacing, origin, direction);

  auto filter = itk::OrientImageFilter<DicomImage, DicomImage>::New();
  filter->UseImageDirectionOn();
  filter->SetDesiredCoordinateOrientation(itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_LPI);
  filter->SetInput(source);
  filter->UpdateOutputInformation();
  const DicomImage* turned = filter->GetOutput();

  VoxelReorientation plan;
  plan.Size = turned->GetLargestPossibleRegion().GetSize();
  plan.Spacing = turned->GetSpacing();
  plan.Origin = turned->GetOrigin();
  plan.Direction = turned->GetDirection();
  for (unsigned j = 0; j < 3; ++j) {
    plan.Order[j] = filter->GetPermuteOrder()[j];
    plan.Flip[j] = filter->GetFlipAxes()[j];
  }
  return plan;
}

} // namespace TVX
