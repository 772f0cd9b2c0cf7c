#pragma once

class vtkImageData;

namespace TVX {

// Inverts an image's voxels in place within the volume's scalar range: each
// value v becomes minimum + maximum - v, so the range maps onto itself, a
// signed type never leaves its limits, and inverting twice gives the image
// back. 8-, 16- and 32-bit integer images, signed or not, and float and
// double images are inverted; false, with nothing changed, for any other
// type (64-bit integers, which a double cannot hold exactly) or no image.
bool invert_voxels(vtkImageData* image, const double range[2]);

} // namespace TVX
