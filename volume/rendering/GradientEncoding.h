#pragma once

#include <vtkDataArray.h>
#include <vtkType.h>

class vtkDirectionEncoder;

namespace TVX {

// How the gradient pass does its arithmetic: one voxel at a time in portable
// code, or eight at a time with AVX2 where the processor has it. Both give
// the same bytes.
enum class GradientKernel { Portable, Vector };

// Vector where this processor runs it, else Portable.
GradientKernel best_gradient_kernel();

// The code vtkSphericalDirectionEncoder gives a unit normal (two bytes: the
// azimuth and the elevation, each rounded to its step), found with a cheap
// arctangent. A normal whose angle lies within that arctangent's error of a
// rounding boundary (a few in a thousand) is handed to `exact`, so the code
// is always the library's own.
unsigned short spherical_direction_code(const float normal[3], vtkDirectionEncoder* exact);

// The codes of `count` unit normals (or zero vectors) given as three
// arrays of components, found as `kernel` finds them in the gradient pass.
void spherical_direction_codes(const float* x, const float* y, const float* z, int count,
                               unsigned short* codes, vtkDirectionEncoder* exact, GradientKernel kernel);

// The largest error, in radians, of the arctangents behind the codes above:
// every code is checked across this margin on both sides.
double fast_angle_error_bound();
// Those arctangents, for (y, x) not both zero: the portable one in double
// precision, and the vector kernel's, which works in float precision
// (this is its very sequence of float operations, one lane of eight).
double fast_atan2(double y, double x);
float fast_atan2_float(float y, float x);

// Where the gradients of a volume go: one normal code and one magnitude
// byte per voxel, slice by slice.
struct GradientSlices {
  unsigned short** Normals;
  unsigned char** Magnitudes;
};

// Whether encode_gradients takes these scalars: one component of 8- or
// 16-bit integers (the kinds VTK's CPU ray caster encodes on its threads).
bool gradients_encodable(vtkDataArray* scalars);

// Calls `work` with the voxels of encodable scalars that fill `dims`, typed
// as they are stored, and gives back what it returns; false, calling
// nothing, for any other scalars or a count that does not fill `dims`.
template <class Work>
bool with_encodable_voxels(vtkDataArray* scalars, const int dims[3], Work&& work) {
  if (!gradients_encodable(scalars) || dims[0] < 1 || dims[1] < 1 || dims[2] < 1 ||
      scalars->GetNumberOfTuples() != static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2])
    return false;
  void* voxels = scalars->GetVoidPointer(0);
  switch (scalars->GetDataType()) {
  case VTK_UNSIGNED_CHAR: return work(static_cast<const unsigned char*>(voxels));
  case VTK_CHAR: return work(static_cast<const char*>(voxels));
  case VTK_UNSIGNED_SHORT: return work(static_cast<const unsigned short*>(voxels));
  case VTK_SHORT: return work(static_cast<const short*>(voxels));
  default: return false;
  }
}

// Encodes the shading normal and the gradient magnitude of every voxel of a
// one-component volume of 8- or 16-bit integers exactly as VTK's CPU ray
// caster does when it runs on `bands` threads: central differences scaled by
// the spacing, magnitudes scaled to a quarter of the scalar range (`range`,
// the array's own, which the caller reads so that this may run on another
// thread than the one that owns the array), and the
// z difference one-sided at the last slice of each of the `bands` equal
// bands of slices its threads split the volume into. Runs on every core,
// with `encoder` consulted only for the normals near a code boundary (all of
// them when it is not spherical). False, and nothing written, for any other
// kind of scalars.
bool encode_gradients(vtkDataArray* scalars, const double range[2], const int dims[3],
                      const double spacing[3], int bands, const GradientSlices& out,
                      vtkDirectionEncoder* encoder, GradientKernel kernel = best_gradient_kernel());

} // namespace TVX
