/*
 * Checks that the fast gradient encoder, and the mapper built on it, give exactly what VTK's
 * fixed-point ray caster gives. The helpers make integer volumes, run either encoder on them and
 * copy the results into flat vectors, so that whole volumes compare with a single equality. The
 * tests climb from the arctangents through direction codes and whole encodings to space-leaping
 * blocks and rendered pixels, so the earliest failure lies nearest the cause. In the mapper tests
 * two volumes share one image and one property, and the steps are cumulative: each frame starts
 * from the voxels and cached results the one before left behind.
 */
#include "GradientEncoding.h"
#include "fvkFixedPointVolumeRayCastMapper.h"
#include "fvkSpaceLeapingImageFilter.h"
#include "fvkVolume.h"
#include "VolumeTestKit.h"

#include <vtkDataArray.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkImageShiftScale.h>
#include <vtkMetaImageReader.h>
#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkUnsignedShortArray.h>
#include <vtkSphericalDirectionEncoder.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

constexpr double pi = 3.14159265358979323846;

// The heart CT's float voxels mapped onto [low, high] in the given integer type.
vtkSmartPointer<vtkImageData> heart_as(int type, double low, double high) {
  vtkSmartPointer<vtkImageData> heart = read_vti("volumes/heart.vti");
  double range[2];
  heart->GetScalarRange(range);
  vtkNew<vtkImageShiftScale> cast;
  cast->SetInputData(heart);
  // The filter computes (v + shift) * scale, so low has to be folded into the shift in input
  // units. With a range of 0 to 1000 and a target of -1024 to 3071, the shift is about -250.06 and
  // the scale 4.095, which sends 0 to -1024 and 1000 to 3071. Both the image range and the target
  // range serve as divisors, so neither may have zero width.
  cast->SetShift(-range[0] + low * (range[1] - range[0]) / (high - low));
  cast->SetScale((high - low) / (range[1] - range[0]));
  cast->SetOutputScalarType(type);
  // Rounding can carry an end of the range just past the type's limits; clamping holds such a
  // voxel at the limit instead of letting it wrap round.
  cast->ClampOverflowOn();
  cast->Update();
  // The returned smart pointer takes its own reference, so the image outlives the filter that made
  // it.
  return cast->GetOutput();
}

vtkSmartPointer<vtkImageData> brain_bytes() {
  vtkNew<vtkMetaImageReader> reader;
  reader->SetFileName(test_data_path("volumes/BrainProtonDensity3Slices.mha").c_str());
  reader->Update();
  return reader->GetOutput();
}

struct Encoding {
  std::vector<unsigned short> normals;
  std::vector<unsigned char> magnitudes;
};

// Joins the slice-by-slice arrays into one run per kind, in z order. It copies because the
// mapper's arrays go away with the mapper when vtk_encoding returns.
Encoding copy_encoding(unsigned short** normals, unsigned char** magnitudes, const int dims[3]) {
  Encoding e;
  const size_t slice = static_cast<size_t>(dims[0]) * dims[1];
  for (int z = 0; z < dims[2]; ++z) {
    e.normals.insert(e.normals.end(), normals[z], normals[z] + slice);
    e.magnitudes.insert(e.magnitudes.end(), magnitudes[z], magnitudes[z] + slice);
  }
  return e;
}

// What VTK's own mapper encodes for a shaded volume on `threads` threads.
Encoding vtk_encoding(vtkImageData* image, int threads) {
  vtkNew<vtkFixedPointVolumeRayCastMapper> mapper;
  mapper->SetInputData(image);
  mapper->SetNumberOfThreads(threads);
  vtkNew<vtkVolume> volume;
  volume->SetMapper(mapper);
  // Without shading the mapper has no need of normals, and the arrays read after the frame would
  // not be filled.
  volume->GetProperty()->ShadeOn();
  render_props({volume}, 32);
  return copy_encoding(mapper->GetGradientNormal(), mapper->GetGradientMagnitude(), image->GetDimensions());
}

Encoding our_encoding(vtkImageData* image, int bands, GradientKernel kernel) {
  const int* dims = image->GetDimensions();
  const size_t slice = static_cast<size_t>(dims[0]) * dims[1];
  // Both buffers get their full size here and never grow again, since the slice pointers taken
  // below would dangle after a reallocation.
  std::vector<unsigned short> normals(slice * dims[2]);
  std::vector<unsigned char> magnitudes(slice * dims[2]);
  std::vector<unsigned short*> normal_slices;
  std::vector<unsigned char*> magnitude_slices;
  for (int z = 0; z < dims[2]; ++z) {
    normal_slices.push_back(normals.data() + z * slice);
    magnitude_slices.push_back(magnitudes.data() + z * slice);
  }
  vtkNew<vtkSphericalDirectionEncoder> encoder;
  double range[2];
  image->GetPointData()->GetScalars()->GetRange(range, 0);
  // The bands stand for the threads of VTK's pass: passing the same number puts the one-sided
  // slices in the same places, which a byte-for-byte comparison needs.
  EXPECT_TRUE(encode_gradients(image->GetPointData()->GetScalars(), range, dims, image->GetSpacing(), bands,
                               {normal_slices.data(), magnitude_slices.data()}, encoder, kernel));
  return {normals, magnitudes};
}

unsigned short library_code(float x, float y, float z) {
  vtkNew<vtkSphericalDirectionEncoder> encoder;
  float n[3] = {x, y, z};
  return static_cast<unsigned short>(encoder->GetEncodedDirection(n));
}

// Each block holds three words per component, with the block counts in size[0] to size[2] and the
// components in size[3]: 8 x 8 x 3 blocks of one component give 576 words. A null volume gives an
// empty vector, which the caller has to tell apart from a match.
std::vector<unsigned short> words_of(const unsigned short* volume, const int size[4]) {
  if (!volume)
    return {};
  return {volume, volume + 3 * static_cast<size_t>(size[0]) * size[1] * size[2] * size[3]};
}

// The mappers with their space-leaping blocks (lowest, highest, steepest
// and flag words) in view.
class PlainMapper : public vtkFixedPointVolumeRayCastMapper {
public:
  static PlainMapper* New();
  vtkTypeMacro(PlainMapper, vtkFixedPointVolumeRayCastMapper);
  std::vector<unsigned short> Blocks() const { return words_of(MinMaxVolume, MinMaxVolumeSize); }
};
vtkStandardNewMacro(PlainMapper);

class FastMapper : public fvkFixedPointVolumeRayCastMapper {
public:
  static FastMapper* New();
  vtkTypeMacro(FastMapper, fvkFixedPointVolumeRayCastMapper);
  std::vector<unsigned short> Blocks() const { return words_of(MinMaxVolume, MinMaxVolumeSize); }
  // The downcast is unchecked and relies on the fast mapper having installed its own space-leaping
  // filter.
  int BlocksTaken() { return static_cast<fvkSpaceLeapingImageFilter*>(GetSpaceLeapingFilter())->GetPrecomputedBlocksTaken(); }
};
vtkStandardNewMacro(FastMapper);

const char* kernel_name(GradientKernel kernel) {
  return kernel == GradientKernel::Vector ? "vector kernel" : "portable kernel";
}

// The kernels this processor can run (the vector one where it has AVX2).
std::vector<GradientKernel> kernels_here() {
  if (best_gradient_kernel() == GradientKernel::Vector)
    return {GradientKernel::Portable, GradientKernel::Vector};
  return {GradientKernel::Portable};
}

} // namespace

// The whole speed-up rests on this bound: each code is decided only when
// both ends of [angle - bound, angle + bound] agree. Both arctangents: the
// portable kernel's in double precision, the vector kernel's in float.
TEST(GradientEncoding, FastArctangentsStayWithinTheirErrorBound) {
  double worst = 0, worst_float = 0;
  const auto error_of = [](double approximation, double y, double x) {
    const double error = std::fabs(approximation - std::atan2(y, x));
    // An approximation of 3.1415 against an exact -3.1415 differs by 6.283, yet the directions lie
    // only about 0.000185 apart; taking the shorter way round keeps the seam from looking like a
    // huge error.
    return std::min(error, 2 * pi - error); // -pi and pi are one direction
  };
  for (int i = 0; i <= 2000000; ++i) {
    const double angle = -pi + 2 * pi * i / 2000000.0;
    const double y = std::sin(angle), x = std::cos(angle);
    if (x == 0 && y == 0)
      continue;
    worst = std::max(worst, error_of(fast_atan2(y, x), y, x));
    // The reference angle is taken from the already rounded floats, so the error measured is that
    // of the arctangent alone and not of narrowing its input.
    const float yf = static_cast<float>(y), xf = static_cast<float>(x);
    worst_float = std::max(worst_float, error_of(fast_atan2_float(yf, xf), yf, xf));
  }
  // Half the bound is demanded, not the whole, which leaves a margin of two for angles that fall
  // between the sampled ones.
  EXPECT_LT(worst, fast_angle_error_bound() / 2);
  EXPECT_LT(worst_float, fast_angle_error_bound() / 2);
}

TEST(GradientEncoding, DirectionCodesAreTheLibrarysEvenAtRoundingBoundaries) {
  vtkNew<vtkSphericalDirectionEncoder> exact;
  // Cases where a shortcut is most likely to part from the library: the zero normal, the six axes,
  // negative zeros, a nearly vanishing length, and directions just either side of the negative x
  // axis, where the angle jumps between -pi and pi.
  std::vector<std::array<float, 3>> normals = {
      {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
      {0, -0.f, 1}, {-0.f, 0, -1}, {1e-30f, 0, 0}, {-1, -1e-8f, 0}, {-1, 1e-8f, 0}, {1, -1e-7f, 0}};
  // Azimuths and elevations right on and around each byte's rounding edge,
  // where a loose arctangent would pick the neighbouring code.
  for (int k = 0; k <= 256; ++k) {
    // The half step puts the angle midway between codes k - 1 and k: for k = 1 the azimuth is
    // about 0.704 degrees and the elevation about -89.646. Running k from 0 to 256 also steps just
    // past both ends of the byte.
    const double azimuth = (k - 0.5) * 359.0 / 255.0 * pi / 180;
    const double elevation = ((k - 0.5) * 180.0 / 254.0 - 90.0) * pi / 180;
    for (double nudge : {-1e-6, -1e-9, 0.0, 1e-9, 1e-6}) {
      const double a = azimuth + nudge, e = elevation + nudge;
      // Both triples have unit length by construction (0.6 and 0.8 are the legs of a right
      // triangle with hypotenuse 1). The first varies only the azimuth, the second only the
      // elevation.
      normals.push_back({float(std::cos(a) * 0.6), float(std::sin(a) * 0.6), 0.8f});
      normals.push_back({float(std::cos(e) * 0.6), float(std::cos(e) * 0.8), float(std::sin(e))});
    }
  }
  // The fixed seed repeats the same normals on each run, so a reported mismatch can be reproduced.
  // Normalised Gaussian triples spread evenly over the sphere, without the crowding at corners
  // that normalised cube samples would show.
  std::mt19937 random(7);
  std::normal_distribution<float> gauss;
  for (int i = 0; i < 300000; ++i) {
    float n[3] = {gauss(random), gauss(random), gauss(random)};
    const float t = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    normals.push_back({n[0] / t, n[1] / t, n[2] / t});
  }
  // The encoder under test takes its components as three separate arrays. The library's codes are
  // worked out once here and serve as the reference for each kernel.
  std::vector<float> x, y, z;
  std::vector<unsigned short> library;
  for (const auto& n : normals) {
    x.push_back(n[0]);
    y.push_back(n[1]);
    z.push_back(n[2]);
    library.push_back(library_code(n[0], n[1], n[2]));
  }
  for (GradientKernel kernel : kernels_here()) {
    SCOPED_TRACE(kernel_name(kernel));
    std::vector<unsigned short> codes(normals.size());
    spherical_direction_codes(x.data(), y.data(), z.data(), static_cast<int>(normals.size()), codes.data(), exact,
                              kernel);
    // The counter moves only on a difference, so the first four offending normals are printed
    // while the total still covers them all.
    int mismatches = 0;
    for (size_t i = 0; i < normals.size(); ++i)
      if (codes[i] != library[i] && ++mismatches < 5)
        ADD_FAILURE() << "normal (" << x[i] << ", " << y[i] << ", " << z[i] << ")";
    EXPECT_EQ(mismatches, 0);
  }
}

// The image is held as a function, not as data, so that files are read inside the test body, after
// the check that they exist, and not while the cases are being registered.
struct VolumeCase {
  const char* name;
  std::function<vtkSmartPointer<vtkImageData>()> image;
};

void PrintTo(const VolumeCase& c, std::ostream* out) { *out << c.name; }

class GradientsOfRealVolumes : public ::testing::TestWithParam<VolumeCase> {};

// Byte for byte what VTK's own pass gives, for every thread count it may
// run with (its threads make the last slice of each band one-sided), with
// either kernel.
TEST_P(GradientsOfRealVolumes, EncodingEqualsTheMappersOwnForAnyThreadCount) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.mha");
  vtkSmartPointer<vtkImageData> image = GetParam().image();
  // Eight threads on a three-slice volume ask for more bands than there are slices, so uneven
  // splits are covered as well as the single band.
  for (int threads : {1, 3, 8}) {
    const Encoding theirs = vtk_encoding(image, threads);
    for (GradientKernel kernel : kernels_here()) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + kernel_name(kernel));
      const Encoding ours = our_encoding(image, threads, kernel);
      // Comparing inside EXPECT_TRUE keeps a failure to one line; EXPECT_EQ would try to print the
      // vectors.
      EXPECT_TRUE(ours.normals == theirs.normals);
      EXPECT_TRUE(ours.magnitudes == theirs.magnitudes);
    }
  }
}

// The blocks computed with the shading pass are the library's own, word for
// word (flags included), whether the gradients fade the opacity or not, in
// the frame or ahead of it, and again after the voxels change in place.
TEST_P(GradientsOfRealVolumes, SpaceLeapingBlocksEqualTheMappersOwn) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.mha");
  vtkSmartPointer<vtkImageData> image = GetParam().image();
  double range[2];
  image->GetScalarRange(range);
  vtkNew<vtkVolumeProperty> property;
  property->ShadeOn();
  vtkNew<vtkPiecewiseFunction> opacity, fading;
  // Voxels in the lowest 30 percent of the range are fully transparent, so the blocks' flags have
  // both empty and visible regions to tell apart.
  opacity->AddPoint(range[0], 0);
  opacity->AddPoint(range[0] + 0.3 * (range[1] - range[0]), 0);
  opacity->AddPoint(range[1], 0.8);
  property->SetScalarOpacity(opacity);
  fading->AddPoint(0, 0);
  fading->AddPoint(0.05 * (range[1] - range[0]), 1);

  vtkNew<PlainMapper> plain;
  vtkNew<FastMapper> fast;
  vtkNew<vtkVolume> plain_volume, fast_volume;
  plain->SetInputData(image);
  fast->SetInputData(image);
  plain_volume->SetMapper(plain);
  fast_volume->SetMapper(fast);
  plain_volume->SetProperty(property);
  fast_volume->SetProperty(property);
  int taken = 0;
  const auto expect_same_blocks = [&](const char* when) {
    SCOPED_TRACE(when);
    render_props({plain_volume}, 32);
    render_props({fast_volume}, 32);
    const std::vector<unsigned short> theirs = plain->Blocks(), ours = fast->Blocks();
    // Two empty vectors would compare equal, so an absent block volume has to fail first. The
    // assertion leaves only this lambda, not the whole test.
    ASSERT_FALSE(theirs.empty());
    EXPECT_TRUE(ours == theirs);
    // The count must rise by exactly one per frame: equal blocks alone would not show whether the
    // precomputed ones were used.
    EXPECT_EQ(fast->BlocksTaken(), ++taken) << "the library made the blocks itself";
  };
  expect_same_blocks("no gradient opacity");

  auto* scalars = image->GetPointData()->GetScalars();
  // Mirroring about the middle of the range keeps the range itself, so the opacity points still
  // fit: with -1024 to 3071, -1024 becomes 3071 and back. A second call therefore restores the
  // first voxels.
  const auto invert_voxels = [&] {
    for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
      scalars->SetComponent(i, 0, range[1] + range[0] - scalars->GetComponent(i, 0));
    // Writing components does not advance the time stamps, so both are advanced by hand; otherwise
    // results cached from the old voxels would still look current.
    scalars->Modified();
    image->Modified();
  };
  invert_voxels();
  property->SetGradientOpacity(fading);
  expect_same_blocks("gradient opacity, voxels inverted in place");

  invert_voxels();
  // This comes after the voxels and the property have taken their final state, because the work
  // done ahead can only serve a frame that draws that same state.
  fast->StartGradientEncoding(property);
  expect_same_blocks("blocks made ahead of the frame");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GradientsOfRealVolumes,
    ::testing::Values(VolumeCase{"UnsignedShort", [] { return heart_as(VTK_UNSIGNED_SHORT, 0, 65535); }},
                      VolumeCase{"SignedShortThickSlices",
                                 [] {
                                   auto image = heart_as(VTK_SHORT, -1024, 3071);
                                   // Unequal spacing weights the z differences unlike those in x
                                   // and y, which equal spacing would leave untested.
                                   image->SetSpacing(0.7, 0.7, 2.5);
                                   return image;
                                 }},
                      VolumeCase{"UnsignedCharThreeSlices", brain_bytes}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GradientEncoding, OtherScalarsAreLeftToTheLibrary) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  vtkSmartPointer<vtkImageData> heart = read_vti("volumes/heart.vti"); // float voxels
  vtkNew<vtkSphericalDirectionEncoder> encoder;
  // One null slice pointer is enough because the call has to refuse float voxels before it writes
  // anything.
  unsigned short* normals[1] = {nullptr};
  unsigned char* magnitudes[1] = {nullptr};
  const double range[2] = {0, 1};
  EXPECT_FALSE(encode_gradients(heart->GetPointData()->GetScalars(), range, heart->GetDimensions(),
                                heart->GetSpacing(), 1, {normals, magnitudes}, encoder));
}

// A volume shaded and faded by gradient as the program sets it up draws the
// same pixels through the fast mapper as through VTK's own: from an encoding
// made in the frame or ahead of it on other threads, after its voxels change
// in place (also while an encoding ahead runs) and with shading off.
TEST(FastGradientMapper, DrawsWhatTheLibrarysMapperDraws) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolume setup("heart", "");
  // The transfer functions are laid out for the same 0 to 65535 range onto which the voxels are
  // mapped below.
  setup.ScalarRange[0] = 0;
  setup.ScalarRange[1] = 65535;
  setup.SetDefaultTransferFunctions();
  vtkSmartPointer<vtkImageData> image = heart_as(VTK_UNSIGNED_SHORT, 0, 65535);

  vtkNew<fvkFixedPointVolumeRayCastMapper> fast;
  vtkNew<vtkFixedPointVolumeRayCastMapper> plain;
  vtkNew<vtkVolume> fast_volume, plain_volume;
  for (auto [mapper, volume] : {std::pair<vtkFixedPointVolumeRayCastMapper*, vtkVolume*>{fast, fast_volume},
                                {plain, plain_volume}}) {
    mapper->SetInputData(image);
    mapper->SetSampleDistance(0.5);
    volume->SetMapper(mapper);
    volume->SetProperty(setup.VolumeProperty);
  }
  const auto expect_same_pixels = [&](const char* when) {
    SCOPED_TRACE(when);
    const RenderedImage a = render_props({fast_volume}, 96), b = render_props({plain_volume}, 96);
    // Two blank frames would agree as well, so the picture must first show something.
    EXPECT_GT(a.lit_pixels(), 500);
    for (int i = 0; i < 3 * a.width * a.height; ++i)
      if (a.rgb->GetValue(i) != b.rgb->GetValue(i)) {
        ADD_FAILURE() << "pixel byte " << i << ": " << int(a.rgb->GetValue(i)) << " vs " << int(b.rgb->GetValue(i));
        // Stops at the first difference, since one wrong frame could otherwise report thousands of
        // bytes.
        return;
      }
  };
  expect_same_pixels("first frame");

  auto* voxels = static_cast<unsigned short*>(image->GetScalarPointer());
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
    voxels[i] = static_cast<unsigned short>(65535 - voxels[i]);
  // Only the image is marked here, not its scalar array, so that stamp alone must be enough to
  // make the mapper encode afresh.
  image->Modified();
  expect_same_pixels("voxels inverted");

  auto* voxels_now = static_cast<unsigned short*>(image->GetScalarPointer());
  // Halving and adding 1000 maps 0 to 65535 onto 1000 to 33767, so repeated calls stay within the
  // type. The pointer belongs to the present scalar array, so this must not be called once that
  // array is replaced below.
  const auto change_voxels = [&] {
    for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
      voxels_now[i] = static_cast<unsigned short>(voxels_now[i] / 2 + 1000);
    image->Modified();
  };
  change_voxels();
  fast->StartGradientEncoding(setup.VolumeProperty);
  EXPECT_TRUE(fast->GradientEncodingRunning());
  expect_same_pixels("encoded ahead of the frame");
  EXPECT_FALSE(fast->GradientEncodingRunning());

  // New voxels while the encoding ahead still reads the old ones: that
  // encoding must not be taken for the new.
  fast->StartGradientEncoding(setup.VolumeProperty);
  // The new values go into a deep copy, which leaves the old voxels unchanged under the encoding
  // still reading them.
  vtkNew<vtkUnsignedShortArray> halved;
  halved->DeepCopy(image->GetPointData()->GetScalars());
  for (vtkIdType i = 0; i < halved->GetNumberOfValues(); ++i)
    halved->SetValue(i, static_cast<unsigned short>(halved->GetValue(i) / 2));
  image->GetPointData()->SetScalars(halved);
  expect_same_pixels("voxels replaced during an encoding ahead");

  setup.VolumeProperty->ShadeOff();
  expect_same_pixels("shading off");
}
