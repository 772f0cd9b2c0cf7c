/*
 * Works out how a volume's grid is turned to fixed patient axes without moving a voxel. The
 * direction matrix is first reduced to one of ITK's orientation codes, then an ITK filter given an
 * image without voxels supplies the axis order, the flips and the new geometry. The resulting plan
 * also yields linear offsets for writing source voxels straight to their turned places.
 */
#include "VoxelReorientation.h"
#include "ImageOfGeometry.h"

#include <itkOrientImageFilter.h>

#include <algorithm>
#include <cmath>

namespace TVX {

// False means every voxel keeps its index, so the source buffer already has the turned layout.
bool VoxelReorientation::MovesVoxels() const {
  for (unsigned j = 0; j < 3; ++j)
    if (Order[j] != j || Flip[j])
      return true;
  return false;
}

VoxelReorientation::Offsets VoxelReorientation::SourceOffsets() const {
  Offsets offsets;
  std::ptrdiff_t stride = 1;
  // The stride grows along the turned axes, but each step is stored under the source axis that
  // feeds it. With Size 4, 3, 2, Order 1, 0, 2 and only Flip[1] set, First is 8 and Step is -4, 1,
  // 12: source voxel (2, 3, 1) lands at 8 - 8 + 3 + 12 = 15.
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

itk::SpatialOrientation::ValidCoordinateOrientationFlags
nearest_orientation_code(const DicomImage::DirectionType& direction) {
  using namespace itk::SpatialOrientation;
  // ITK's code names the side each grid axis comes from.
  static const CoordinateTerms from_side[3][2] = {{ITK_COORDINATE_Right, ITK_COORDINATE_Left},
                                                  {ITK_COORDINATE_Anterior, ITK_COORDINATE_Posterior},
                                                  {ITK_COORDINATE_Inferior, ITK_COORDINATE_Superior}};
  static const CoordinateMajornessTerms place[3] = {ITK_COORDINATE_PrimaryMinor, ITK_COORDINATE_SecondaryMinor,
                                                     ITK_COORDINATE_TertiaryMinor};
  // Patient axis of grid axis j: pairing[j].
  unsigned pairing[3] = {0, 1, 2}, best[3] = {0, 1, 2};
  double closest = -1;
  // All six pairings are visited only because the array starts sorted.
  do {
    double closeness = 0;
    for (unsigned j = 0; j < 3; ++j)
      closeness += std::abs(direction[pairing[j]][j]);
    // A margin keeps rounding from choosing among pairings that are equal.
    if (closeness > closest + 1e-9) {
      closest = closeness;
      std::copy_n(pairing, 3, best);
    }
  } while (std::next_permutation(pairing, pairing + 3));
  unsigned code = 0;
  // A positive entry runs toward Left, Posterior or Superior, so the axis comes from the opposite
  // side: the identity matrix gives Right, Anterior, Inferior.
  for (unsigned j = 0; j < 3; ++j)
    code += static_cast<unsigned>(from_side[best[j]][direction[best[j]][j] < 0 ? 1 : 0]) << place[j];
  return static_cast<ValidCoordinateOrientationFlags>(code);
}

VoxelReorientation plan_patient_orientation(const DicomImage::SizeType& size, const DicomImage::SpacingType& spacing,
                                            const DicomImage::PointType& origin,
                                            const DicomImage::DirectionType& direction) {
  // An image without voxels: the filter only works out its output's geometry.
  auto source = new_image_of_geometry<DicomImage>(size, spacing, origin, direction);

  auto filter = itk::OrientImageFilter<DicomImage, DicomImage>::New();
  // Otherwise the filter would derive the code from the direction matrix itself.
  filter->UseImageDirectionOff();
  filter->SetGivenCoordinateOrientation(nearest_orientation_code(direction));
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
