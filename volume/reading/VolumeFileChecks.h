#pragma once

#include <cstdint>
#include <string>

namespace TVX {

// Checks made before a volume file reaches VTK's or MetaIO's reader, which
// take a few hundred bytes declaring a huge, reversed or negative size, an
// element type they cannot hold or a data file that never ends at their
// word: they throw, allocate gigabytes or hang. Each gives the problem as a
// sentence for the user, or nothing when the file may be read. The bytes
// of the voxels a file declares come back where asked.

// A MetaImage header (.mhd or .mha) and the data it names: dimensions and
// element type readable, and the data file holding at least the voxels the
// header declares (or, compressed, enough bytes to expand to them).
std::string metaimage_file_problem(const std::string& path, uint64_t* declared_bytes = nullptr);

// A VTK image data file (.vti): an extent that is not reversed, data array
// types VTK reads as numbers, and a file large enough for the voxels its
// extent declares in its encoding.
std::string vti_file_problem(const std::string& path, uint64_t* declared_bytes = nullptr);

// Spacings no scanner or tool makes (zero, negative, not finite, below
// 1e-4 mm or above 1e5 mm): the views would ask for images of gigapixels.
std::string spacing_problem(const double spacing[3]);

// Origins farther than a kilometre from the scanner's centre (or not
// finite): no scan lies there, and the volume renderer fails on coordinates
// that large.
std::string origin_problem(const double origin[3]);

// The largest side of a slice image in pixels: the square-pixel stretch of
// a strongly anisotropic volume stops there.
constexpr int MaxSliceImageSide = 16384;

} // namespace TVX
