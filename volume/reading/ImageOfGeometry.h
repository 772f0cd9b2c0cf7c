#pragma once

#include <itkImage.h>

namespace TVX {

// A new ITK image laid out on the given grid (every region the whole size)
// but holding no voxels yet: the caller allocates them, or hands it memory of
// its own, or only wants the geometry.
template <class Image>
typename Image::Pointer new_image_of_geometry(const typename Image::SizeType& size,
                                              const typename Image::SpacingType& spacing,
                                              const typename Image::PointType& origin,
                                              const typename Image::DirectionType& direction) {
  auto image = Image::New();
  typename Image::RegionType region;
  region.SetSize(size);
  image->SetRegions(region);
  image->SetSpacing(spacing);
  image->SetOrigin(origin);
  image->SetDirection(direction);
  return image;
}

} // namespace TVX
