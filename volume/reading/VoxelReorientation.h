#pragma once

#include "fvkDicomLoader.h"

#include <cstddef>

namespace TVX {

// Where the voxels of a volume go when its grid is turned to point toward the
// patient's Right, Anterior and Superior (ITK's code LPI), and the geometry it
// has then: the same as ITK's OrientImageFilter gives, worked out without
// touching a voxel so that the voxels can be moved while they are written.
struct VoxelReorientation {
  // Of the turned volume.
  DicomImage::SizeType Size{{0, 0, 0}};
  DicomImage::SpacingType Spacing;
  DicomImage::PointType Origin;
  DicomImage::DirectionType Direction;
  // Turned axis j is source axis Order[j], run backwards when Flip[j].
  unsigned Order[3] = {0, 1, 2};
  bool Flip[3] = {false, false, false};

  bool MovesVoxels() const;

  // Where source voxel (x, y, z) lands in the turned volume's buffer:
  // First + x * Step[0] + y * Step[1] + z * Step[2].
  struct Offsets {
    std::ptrdiff_t First = 0;
    std::ptrdiff_t Step[3] = {1, 0, 0};
  };
  Offsets SourceOffsets() const;
};

// The orientation code of the patient axes nearest the grid's axes, each
// patient axis taken once: of all ways to pair them, the one closest in all
// (the first of equals), so a grid tilted exactly 45 degrees still has one.
itk::SpatialOrientation::ValidCoordinateOrientationFlags
nearest_orientation_code(const DicomImage::DirectionType& direction);

VoxelReorientation plan_patient_orientation(const DicomImage::SizeType& size, const DicomImage::SpacingType& spacing,
                                            const DicomImage::PointType& origin,
                                            const DicomImage::DirectionType& direction);

} // namespace TVX
