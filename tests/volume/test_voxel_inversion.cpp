// Inverting voxels within the volume's range: every type the command
// changes, the signed 8-bit volume whose "max - v" left the type, and the
// round trip.
#include "VoxelInversion.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <vector>

using namespace TVX;

namespace {

// A voxel v must become range[0] + range[1] - v. For the range 10 to 200, 100 becomes 110, and
// both ends change places.
struct InversionCase {
  const char* name;
  int type;
  double range[2];
  std::vector<double> voxels;
  std::vector<double> inverted;
};

void PrintTo(const InversionCase& c, std::ostream* out) { *out << c.name; }

// Builds a one-row image with the voxels along x. Values pass through double, which holds each
// number in these tables well enough for exact comparison.
vtkSmartPointer<vtkImageData> image_of(int type, const std::vector<double>& voxels) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(static_cast<int>(voxels.size()), 1, 1);
  image->AllocateScalars(type, 1);
  for (std::size_t i = 0; i < voxels.size(); ++i)
    image->SetScalarComponentFromDouble(static_cast<int>(i), 0, 0, 0, voxels[i]);
  return image;
}

// Reads back only the row along x, which is all that image_of fills.
std::vector<double> voxels_of(vtkImageData* image) {
  std::vector<double> voxels;
  for (int i = 0; i < image->GetDimensions()[0]; ++i)
    voxels.push_back(image->GetScalarComponentAsDouble(i, 0, 0, 0));
  return voxels;
}

class VoxelInversion : public ::testing::TestWithParam<InversionCase> {};

} // namespace

// The range stays the same for both calls. Inversion maps it onto itself, so the second call
// undoes the first and must give the original voxels exactly.
TEST_P(VoxelInversion, MapsTheRangeOntoItselfAndTwiceGivesTheVolumeBack) {
  const InversionCase& c = GetParam();
  vtkSmartPointer<vtkImageData> image = image_of(c.type, c.voxels);
  ASSERT_TRUE(invert_voxels(image, c.range));
  EXPECT_EQ(voxels_of(image), c.inverted);
  ASSERT_TRUE(invert_voxels(image, c.range));
  EXPECT_EQ(voxels_of(image), c.voxels);
}

// In the Unsigned32 case the voxel 7 lies below the range and becomes 10 + 100000 - 7 = 100003.
// That is above the range but fits the type, so it is kept and the way back gives 7.
INSTANTIATE_TEST_SUITE_P(
    Types, VoxelInversion,
    ::testing::Values(
        InversionCase{"Unsigned8", VTK_UNSIGNED_CHAR, {0, 255}, {0, 200, 255}, {255, 55, 0}},
        InversionCase{"Unsigned8NarrowRange", VTK_UNSIGNED_CHAR, {10, 200}, {10, 100, 200}, {200, 110, 10}},
        // max - v would give 255 for -128: outside the type, wrapped to -1.
        InversionCase{"Signed8FullRange", VTK_SIGNED_CHAR, {-128, 127}, {-128, 0, 127}, {127, -1, -128}},
        InversionCase{"Unsigned16Dicom", VTK_UNSIGNED_SHORT, {0, 65535}, {0, 1000, 65535}, {65535, 64535, 0}},
        InversionCase{"Signed16", VTK_SHORT, {-1024, 3071}, {-1024, 0, 3071}, {3071, 2047, -1024}},
        InversionCase{"Unsigned32", VTK_UNSIGNED_INT, {10, 100000}, {10, 7, 100000}, {100000, 100003, 10}},
        InversionCase{"Signed32", VTK_INT, {-50000, 70000}, {-50000, 0, 70000}, {70000, 20000, -50000}},
        InversionCase{"Float", VTK_FLOAT, {-1.5, 2.5}, {-1.5, 0.25, 2.5}, {2.5, 0.75, -1.5}},
        InversionCase{"Double", VTK_DOUBLE, {0, 0.001}, {0, 0.00025, 0.001}, {0.001, 0.00075, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoxelInversionLimits, OtherTypesStayAndAStaleRangeNeverWraps) {
  const double range[2] = {0, 100};
  vtkSmartPointer<vtkImageData> wide = image_of(VTK_LONG_LONG, {0, 7});
  // An unsupported type returns false and its voxels stay unchanged; a null image also returns
  // false.
  EXPECT_FALSE(invert_voxels(wide, range));
  EXPECT_EQ(voxels_of(wide), (std::vector<double>{0, 7}));
  EXPECT_FALSE(invert_voxels(nullptr, range));

  // Voxels beyond the stored range stop at the type's limit.
  vtkSmartPointer<vtkImageData> beyond = image_of(VTK_UNSIGNED_CHAR, {250});
  // 0 + 100 - 250 = -150 does not fit an unsigned char, so the result stops at 0 instead of
  // wrapping to 106.
  ASSERT_TRUE(invert_voxels(beyond, range));
  EXPECT_EQ(voxels_of(beyond), (std::vector<double>{0}));
}
