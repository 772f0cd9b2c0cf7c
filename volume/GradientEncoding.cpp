#include "GradientEncoding.h"

#include "ParallelFor.h"

#include <vtkDataArray.h>
#include <vtkSphericalDirectionEncoder.h>
#include <vtkType.h>

#include <cmath>
#include <vector>

// Every floating-point step below repeats VTK's own, in the same precision
// and order, so that the bytes come out the same: no contraction into fused
// multiply-adds on machines that have them.
#pragma GCC optimize("fp-contract=off")

namespace TVX {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degrees_per_radian = 57.29577951308232; // vtkMath::DegreesFromRadians
constexpr int zero_normal_code = 255 * 256;
constexpr double angle_error_bound = 1e-4; // radians, ten times the arctangent's worst

// atan(a) for a in [0, 1]: a minimax polynomial whose error stays below
// 1e-5 rad.
inline double atan_unit(double a) {
  const double s = a * a;
  return a * (0.99997726 +
              s * (-0.33262347 + s * (0.19354346 + s * (-0.11643287 + s * (0.05265332 + s * -0.01172120)))));
}

inline double atan2_approx(double y, double x) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  const double small = ax < ay ? ax : ay, large = ax < ay ? ay : ax;
  const double a = atan_unit(small / large);
  const double octant = ay > ax ? pi / 2 - a : a;
  const double half = x < 0 ? pi - octant : octant;
  return y < 0 ? -half : half;
}

// The azimuth byte for an angle in radians, through the very steps and
// float roundings the spherical encoder takes after its atan2.
inline int azimuth_byte(double radians) {
  float theta = static_cast<float>(radians * degrees_per_radian);
  theta = (theta < 0.0) ? (theta + 360.0) : theta;
  theta = (theta >= 360.0) ? (theta - 360.0) : theta;
  int byte = static_cast<int>(theta * 255.0 / 359.0 + 0.5);
  byte = byte < 0 ? 0 : byte;
  return byte > 255 ? 255 : byte;
}

int exact_code(const float normal[3], vtkDirectionEncoder* exact) {
  float copy[3] = {normal[0], normal[1], normal[2]};
  return exact->GetEncodedDirection(copy);
}

// What decides a direction code without the library's atan2 and asin.
// The elevation byte only rises with z, so it is found among the z at which
// it steps up; the azimuth byte from a cheap arctangent. A normal within the
// error margin of a step (or of the azimuth's wrap at 0 degrees) gets -1,
// to be coded by the library.
class DirectionCodeTables {
public:
  DirectionCodeTables() {
    for (int k = 1; k <= 254; ++k)
      ElevationSteps[k] = std::sin(((k - 0.5) * 180.0 / 254.0 - 90.0) * pi / 180.0);
    ElevationSteps[0] = -2;
    ElevationSteps[255] = 2;
    int k = 0;
    for (int b = 0; b < bins; ++b) {
      const double low = -1 + 2.0 * b / bins;
      while (ElevationSteps[k + 1] <= low)
        ++k;
      BinStart[b] = static_cast<unsigned char>(k);
    }
    AzimuthOfZeroX[0] = azimuth_byte(3 * pi / 2);
    AzimuthOfZeroX[1] = azimuth_byte(pi / 2);
    AzimuthOfZeroY[0] = azimuth_byte(pi);
    AzimuthOfZeroY[1] = azimuth_byte(0);
  }

  int Code(const float n[3]) const {
    const float x = n[0], y = n[1], z = n[2];
    if (x == 0.0 && y == 0.0 && z == 0.0)
      return zero_normal_code;
    const int elevation = Elevation(z);
    if (elevation < 0)
      return -1;
    // On the axes the library's angles are exact (its own rule for x = 0,
    // atan2's 0 and 180 degrees for y = 0): no margin needed.
    if (x == 0)
      return AzimuthOfZeroX[y > 0] + elevation * 256;
    if (y == 0)
      return AzimuthOfZeroY[x > 0] + elevation * 256;
    const double angle = atan2_approx(y, x) * (180 / pi);
    const double degrees = angle < 0 ? angle + 360 : angle;
    const double position = degrees * (255.0 / 359.0) + 0.5;
    const int azimuth = static_cast<int>(position);
    const double within = position - azimuth;
    const bool near_step = (within < azimuth_margin) | (within > 1 - azimuth_margin) |
                           (degrees < wrap_margin) | (degrees > 360 - wrap_margin);
    if (near_step)
      return -1;
    return (azimuth > 255 ? 255 : azimuth) + elevation * 256;
  }

private:
  // Fine enough that no bin holds more than one step (the closest two, near
  // the poles, lie 7.7e-5 apart).
  static constexpr int bins = 1 << 16;
  // The arctangent's error bound, in azimuth steps, plus the float rounding
  // of the library's angle (under 5e-5 degrees).
  static constexpr double azimuth_margin = angle_error_bound * (180 / pi) * (255.0 / 359.0) + 1e-4;
  static constexpr double wrap_margin = angle_error_bound * (180 / pi) + 1e-3;
  // The library rounds the elevation to a float: under 1e-7 rad.
  static constexpr double elevation_margin = 1e-6;

  int Elevation(float z) const {
    // Rounding can leave |z| a hair above 1, where the library's asin
    // fails and its code with it: let it have those.
    if (!(z >= -1.0f && z <= 1.0f))
      return -1;
    int bin = static_cast<int>((z + 1.0) * (bins / 2));
    bin = bin >= bins ? bins - 1 : bin;
    int k = BinStart[bin];
    k += ElevationSteps[k + 1] <= z;
    const bool near_step = (z - ElevationSteps[k] < elevation_margin) | (ElevationSteps[k + 1] - z < elevation_margin);
    return near_step ? -1 : k;
  }

  double ElevationSteps[256]; // [k]: the z from which the byte is k; sentinels at 0 and 255
  unsigned char BinStart[bins];
  int AzimuthOfZeroX[2];
  int AzimuthOfZeroY[2];
};

const DirectionCodeTables& direction_code_tables() {
  static const DirectionCodeTables tables;
  return tables;
}

// The code of a normal: from the tables when the encoder is spherical, else
// (or near a step) from the encoder.
inline unsigned short direction_code(const float n[3], const DirectionCodeTables* tables,
                                     vtkDirectionEncoder* encoder) {
  const int code = tables ? tables->Code(n) : -1;
  return static_cast<unsigned short>(code >= 0 ? code : exact_code(n, encoder));
}

// The CPU ray caster's gradient pass over slices [first, last) of the band
// that ends (exclusive) at band_end.
template <class T>
void encode_slices(const T* voxels, const int dims[3], const double spacing[3], const double range[2],
                   int first, int last, int band_end, const GradientSlices& out, vtkDirectionEncoder* encoder,
                   const DirectionCodeTables* tables) {
  const double average = (spacing[0] + spacing[1] + spacing[2]) / 3.0;
  const double aspect[3] = {spacing[0] * 2.0 / average, spacing[1] * 2.0 / average, spacing[2] * 2.0 / average};
  const vtkIdType yinc = dims[0];
  const vtkIdType zinc = yinc * static_cast<vtkIdType>(dims[1]);
  float scale;
  if (range[1] - range[0])
    scale = 255.0 / (0.25 * (range[1] - range[0]));
  else
    scale = 1.0;
  const int width = dims[0], height = dims[1];
  std::vector<int> dx(width), dy(width), dz(width);

  for (int z = first; z < last; ++z) {
    for (int y = 0; y < height; ++y) {
      const T* row = voxels + z * zinc + y * yinc;
      dx[0] = row[0];
      for (int x = 1; x < width; ++x)
        dx[x] = row[x - 1];
      for (int x = 0; x < width - 1; ++x)
        dx[x] -= row[x + 1];
      dx[width - 1] -= row[width - 1];

      const T* before = y > 0 ? row - yinc : row;
      const T* after = y < height - 1 ? row + yinc : row;
      for (int x = 0; x < width; ++x)
        dy[x] = static_cast<int>(before[x]) - static_cast<int>(after[x]);
      before = z > 0 ? row - zinc : row;
      after = z < band_end - 1 ? row + zinc : row;
      for (int x = 0; x < width; ++x)
        dz[x] = static_cast<int>(before[x]) - static_cast<int>(after[x]);

      unsigned short* codes = out.Normals[z] + y * yinc;
      unsigned char* magnitudes = out.Magnitudes[z] + y * yinc;
      for (int x = 0; x < width; ++x) {
        float n[3];
        n[0] = dx[x];
        n[1] = dy[x];
        n[2] = dz[x];
        n[0] /= aspect[0];
        n[1] /= aspect[1];
        n[2] /= aspect[2];
        const float t = std::sqrt((double)(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
        float gvalue = t * scale;
        gvalue = (gvalue < 0.0) ? (0.0) : (gvalue);
        gvalue = (gvalue > 255.0) ? (255.0) : (gvalue);
        if (t > 0.0) {
          n[0] /= t;
          n[1] /= t;
          n[2] /= t;
        } else {
          n[0] = n[1] = n[2] = 0.0;
        }
        magnitudes[x] = static_cast<unsigned char>(gvalue + 0.5);
        codes[x] = direction_code(n, tables, encoder);
      }
    }
  }
}

// The first slice of band k of `bands`, as VTK's threads compute it.
int band_start(int k, int bands, int depth) {
  return static_cast<int>((static_cast<float>(k) / static_cast<float>(bands)) * depth);
}

template <class T>
void encode_all(const T* voxels, const int dims[3], const double spacing[3], const double range[2], int bands,
                const GradientSlices& out, vtkDirectionEncoder* encoder) {
  const DirectionCodeTables* tables =
      encoder->IsA("vtkSphericalDirectionEncoder") ? &direction_code_tables() : nullptr;
  std::vector<int> band_end(dims[2]);
  for (int k = 0; k < bands; ++k)
    for (int z = band_start(k, bands, dims[2]); z < band_start(k + 1, bands, dims[2]); ++z)
      band_end[z] = band_start(k + 1, bands, dims[2]);
  parallel_for(static_cast<size_t>(dims[2]), [&](size_t z) {
    const int slice = static_cast<int>(z);
    encode_slices(voxels, dims, spacing, range, slice, slice + 1, band_end[slice], out, encoder, tables);
    return true;
  });
}

} // namespace

double fast_angle_error_bound() {
  return angle_error_bound;
}

double fast_atan2(double y, double x) {
  return atan2_approx(y, x);
}

unsigned short spherical_direction_code(const float normal[3], vtkDirectionEncoder* exact) {
  const int code = direction_code_tables().Code(normal);
  return static_cast<unsigned short>(code >= 0 ? code : exact_code(normal, exact));
}

bool gradients_encodable(vtkDataArray* scalars) {
  if (!scalars || scalars->GetNumberOfComponents() != 1)
    return false;
  switch (scalars->GetDataType()) {
  case VTK_UNSIGNED_CHAR:
  case VTK_CHAR:
  case VTK_UNSIGNED_SHORT:
  case VTK_SHORT:
    return true;
  default:
    return false;
  }
}

bool encode_gradients(vtkDataArray* scalars, const double range[2], const int dims[3], const double spacing[3],
                      int bands, const GradientSlices& out, vtkDirectionEncoder* encoder) {
  if (!gradients_encodable(scalars) || !encoder || bands < 1)
    return false;
  if (dims[0] < 1 || dims[1] < 1 || dims[2] < 1 ||
      scalars->GetNumberOfTuples() != static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2])
    return false;
  void* voxels = scalars->GetVoidPointer(0);
  switch (scalars->GetDataType()) {
  case VTK_UNSIGNED_CHAR:
    encode_all(static_cast<const unsigned char*>(voxels), dims, spacing, range, bands, out, encoder);
    return true;
  case VTK_CHAR:
    encode_all(static_cast<const char*>(voxels), dims, spacing, range, bands, out, encoder);
    return true;
  case VTK_UNSIGNED_SHORT:
    encode_all(static_cast<const unsigned short*>(voxels), dims, spacing, range, bands, out, encoder);
    return true;
  case VTK_SHORT:
    encode_all(static_cast<const short*>(voxels), dims, spacing, range, bands, out, encoder);
    return true;
  default:
    return false;
  }
}

} // namespace TVX
