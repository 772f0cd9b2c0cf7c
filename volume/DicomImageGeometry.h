#pragma once

namespace TVX {

// A new ITK image of the given size, spacing, origin and direction, its
// pixels not yet allocated: the one place a DICOM volume's geometry becomes
// an image, whether the pixels come from the series, the helper's shared
// memory or a conversion.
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
