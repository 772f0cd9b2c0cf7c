#include "GradientEncoding.h"

#include "ParallelFor.h"

#include <vtkDataArray.h>
#include <vtkSphericalDirectionEncoder.h>
#include <vtkType.h>

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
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
// Radians: five times the worst error of either arctangent below (2e-6).
constexpr double angle_error_bound = 1e-5;

// atan(a) for a in [0, 1]: a minimax polynomial whose error stays below
// 2e-6 rad.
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

// The same arctangent in float precision, written as the vector kernel
// computes it lane by lane: every product and sum in this order.
constexpr float half_pi_float = 1.57079632679489661923f;
constexpr float pi_float = 3.14159265358979323846f;
constexpr float atan_coefficients[6] = {0.99997726f, -0.33262347f, 0.19354346f,
                                        -0.11643287f, 0.05265332f, -0.01172120f};

inline float atan_unit_float(float a) {
  const float s = a * a;
  float p = atan_coefficients[5];
  for (int i = 4; i >= 0; --i)
    p = atan_coefficients[i] + s * p;
  return a * p;
}

inline float atan2_approx_float(float y, float x) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float small = ax < ay ? ax : ay, large = ax < ay ? ay : ax;
  const float a = atan_unit_float(small / large);
  const float octant = ay > ax ? half_pi_float - a : a;
  const float half = x < 0 ? pi_float - octant : octant;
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
  // Fine enough that no bin holds more than one step (the closest two, near
  // the poles, lie 7.7e-5 apart) and that few bins hold one.
  static constexpr int bins = 1 << 18;
  // What ElevationOfBin holds for a bin near a step.
  static constexpr int undecided = 255;
  // The arctangent's error bound, in azimuth steps, plus the float rounding
  // of the library's angle (under 5e-5 degrees).
  static constexpr double azimuth_margin = angle_error_bound * (180 / pi) * (255.0 / 359.0) + 1e-4;
  static constexpr double wrap_margin = angle_error_bound * (180 / pi) + 1e-3;
  // The library rounds the elevation to a float: under 1e-7 rad.
  static constexpr double elevation_margin = 1e-6;

  DirectionCodeTables() {
    for (int k = 1; k <= 254; ++k)
      ElevationSteps[k] = std::sin(((k - 0.5) * 180.0 / 254.0 - 90.0) * pi / 180.0);
    ElevationSteps[0] = -2;
    ElevationSteps[255] = 2;
    // The vector kernel finds a bin in float precision: off by at most
    // 6e-8 in z, so its bins keep twice the margin from every step.
    constexpr double bin_margin = 2 * elevation_margin;
    int k = 0;
    for (int b = 0; b < bins; ++b) {
      const double low = -1 + 2.0 * b / bins, high = -1 + 2.0 * (b + 1) / bins;
      while (ElevationSteps[k + 1] <= low)
        ++k;
      BinStart[b] = static_cast<unsigned char>(k);
      const bool clear = ElevationSteps[k] < low - bin_margin && high + bin_margin < ElevationSteps[k + 1];
      ElevationOfBin[b] = static_cast<unsigned char>(clear ? k : undecided);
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

  // The elevation byte of every z in a bin, or `undecided`; three spare
  // bytes for the vector kernel's four-byte loads.
  unsigned char ElevationOfBin[bins + 3] = {};
  int AzimuthOfZeroX[2]; // [y > 0]
  int AzimuthOfZeroY[2]; // [x > 0]

private:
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

// What turns one voxel's differences into its magnitude byte and normal.
struct GradientScaling {
  double Aspect[3];
  float Scale;
};

GradientScaling gradient_scaling(const double spacing[3], const double range[2]) {
  GradientScaling scaling;
  const double average = (spacing[0] + spacing[1] + spacing[2]) / 3.0;
  for (int i = 0; i < 3; ++i)
    scaling.Aspect[i] = spacing[i] * 2.0 / average;
  if (range[1] - range[0])
    scaling.Scale = 255.0 / (0.25 * (range[1] - range[0]));
  else
    scaling.Scale = 1.0;
  return scaling;
}

// Voxels [begin, end) of a row, from their x, y and z differences, one at a
// time as the CPU ray caster does it.
void encode_row_portable(const int* dx, const int* dy, const int* dz, int begin, int end,
                         const GradientScaling& scaling, unsigned short* codes, unsigned char* magnitudes,
                         const DirectionCodeTables* tables, vtkDirectionEncoder* encoder) {
  for (int x = begin; x < end; ++x) {
    float n[3];
    n[0] = dx[x];
    n[1] = dy[x];
    n[2] = dz[x];
    n[0] /= scaling.Aspect[0];
    n[1] /= scaling.Aspect[1];
    n[2] /= scaling.Aspect[2];
    const float t = std::sqrt((double)(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
    float gvalue = t * scaling.Scale;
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

// The vector kernel: eight voxels at a time, each lane taking the very
// float and double steps of the portable code above (IEEE arithmetic gives
// the same bits in a vector lane), and the direction codes from the tables
// with the float arctangent; a lane near a code boundary is redone by the
// portable code.
#define GRADIENT_VECTOR_TARGET __attribute__((target("avx2")))

// float(double(d) / aspect) for eight integer differences, as the portable
// code's division of a float by a double.
GRADIENT_VECTOR_TARGET inline __m256 divided_by_aspect(__m256i d, __m256d aspect) {
  const __m128 low = _mm256_cvtpd_ps(_mm256_div_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(d)), aspect));
  const __m128 high = _mm256_cvtpd_ps(_mm256_div_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(d, 1)), aspect));
  return _mm256_set_m128(high, low);
}

GRADIENT_VECTOR_TARGET inline __m256 vector_atan2(__m256 y, __m256 x) {
  const __m256 sign = _mm256_set1_ps(-0.0f);
  const __m256 ax = _mm256_andnot_ps(sign, x), ay = _mm256_andnot_ps(sign, y);
  const __m256 y_wider = _mm256_cmp_ps(ay, ax, _CMP_GT_OQ);
  // As the scalar's `ax < ay ? ax : ay`: equal magnitudes give the same a.
  const __m256 small = _mm256_blendv_ps(ay, ax, _mm256_cmp_ps(ax, ay, _CMP_LT_OQ));
  const __m256 large = _mm256_blendv_ps(ax, ay, _mm256_cmp_ps(ax, ay, _CMP_LT_OQ));
  const __m256 a = _mm256_div_ps(small, large);
  const __m256 s = _mm256_mul_ps(a, a);
  __m256 p = _mm256_set1_ps(atan_coefficients[5]);
  for (int i = 4; i >= 0; --i)
    p = _mm256_add_ps(_mm256_set1_ps(atan_coefficients[i]), _mm256_mul_ps(s, p));
  const __m256 r = _mm256_mul_ps(a, p);
  const __m256 octant = _mm256_blendv_ps(r, _mm256_sub_ps(_mm256_set1_ps(half_pi_float), r), y_wider);
  const __m256 x_negative = _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_LT_OQ);
  const __m256 half = _mm256_blendv_ps(octant, _mm256_sub_ps(_mm256_set1_ps(pi_float), octant), x_negative);
  const __m256 y_negative = _mm256_cmp_ps(y, _mm256_setzero_ps(), _CMP_LT_OQ);
  return _mm256_blendv_ps(half, _mm256_xor_ps(half, sign), y_negative);
}

// The codes of eight normals (zero where `nonzero` is clear) and, as a bit
// mask, the lanes the tables cannot decide.
GRADIENT_VECTOR_TARGET inline __m256i vector_codes(__m256 x, __m256 y, __m256 z, __m256 nonzero,
                                                   const DirectionCodeTables& tables, int& undecided) {
  const __m256 zero = _mm256_setzero_ps();
  // Elevation: the bin's byte, undecided near a step or for |z| past 1.
  const __m256 z_valid = _mm256_and_ps(_mm256_cmp_ps(z, _mm256_set1_ps(-1.0f), _CMP_GE_OQ),
                                       _mm256_cmp_ps(z, _mm256_set1_ps(1.0f), _CMP_LE_OQ));
  __m256i bin = _mm256_cvttps_epi32(
      _mm256_mul_ps(_mm256_add_ps(z, _mm256_set1_ps(1.0f)), _mm256_set1_ps(DirectionCodeTables::bins / 2)));
  bin = _mm256_min_epi32(_mm256_max_epi32(bin, _mm256_setzero_si256()),
                         _mm256_set1_epi32(DirectionCodeTables::bins - 1));
  const __m256i elevation = _mm256_and_si256(
      _mm256_i32gather_epi32(reinterpret_cast<const int*>(tables.ElevationOfBin), bin, 1), _mm256_set1_epi32(0xff));
  const __m256 elevation_undecided = _mm256_or_ps(
      _mm256_castsi256_ps(_mm256_cmpeq_epi32(elevation, _mm256_set1_epi32(DirectionCodeTables::undecided))),
      _mm256_xor_ps(z_valid, _mm256_castsi256_ps(_mm256_set1_epi32(-1))));

  // Azimuth: exact on the axes, else from the arctangent with its margins.
  const __m256 degrees_signed = _mm256_mul_ps(vector_atan2(y, x), _mm256_set1_ps(static_cast<float>(180 / pi)));
  const __m256 degrees =
      _mm256_blendv_ps(degrees_signed, _mm256_add_ps(degrees_signed, _mm256_set1_ps(360.0f)),
                       _mm256_cmp_ps(degrees_signed, zero, _CMP_LT_OQ));
  const __m256 position = _mm256_add_ps(_mm256_mul_ps(degrees, _mm256_set1_ps(255.0f / 359.0f)), _mm256_set1_ps(0.5f));
  __m256i azimuth = _mm256_cvttps_epi32(position);
  const __m256 within = _mm256_sub_ps(position, _mm256_cvtepi32_ps(azimuth));
  const float margin = static_cast<float>(DirectionCodeTables::azimuth_margin);
  const float wrap = static_cast<float>(DirectionCodeTables::wrap_margin);
  __m256 azimuth_undecided = _mm256_or_ps(
      _mm256_or_ps(_mm256_cmp_ps(within, _mm256_set1_ps(margin), _CMP_LT_OQ),
                   _mm256_cmp_ps(within, _mm256_set1_ps(1 - margin), _CMP_GT_OQ)),
      _mm256_or_ps(_mm256_cmp_ps(degrees, _mm256_set1_ps(wrap), _CMP_LT_OQ),
                   _mm256_cmp_ps(degrees, _mm256_set1_ps(360 - wrap), _CMP_GT_OQ)));
  azimuth = _mm256_min_epi32(azimuth, _mm256_set1_epi32(255));
  const __m256 x_zero = _mm256_cmp_ps(x, zero, _CMP_EQ_OQ);
  const __m256 y_zero = _mm256_cmp_ps(y, zero, _CMP_EQ_OQ);
  const __m256i on_y_axis = _mm256_castps_si256(_mm256_blendv_ps(
      _mm256_castsi256_ps(_mm256_set1_epi32(tables.AzimuthOfZeroX[0])),
      _mm256_castsi256_ps(_mm256_set1_epi32(tables.AzimuthOfZeroX[1])), _mm256_cmp_ps(y, zero, _CMP_GT_OQ)));
  const __m256i on_x_axis = _mm256_castps_si256(_mm256_blendv_ps(
      _mm256_castsi256_ps(_mm256_set1_epi32(tables.AzimuthOfZeroY[0])),
      _mm256_castsi256_ps(_mm256_set1_epi32(tables.AzimuthOfZeroY[1])), _mm256_cmp_ps(x, zero, _CMP_GT_OQ)));
  // y = 0 first, so that x = 0 wins where both are (only with z = +-1).
  azimuth = _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(azimuth), _mm256_castsi256_ps(on_x_axis), y_zero));
  azimuth = _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(azimuth), _mm256_castsi256_ps(on_y_axis), x_zero));
  azimuth_undecided = _mm256_andnot_ps(_mm256_or_ps(x_zero, y_zero), azimuth_undecided);

  const __m256i code = _mm256_add_epi32(azimuth, _mm256_slli_epi32(elevation, 8));
  const __m256i codes = _mm256_castps_si256(_mm256_blendv_ps(
      _mm256_castsi256_ps(_mm256_set1_epi32(zero_normal_code)), _mm256_castsi256_ps(code), nonzero));
  undecided = _mm256_movemask_ps(_mm256_and_ps(nonzero, _mm256_or_ps(elevation_undecided, azimuth_undecided)));
  return codes;
}

GRADIENT_VECTOR_TARGET inline void store_codes(unsigned short* out, __m256i codes) {
  const __m128i packed = _mm_packus_epi32(_mm256_castsi256_si128(codes), _mm256_extracti128_si256(codes, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
}

// Eight voxels from their x, y and z differences: their magnitude bytes and
// codes.
GRADIENT_VECTOR_TARGET inline void encode_block_vector(__m256i dx, __m256i dy, __m256i dz,
                                                       const GradientScaling& scaling, const __m256d aspect[3],
                                                       unsigned short* codes, unsigned char* magnitudes,
                                                       const DirectionCodeTables& tables,
                                                       vtkDirectionEncoder* encoder) {
  const __m256 zero = _mm256_setzero_ps();
  __m256 nx = divided_by_aspect(dx, aspect[0]);
  __m256 ny = divided_by_aspect(dy, aspect[1]);
  __m256 nz = divided_by_aspect(dz, aspect[2]);
  const __m256 sum =
      _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(nx, nx), _mm256_mul_ps(ny, ny)), _mm256_mul_ps(nz, nz));
  // A float square root equals the double one rounded to float (double
  // carries more than twice float's digits).
  const __m256 t = _mm256_sqrt_ps(sum);

  // Rounding half up as the double sum gvalue + 0.5 does: the whole part
  // and whether the exact fraction reaches one half.
  const __m256 g = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(t, _mm256_set1_ps(scaling.Scale)), zero),
                                 _mm256_set1_ps(255.0f));
  const __m256i whole = _mm256_cvttps_epi32(g);
  const __m256 half_up =
      _mm256_cmp_ps(_mm256_sub_ps(g, _mm256_cvtepi32_ps(whole)), _mm256_set1_ps(0.5f), _CMP_GE_OQ);
  const __m256i bytes = _mm256_sub_epi32(whole, _mm256_castps_si256(half_up));
  const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(magnitudes), _mm_packus_epi16(words, words));

  const __m256 nonzero = _mm256_cmp_ps(t, zero, _CMP_GT_OQ);
  nx = _mm256_and_ps(_mm256_div_ps(nx, t), nonzero);
  ny = _mm256_and_ps(_mm256_div_ps(ny, t), nonzero);
  nz = _mm256_and_ps(_mm256_div_ps(nz, t), nonzero);
  int undecided = 0;
  store_codes(codes, vector_codes(nx, ny, nz, nonzero, tables, undecided));
  if (undecided) {
    alignas(32) float lanes[3][8];
    _mm256_store_ps(lanes[0], nx);
    _mm256_store_ps(lanes[1], ny);
    _mm256_store_ps(lanes[2], nz);
    for (int lane = 0; lane < 8; ++lane)
      if (undecided & (1 << lane)) {
        const float n[3] = {lanes[0][lane], lanes[1][lane], lanes[2][lane]};
        codes[lane] = direction_code(n, &tables, encoder);
      }
  }
}

// Eight voxel values widened to ints.
template <class T>
GRADIENT_VECTOR_TARGET inline __m256i widened(const T* values) {
  static_assert(sizeof(T) <= 2, "8- or 16-bit voxels");
  if constexpr (sizeof(T) == 2) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
    return std::is_signed<T>::value ? _mm256_cvtepi16_epi32(v) : _mm256_cvtepu16_epi32(v);
  } else {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(values));
    return std::is_signed<T>::value ? _mm256_cvtepi8_epi32(v) : _mm256_cvtepu8_epi32(v);
  }
}

// The rows around one row of voxels: the row itself, the rows before and
// after it along y, and along z, each the row itself at an edge.
template <class T>
struct RowNeighbours {
  const T* Row;
  const T* Above;
  const T* Below;
  const T* Front;
  const T* Back;
};

// Voxels [first, first + count) of a row, count <= 8, through the vector
// code: the differences one by one (one-sided at the row's ends), the rest
// in the lanes.
template <class T>
GRADIENT_VECTOR_TARGET void encode_lanes_vector(const RowNeighbours<T>& rows, int width, int first, int count,
                                                const GradientScaling& scaling, const __m256d aspect[3],
                                                unsigned short* codes, unsigned char* magnitudes,
                                                const DirectionCodeTables& tables, vtkDirectionEncoder* encoder) {
  alignas(32) int d[3][8] = {};
  for (int lane = 0; lane < count; ++lane) {
    const int x = first + lane;
    d[0][lane] = static_cast<int>(rows.Row[x > 0 ? x - 1 : 0]) -
                 static_cast<int>(rows.Row[x < width - 1 ? x + 1 : width - 1]);
    d[1][lane] = static_cast<int>(rows.Above[x]) - static_cast<int>(rows.Below[x]);
    d[2][lane] = static_cast<int>(rows.Front[x]) - static_cast<int>(rows.Back[x]);
  }
  unsigned short lane_codes[8];
  alignas(8) unsigned char lane_magnitudes[8];
  encode_block_vector(_mm256_load_si256(reinterpret_cast<const __m256i*>(d[0])),
                      _mm256_load_si256(reinterpret_cast<const __m256i*>(d[1])),
                      _mm256_load_si256(reinterpret_cast<const __m256i*>(d[2])), scaling, aspect, lane_codes,
                      lane_magnitudes, tables, encoder);
  std::copy(lane_codes, lane_codes + count, codes + first);
  std::copy(lane_magnitudes, lane_magnitudes + count, magnitudes + first);
}

// A row of voxels, eight at a time, the differences taken straight from the
// voxels between the row's two ends.
template <class T>
GRADIENT_VECTOR_TARGET void encode_row_vector(const RowNeighbours<T>& rows, int width,
                                              const GradientScaling& scaling, unsigned short* codes,
                                              unsigned char* magnitudes, const DirectionCodeTables& tables,
                                              vtkDirectionEncoder* encoder) {
  const __m256d aspect[3] = {_mm256_set1_pd(scaling.Aspect[0]), _mm256_set1_pd(scaling.Aspect[1]),
                             _mm256_set1_pd(scaling.Aspect[2])};
  const int head = std::min(width, 8);
  encode_lanes_vector(rows, width, 0, head, scaling, aspect, codes, magnitudes, tables, encoder);
  int x = head;
  // Whole blocks of eight whose x neighbours both lie in the row.
  for (; x + 8 <= width - 1; x += 8) {
    const __m256i dx = _mm256_sub_epi32(widened(rows.Row + x - 1), widened(rows.Row + x + 1));
    const __m256i dy = _mm256_sub_epi32(widened(rows.Above + x), widened(rows.Below + x));
    const __m256i dz = _mm256_sub_epi32(widened(rows.Front + x), widened(rows.Back + x));
    encode_block_vector(dx, dy, dz, scaling, aspect, codes + x, magnitudes + x, tables, encoder);
  }
  for (; x < width; x += 8)
    encode_lanes_vector(rows, width, x, std::min(8, width - x), scaling, aspect, codes, magnitudes, tables,
                        encoder);
}

GRADIENT_VECTOR_TARGET void direction_codes_vector(const float* x, const float* y, const float* z, int count,
                                                   unsigned short* codes, const DirectionCodeTables& tables,
                                                   vtkDirectionEncoder* exact) {
  const __m256 zero = _mm256_setzero_ps();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 nx = _mm256_loadu_ps(x + i), ny = _mm256_loadu_ps(y + i), nz = _mm256_loadu_ps(z + i);
    const __m256 nonzero = _mm256_or_ps(_mm256_or_ps(_mm256_cmp_ps(nx, zero, _CMP_NEQ_UQ),
                                                     _mm256_cmp_ps(ny, zero, _CMP_NEQ_UQ)),
                                        _mm256_cmp_ps(nz, zero, _CMP_NEQ_UQ));
    int undecided = 0;
    store_codes(codes + i, vector_codes(nx, ny, nz, nonzero, tables, undecided));
    for (int lane = 0; lane < 8; ++lane)
      if (undecided & (1 << lane)) {
        const float n[3] = {x[i + lane], y[i + lane], z[i + lane]};
        codes[i + lane] = direction_code(n, &tables, exact);
      }
  }
  for (; i < count; ++i) {
    const float n[3] = {x[i], y[i], z[i]};
    codes[i] = direction_code(n, &tables, exact);
  }
}

// A row's differences along x, y and z, as the CPU ray caster takes them
// (one-sided at the volume's faces and at the last slice of a band).
template <class T>
void row_differences(const RowNeighbours<T>& rows, int width, int* dx, int* dy, int* dz) {
  const T* row = rows.Row;
  dx[0] = row[0];
  for (int x = 1; x < width; ++x)
    dx[x] = row[x - 1];
  for (int x = 0; x < width - 1; ++x)
    dx[x] -= row[x + 1];
  dx[width - 1] -= row[width - 1];
  for (int x = 0; x < width; ++x)
    dy[x] = static_cast<int>(rows.Above[x]) - static_cast<int>(rows.Below[x]);
  for (int x = 0; x < width; ++x)
    dz[x] = static_cast<int>(rows.Front[x]) - static_cast<int>(rows.Back[x]);
}

// The CPU ray caster's gradient pass over slices [first, last) of the band
// that ends (exclusive) at band_end.
template <class T>
void encode_slices(const T* voxels, const int dims[3], const GradientScaling& scaling, int first, int last,
                   int band_end, const GradientSlices& out, vtkDirectionEncoder* encoder,
                   const DirectionCodeTables* tables, GradientKernel kernel) {
  const vtkIdType yinc = dims[0];
  const vtkIdType zinc = yinc * static_cast<vtkIdType>(dims[1]);
  const int width = dims[0], height = dims[1];
  std::vector<int> dx(width), dy(width), dz(width);
  const bool vector = kernel == GradientKernel::Vector && tables;

  for (int z = first; z < last; ++z) {
    for (int y = 0; y < height; ++y) {
      const T* row = voxels + z * zinc + y * yinc;
      const RowNeighbours<T> rows = {row, y > 0 ? row - yinc : row, y < height - 1 ? row + yinc : row,
                                     z > 0 ? row - zinc : row, z < band_end - 1 ? row + zinc : row};
      unsigned short* codes = out.Normals[z] + y * yinc;
      unsigned char* magnitudes = out.Magnitudes[z] + y * yinc;
      if (vector) {
        encode_row_vector(rows, width, scaling, codes, magnitudes, *tables, encoder);
      } else {
        row_differences(rows, width, dx.data(), dy.data(), dz.data());
        encode_row_portable(dx.data(), dy.data(), dz.data(), 0, width, scaling, codes, magnitudes, tables,
                            encoder);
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
                const GradientSlices& out, vtkDirectionEncoder* encoder, GradientKernel kernel) {
  const DirectionCodeTables* tables =
      encoder->IsA("vtkSphericalDirectionEncoder") ? &direction_code_tables() : nullptr;
  const GradientScaling scaling = gradient_scaling(spacing, range);
  std::vector<int> band_end(dims[2]);
  for (int k = 0; k < bands; ++k)
    for (int z = band_start(k, bands, dims[2]); z < band_start(k + 1, bands, dims[2]); ++z)
      band_end[z] = band_start(k + 1, bands, dims[2]);
  parallel_for(static_cast<size_t>(dims[2]), [&](size_t z) {
    const int slice = static_cast<int>(z);
    encode_slices(voxels, dims, scaling, slice, slice + 1, band_end[slice], out, encoder, tables, kernel);
    return true;
  });
}

} // namespace

GradientKernel best_gradient_kernel() {
  static const GradientKernel best =
      __builtin_cpu_supports("avx2") ? GradientKernel::Vector : GradientKernel::Portable;
  return best;
}

double fast_angle_error_bound() {
  return angle_error_bound;
}

double fast_atan2(double y, double x) {
  return atan2_approx(y, x);
}

float fast_atan2_float(float y, float x) {
  return atan2_approx_float(y, x);
}

unsigned short spherical_direction_code(const float normal[3], vtkDirectionEncoder* exact) {
  const int code = direction_code_tables().Code(normal);
  return static_cast<unsigned short>(code >= 0 ? code : exact_code(normal, exact));
}

void spherical_direction_codes(const float* x, const float* y, const float* z, int count, unsigned short* codes,
                               vtkDirectionEncoder* exact, GradientKernel kernel) {
  const DirectionCodeTables& tables = direction_code_tables();
  if (kernel == GradientKernel::Vector && best_gradient_kernel() == GradientKernel::Vector) {
    direction_codes_vector(x, y, z, count, codes, tables, exact);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const float n[3] = {x[i], y[i], z[i]};
    codes[i] = direction_code(n, &tables, exact);
  }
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
                      int bands, const GradientSlices& out, vtkDirectionEncoder* encoder, GradientKernel kernel) {
  if (!encoder || bands < 1)
    return false;
  if (best_gradient_kernel() == GradientKernel::Portable)
    kernel = GradientKernel::Portable;
  return with_encodable_voxels(scalars, dims, [&](const auto* voxels) {
    encode_all(voxels, dims, spacing, range, bands, out, encoder, kernel);
    return true;
  });
}

} // namespace TVX
