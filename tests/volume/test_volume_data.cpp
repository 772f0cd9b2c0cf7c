// Volume files, raw volumes, image information, window and level, slice
// images and their export, on the shared volumes.
#include "FileEdits.h"
#include "ScalarRangeCache.h"
#include "TestData.h"
#include "VolumeFileChecks.h"
#include "fvkVolumeData.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageReader2.h>
#include <vtkInformation.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkXMLImageDataReader.h>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace TVX;
using TVX::testing::TempDir;
using TVX::testing::test_data_path;

namespace {

// Runs `work` and returns what it printed to standard output, so a test can drop the text or
// search it. Google Test allows one stdout capture at a time, so `work` must not call quietly
// itself. An ASSERT inside a lambda passed here leaves only that lambda; the test goes on after
// the call.
std::string quietly(const std::function<void()>& work) {
  ::testing::internal::CaptureStdout();
  work();
  return ::testing::internal::GetCapturedStdout();
}

// A small image whose voxel at (x, y, z) holds 100 z + 10 y + x.
vtkSmartPointer<vtkImageData> numbered_image(int nx, int ny, int nz, int type = VTK_UNSIGNED_CHAR) {
  // With the default unsigned char the values stay exact only up to 255: 4 x 3 x 2 voxels end at
  // 100 + 20 + 3 = 123, but a fourth slice would start at 300. Tests that compare values in larger
  // images pass a wider type.
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(nx, ny, nz);
  image->AllocateScalars(type, 1);
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x)
        image->SetScalarComponentFromDouble(x, y, z, 0, 100 * z + 10 * y + x);
  return image;
}

// Gives the volume its own deep copy, so the source image may be freed or changed afterwards.
// Meant for a volume that holds no image yet, since the pointer is overwritten without a release.
// UpdateInfo comes last because the dimensions, range and typed data pointers are taken from the
// image set here.
void hold(fvkVolumeData& volume, vtkImageData* image) {
  volume.ImageData = vtkImageData::New();
  volume.ImageData->DeepCopy(image);
  volume.UpdateInfo();
}

} // namespace

TEST(FvkVolumeData, VolumeFilesOfSignedOrFloatTypesBecomeUnsignedShort) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  struct Case {
    const char* file;
    const char* extension;
    int type;
    const char* note;
  };
  // The extension passed in picks the reader, not the one in the path: the .mha file is read as
  // "mhd". The two unsigned char files keep their type; for them the console note says that no
  // rescale happened, and the read still succeeds.
  const Case cases[] = {
      {"volumes/heart.vti", "vti", VTK_UNSIGNED_SHORT, "VTK_FLOAT --> unsigned short"},
      {"volumes/cube.vti", "vti", VTK_UNSIGNED_SHORT, "VTK_DOUBLE --> unsigned short"},
      {"volumes/BrainProtonDensity3Slices.mha", "mhd", VTK_UNSIGNED_CHAR, "Could not rescale the data"},
      {"volumes/BrainProtonDensitySliceBorder20DirectionPlus30.mhd", "mhd", VTK_UNSIGNED_CHAR,
       "Could not rescale the data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fvkVolumeData volume("v", test_data_path(c.file));
    bool read = false;
    const std::string console = quietly([&] { read = volume.ReadImageFile(c.extension); });
    ASSERT_TRUE(read);
    EXPECT_NE(std::string::npos, console.find(c.note));
    EXPECT_EQ(c.type, volume.ScalarType);
    // Only rescaled volumes are sure to fill the whole 16-bit range; the 8-bit ones keep whatever
    // range their voxels have.
    if (c.type == VTK_UNSIGNED_SHORT) {
      EXPECT_EQ(0, volume.ScalarRange[0]);
      EXPECT_EQ(65535, volume.ScalarRange[1]);
      EXPECT_TRUE(volume.UnsignedShortData);
    }
    EXPECT_GT(volume.DefaultWindow, 0);
    // The first factor is widened before the product, so the expected count cannot overflow int.
    EXPECT_EQ(int64_t(volume.Dimensions[0]) * volume.Dimensions[1] * volume.Dimensions[2], volume.NumberOfVoxels);
  }
  fvkVolumeData heart("heart", test_data_path("volumes/heart.vti"));
  quietly([&] { heart.ReadImageFile("vti"); });
  EXPECT_EQ(32, heart.Dimensions[0]);
  EXPECT_EQ(12, heart.Dimensions[2]);
  // The starting slice is the middle one: 12 / 2 = 6.
  EXPECT_EQ(6, heart.SliceIndex[2]);
}

TEST(FvkVolumeData, ExtensionIsExactAndEmptyOrBrokenFilesAreFailedReads) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  TempDir temp;
  // Half of a real file.
  std::ifstream whole(test_data_path("volumes/heart.vti"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(whole)), {});
  // The unnamed streams close at the end of their statements, so both files are complete on disk
  // before any read below.
  std::ofstream(temp.file("half.vti"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::ofstream(temp.file("text.mhd")) << "not a header\n";

  struct Case {
    std::string path, extension;
  };
  // The first two cases name a good file with the wrong extension: "VTI" shows that case matters,
  // "raw" that this method does not take raw volumes. The next two have no file, and the last two
  // have a file whose content cannot be parsed.
  const Case cases[] = {{test_data_path("volumes/heart.vti"), "VTI"},
                        {test_data_path("volumes/heart.vti"), "raw"},
                        {temp.file("missing.vti"), "vti"},
                        {temp.file("missing.mhd"), "mhd"},
                        {temp.file("half.vti"), "vti"},
                        {temp.file("text.mhd"), "mhd"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " as " + c.extension);
    fvkVolumeData volume("v", c.path);
    // Starts as true, so that the check below passes only if the read really returned false.
    bool read = true;
    quietly([&] { read = volume.ReadImageFile(c.extension); });
    EXPECT_FALSE(read);
    // A failed read must leave no half-filled image behind, since callers can tell from the null
    // pointer that there is nothing to show.
    EXPECT_EQ(nullptr, volume.ImageData);
  }
}

TEST(FvkVolumeData, RawVolumesReadWithTheirSizeAndType) {
  OMBRELIS_REQUIRE_DATA("volumes/raw/phantom_EPI_asc_CLEAR_2_1.REC");
  const double origin[3] = {0, 0, 0};
  {
    fvkVolumeData brain("brain", test_data_path("volumes/BrainProtonDensity3Slices.raw"));
    // The product of the sizes must match the file: 181 x 217 x 3 = 117831 voxels of one byte
    // each.
    const double size[3] = {181, 217, 3}, spacing[3] = {1, 1, 1};
    ASSERT_TRUE(read_raw_volume(brain.RawReader, brain.Path, "Unsigned 8bit", size, spacing, origin));
    vtkImageData* raw = brain.RawReader->GetOutput();
    EXPECT_EQ(VTK_UNSIGNED_CHAR, raw->GetScalarType());
    // The same voxels as the MetaImage that describes this raw file.
    fvkVolumeData meta("meta", test_data_path("volumes/BrainProtonDensity3Slices.mha"));
    quietly([&] { ASSERT_TRUE(meta.ReadImageFile("mhd")); });
    // At one byte per voxel the count of voxels is also the count of bytes to compare.
    EXPECT_EQ(0, std::memcmp(raw->GetScalarPointer(), meta.ImageData->GetScalarPointer(), 181 * 217 * 3));
  }
  {
    fvkVolumeData epi("epi", test_data_path("volumes/raw/phantom_EPI_asc_CLEAR_2_1.REC"));
    const double size[3] = {64, 64, 27}, spacing[3] = {3.75, 3.75, 8};
    ASSERT_TRUE(read_raw_volume(epi.RawReader, epi.Path, "Signed 16bit", size, spacing, origin));
    vtkImageData* raw = epi.RawReader->GetOutput();
    EXPECT_EQ(VTK_SHORT, raw->GetScalarType());
    vtkSmartPointer<vtkImageData> rescaled;
    // The rescaled image comes back with a reference that the caller owns. TakeReference adopts
    // it; a plain assignment would add a second one and the image would never be freed.
    quietly([&] { rescaled.TakeReference(rescale_to_unsigned_short(raw, raw->GetScalarRange(), VTK_SHORT)); });
    ASSERT_TRUE(rescaled);
    hold(epi, rescaled);
    EXPECT_EQ(VTK_UNSIGNED_SHORT, epi.ScalarType);
    EXPECT_EQ(65535, epi.ScalarRange[1]);
    EXPECT_FLOAT_EQ(1.0f, epi.AspectRatio[0]);
    // The second ratio is the spacing in the slice over the spacing between slices, 3.75 / 8 =
    // 0.46875; the first compares x with y, which are equal here.
    EXPECT_FLOAT_EQ(3.75f / 8, epi.AspectRatio[1]);
  }
}

// VTK reads a short file as zeros and a long one in part, both without an
// error: the file's size must be what the sizes and the type say.
TEST(FvkVolumeData, RawReadRefusesBadParametersAndFilesOfAnotherSizeWithTheReason) {
  OMBRELIS_REQUIRE_DATA("volumes/raw/phantom_EPI_asc_CLEAR_2_1.REC");
  const std::string brain = test_data_path("volumes/BrainProtonDensity3Slices.raw");
  const std::string epi = test_data_path("volumes/raw/phantom_EPI_asc_CLEAR_2_1.REC");
  const double origin[3] = {0, 0, 0};
  struct Case {
    std::string path;
    const char* type;
    double size[3];
    double spacing[3];
    const char* problem;
  };
  // Each case breaks one rule and expects that rule's own message. The one-slice case would also
  // fail on size, 39277 bytes against 117831, so its message shows that the axis rule is tested
  // before the file's size. The byte counts are voxels times bytes per voxel: 181 x 217 x 3 x 2 =
  // 235662 for 16 bits.
  const Case cases[] = {
      {"", "Unsigned 8bit", {181, 217, 3}, {1, 1, 1}, "no file was named"},
      {brain, "Unsigned 8bit", {181, 217, 1}, {1, 1, 1}, "a volume needs at least 2 voxels along each axis"},
      {brain, "Unsigned 8bit", {181, 217, 3}, {1, 0, 1}, "its spacing 1 x 0 x 1 mm is not usable"},
      {brain + ".missing", "Unsigned 8bit", {181, 217, 3}, {1, 1, 1}, "the file is missing or not a plain file"},
      {brain, "Unsigned 16bit", {181, 217, 3}, {1, 1, 1},
       "the file holds 117831 bytes, but 181 x 217 x 3 voxels of Unsigned 16bit take 235662"},
      {brain, "Unsigned 8bit", {181, 217, 2}, {1, 1, 1},
       "the file holds 117831 bytes, but 181 x 217 x 2 voxels of Unsigned 8bit take 78554"},
      // The type reset to its first choice on a file of 16-bit voxels.
      {epi, "Unsigned 8bit", {64, 64, 27}, {3.75, 3.75, 8},
       "the file holds 221184 bytes, but 64 x 64 x 27 voxels of Unsigned 8bit take 110592"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.type);
    fvkVolumeData volume("v", c.path);
    std::string problem;
    ::testing::internal::CaptureStderr();
    // The reason goes both into `problem` and to standard error; the capture only keeps the latter
    // out of the test's output.
    EXPECT_FALSE(read_raw_volume(volume.RawReader, c.path, c.type, c.size, c.spacing, origin, &problem));
    ::testing::internal::GetCapturedStderr();
    // The whole text is compared, so the returned reason carries no path in front, unlike the line
    // on standard error.
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(FvkVolumeData, InformationOfAnImage) {
  fvkVolumeData volume("v", "");
  auto image = numbered_image(4, 3, 2);
  image->SetSpacing(0.5, 0.5, 2.0);
  image->SetOrigin(1, 2, 3);
  // From 4 x 3 x 2 voxels come 24 in all and middle slices 4 / 2 = 2 and 3 / 2 = 1. The ratio of
  // in-plane to slice spacing is 0.5 / 2 = 0.25, and the highest value is 123.
  hold(volume, image);
  EXPECT_EQ(24, volume.NumberOfVoxels);
  EXPECT_EQ(2, volume.SliceIndex[0]);
  EXPECT_EQ(1, volume.SliceIndex[1]);
  EXPECT_EQ(1.0f, volume.AspectRatio[0]);
  EXPECT_FLOAT_EQ(0.25f, volume.AspectRatio[1]);
  EXPECT_EQ(0, volume.ScalarRange[0]);
  EXPECT_EQ(123, volume.ScalarRange[1]);
  EXPECT_EQ(VTK_UNSIGNED_CHAR, volume.ScalarType);
  // The typed pointer is the image's own buffer, not a copy, so it is valid only as long as
  // ImageData keeps that buffer.
  EXPECT_EQ(static_cast<unsigned char*>(volume.ImageData->GetScalarPointer()), volume.UnsignedCharData);
  double size[3];
  // The size runs from the first voxel centre to the last, so it counts gaps and not voxels: (4 -
  // 1) x 0.5 = 1.5 along x and (2 - 1) x 2 = 2 along z.
  volume.GetBoundsSize(size);
  EXPECT_DOUBLE_EQ(1.5, size[0]);
  EXPECT_DOUBLE_EQ(2.0, size[2]);

  // One value v: the range becomes (v - 1, v).
  fvkVolumeData flat("flat", "");
  auto one_value = vtkSmartPointer<vtkImageData>::New();
  one_value->SetDimensions(3, 3, 3);
  one_value->AllocateScalars(VTK_SHORT, 1);
  one_value->GetPointData()->GetScalars()->Fill(7);
  // The lower end moves down by one, from (7, 7) to (6, 7), so that the range has a width of 1
  // instead of 0.
  hold(flat, one_value);
  EXPECT_EQ(6, flat.ScalarRange[0]);
  EXPECT_EQ(7, flat.ScalarRange[1]);
}

// The count of a volume of 2048 x 2048 x 1024 voxels passes 32 bits.
TEST(FvkVolumeData, VoxelCountIsSixtyFourBit) {
  fvkVolumeData volume("v", "");
  // Only the dimensions are set and no voxels are allocated, which keeps the test cheap.
  // UpdateInfo must therefore cope with an image that has no scalars.
  volume.ImageData = vtkImageData::New();
  volume.ImageData->SetDimensions(2048, 2048, 1024);
  volume.UpdateInfo();
  // 2048 x 2048 x 1024 is 2 to the power 32, which would wrap to 0 in 32-bit arithmetic.
  EXPECT_EQ(int64_t(4294967296), volume.NumberOfVoxels);
}

// A single-valued image used to be scaled by 65535 / 0.
TEST(FvkVolumeData, RescaleOfASingleValuedImageTakesItAsTheTopOfItsRange) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(2, 2, 2);
  image->AllocateScalars(VTK_FLOAT, 1);
  image->GetPointData()->GetScalars()->Fill(-3.5);
  const double range[2] = {-3.5, -3.5};
  vtkSmartPointer<vtkImageData> rescaled;
  quietly([&] { rescaled.TakeReference(rescale_to_unsigned_short(image, range, VTK_FLOAT)); });
  ASSERT_TRUE(rescaled);
  double out[2];
  rescaled->GetScalarRange(out);
  // Lowest and highest are both 65535: every voxel lands on the top of the output range, as the
  // highest value of an ordinary image does.
  EXPECT_EQ(65535, out[0]);
  EXPECT_EQ(65535, out[1]);

  // Unsigned char is not a type that gets rescaled: the call returns null and prints the types it
  // does take.
  const std::string refused = quietly([&] {
    EXPECT_EQ(nullptr, rescale_to_unsigned_short(numbered_image(2, 2, 2), range, VTK_UNSIGNED_CHAR));
  });
  EXPECT_NE(std::string::npos, refused.find("VTK_SHORT, VTK_FLOAT, VTK_DOUBLE."));
}

TEST(FvkVolumeData, WindowAndLevelFromTheHistogram) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  // With no image there is no histogram, so the scalar range alone decides: window 30 - 10 = 20
  // and level (10 + 30) / 2 = 20.
  fvkVolumeData empty("e", "");
  empty.ScalarRange[0] = 10;
  empty.ScalarRange[1] = 30;
  double window = 0, level = 0;
  empty.ComputeWindowLevel(1, window, level);
  EXPECT_EQ(20, window);
  EXPECT_EQ(20, level);

  fvkVolumeData heart("heart", test_data_path("volumes/heart.vti"));
  const std::string console = quietly([&] { heart.ReadImageFile("vti"); });
  EXPECT_GT(heart.DefaultWindow, 0);
  EXPECT_LT(heart.DefaultWindow, 65535);
  // The window's lower edge, level minus half the window, may fall below 0 by less than 1, which
  // leaves room for rounding.
  EXPECT_GT(heart.DefaultLevel, heart.DefaultWindow / 2 - 1);
  // The read prints its default window and level as one tab-separated line. The expected text is
  // built with a stream in its default format, because another number format would not match.
  std::ostringstream line;
  line << heart.DefaultWindow << "\t" << heart.DefaultLevel << "\n";
  EXPECT_NE(std::string::npos, console.find(line.str()));
  // A percentage past the histogram still ends.
  heart.ComputeWindowLevel(2000, window, level);
  // Neither result is checked. These two calls show that the search through the histogram comes to
  // an end at both extremes of the percentage.
  heart.ComputeWindowLevel(0, window, level);
}

// A volume of each voxel type, taken as a volume file is, opens with a
// window that spans its values (less the 1% at each end), whatever range the
// type gives them and whether or not they were stretched; a constant volume
// opens mid grey.
TEST(FvkVolumeData, EveryVoxelTypeOpensWithAWindowOverItsValues) {
  struct Case {
    const char* name;
    int type;
    double first, last; // a ramp over the voxels; equal for a constant volume
  };
  const Case cases[] = {
      {"uint8", VTK_UNSIGNED_CHAR, 0, 255},       {"int8", VTK_SIGNED_CHAR, -100, 100},
      {"uint16", VTK_UNSIGNED_SHORT, 0, 4095},    {"int16", VTK_SHORT, -1024, 3071},
      {"uint32", VTK_UNSIGNED_INT, 10, 100000},   {"int32", VTK_INT, -50000, 50000},
      {"float", VTK_FLOAT, -1.5, 2.5},            {"double", VTK_DOUBLE, 0, 0.001},
      {"constant uint8", VTK_UNSIGNED_CHAR, 7, 7}, {"constant int32", VTK_INT, -3, -3},
      {"constant float", VTK_FLOAT, 3.25, 3.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(20, 20, 5);
    image->AllocateScalars(c.type, 1);
    vtkDataArray* voxels = image->GetPointData()->GetScalars();
    // 20 x 20 x 5 gives 2000 voxels. Dividing by n - 1 makes the ramp reach both ends exactly:
    // voxel 0 holds `first` and voxel 1999 holds `last`. Integer types drop the fraction, so voxel
    // 1000 of the uint8 ramp, 127.56, is stored as 127.
    const vtkIdType n = voxels->GetNumberOfTuples();
    for (vtkIdType k = 0; k < n; ++k)
      voxels->SetComponent(k, 0, c.first + (c.last - c.first) * double(k) / double(n - 1));
    fvkVolumeData volume(c.name, "");
    quietly([&] { volume.KeepImageCopy(image, c.type); });

    // The range is read from the image that was kept, not from the source, because the voxels may
    // have been stretched to unsigned short on the way in. Window and level are in the units of
    // the stored values.
    double stored[2];
    volume.ImageData->GetScalarRange(stored);
    const double window = volume.DefaultWindow, level = volume.DefaultLevel;
    EXPECT_EQ(volume.ColorWindow, window);
    EXPECT_EQ(volume.ColorLevel, level);
    // This holds for constant volumes too: their window must not be 0 although their values have
    // no spread.
    ASSERT_GT(window, 0);
    if (c.first == c.last) {
      EXPECT_DOUBLE_EQ(level, stored[0]) << "the one value shows mid grey";
      continue;
    }
    const double span = stored[1] - stored[0];
    // The 3% of slack covers the 1% cut off at each end and the coarseness of the histogram. For
    // the uint16 ramp, 0 to 4095, each edge may be about 123 off.
    EXPECT_NEAR(level - window / 2, stored[0], 0.03 * span) << window << " " << level;
    EXPECT_NEAR(level + window / 2, stored[1], 0.03 * span) << window << " " << level;
  }
}

TEST(FvkVolumeData, SliceImagesRunAlongTheirAxes) {
  fvkVolumeData volume("v", "");
  hold(volume, numbered_image(4, 3, 2));
  struct Case {
    int axis, index, rows, cols;
    int first_row_value; // the voxel value shown at row 0, column 0
  };
  // The top left corner of each view: the largest x and y of an axial
  // slice, the largest y and z of a sagittal one, the largest x and z of a
  // coronal one.
  for (const Case c : {Case{0, 1, 3, 4, 123}, Case{1, 2, 2, 3, 122}, Case{2, 1, 2, 4, 113}}) {
    // The corner values follow from 100 z + 10 y + x. Axial slice 1 starts at voxel (3, 2, 1),
    // which is 123; sagittal slice 2 at (2, 2, 1), which is 122; coronal slice 1 at (3, 1, 1),
    // which is 113. With unit spacing, rows and columns equal the voxel counts.
    SCOPED_TRACE(c.axis);
    const cv::Mat slice = volume.GetSliceImage(c.axis, c.index);
    ASSERT_EQ(c.rows, slice.rows);
    ASSERT_EQ(c.cols, slice.cols);
    // Slice pixels are the voxel values scaled from 0..123 to 0..255 with the fraction cut off:
    // 113 x 255 / 123 = 234.3 gives 234.
    EXPECT_EQ(static_cast<int>(c.first_row_value * 255.0 / 123), slice.at<unsigned char>(0, 0));
  }
  EXPECT_TRUE(volume.GetSliceImage(3, 0).empty());
  // Valid x indices are 0 to 3, so 4 is the first one past the end; the -1 below tests the other
  // side. Both give an empty image and a message, not an exception.
  std::string console = quietly([&] { EXPECT_TRUE(volume.GetSliceImage(1, 4).empty()); });
  EXPECT_EQ("Unable to create YZ image.\n", console);
  console = quietly([&] { EXPECT_TRUE(volume.GetSliceImage(2, -1).empty()); });
  EXPECT_EQ("Unable to create ZX image.\n", console);
}

// A one-slice volume with a thin slice, or a zero spacing, used to resize
// its side slices to 0 pixels, which OpenCV refuses with an exception.
TEST(FvkVolumeData, SideSlicesOfOneSliceOrZeroSpacingKeepAPixel) {
  // One slice at a spacing of 0.1 is a tenth of a pixel high beside unit pixels, and at 0 it has
  // no height at all; both must come out at least one row high.
  for (const double z_spacing : {0.1, 0.0}) {
    SCOPED_TRACE(z_spacing);
    fvkVolumeData volume("v", "");
    auto image = numbered_image(4, 3, 1);
    image->SetSpacing(1, 1, z_spacing);
    hold(volume, image);
    cv::Mat sagittal, coronal;
    EXPECT_NO_THROW(sagittal = volume.GetSliceImage(1, 0));
    EXPECT_NO_THROW(coronal = volume.GetSliceImage(2, 0));
    EXPECT_GE(sagittal.rows, 1);
    EXPECT_GE(coronal.rows, 1);
  }
}

// A valid volume whose spacing is absurdly small across the slices asked
// OpenCV for a slice image of gigapixels, and its exception ended the program.
TEST(FvkVolumeData, SliceImagesOfAnAbsurdSpacingStayBounded) {
  fvkVolumeData volume("v", "");
  auto image = numbered_image(4, 3, 5);
  // The ratio 1 / 2e-7 is 5 million rows per slice, so five slices would ask for 25 million rows.
  // Only the size of the result is checked.
  image->SetSpacing(2e-7, 2e-7, 1);
  hold(volume, image);
  for (int axis : {1, 2}) {
    cv::Mat slice;
    EXPECT_NO_THROW(slice = volume.GetSliceImage(axis, 0));
    EXPECT_GE(slice.rows, 1);
    EXPECT_LE(slice.rows, MaxSliceImageSide);
  }
}

TEST(FvkVolumeData, ExportWritesEverySliceOfTheThreeAxes) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolumeData heart("heart", test_data_path("volumes/heart.vti"));
  quietly([&] { ASSERT_TRUE(heart.ReadImageFile("vti")); });
  TempDir png, jpg;
  // A width and height of 0 keep each slice's own size. The path gives only the folder and the
  // format; the file names are built from the volume's name, a letter for the axis (a, s or c) and
  // the slice index.
  EXPECT_TRUE(heart.ExportSliceImages(png.file("slices.png"), 0, 0));
  // One file per slice: 32 sagittal, 32 coronal and 12 axial, 76 in all, and nothing else in the
  // folder.
  EXPECT_EQ(32u + 32u + 12u, TVX::testing::names_in(png.path()).size());
  const cv::Mat axial = cv::imread(png.file("heart_a0.png"), cv::IMREAD_UNCHANGED);
  EXPECT_EQ(32, axial.cols);
  EXPECT_TRUE(fs::exists(png.file("heart_s31.png")));
  EXPECT_TRUE(fs::exists(png.file("heart_c31.png")));
  EXPECT_TRUE(fs::exists(png.file("heart_a11.png")));

  // A path without an extension gives JPEG files. The 64 x 48 size is a box to fit into with the
  // shape kept: a square 32 x 32 slice grows by the smaller factor, 48 / 32 = 1.5, to 48 x 48.
  EXPECT_TRUE(heart.ExportSliceImages(jpg.file("slices"), 64, 48));
  const cv::Mat fitted = cv::imread(jpg.file("heart_a5.jpg"));
  EXPECT_EQ(48, fitted.rows);
  EXPECT_EQ(48, fitted.cols);
}

// A slice that could not be written used to count as exported, and an
// extension OpenCV does not know threw out of the export.
TEST(FvkVolumeData, ExportFailsWhenASliceCannotBeWritten) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolumeData heart("heart", test_data_path("volumes/heart.vti"));
  quietly([&] { ASSERT_TRUE(heart.ReadImageFile("vti")); });
  TempDir temp;
  // A plain file stands where the export needs a folder, so writing below it fails whatever rights
  // the user running the test has.
  std::ofstream(temp.file("file")) << "a file, not a folder";
  EXPECT_FALSE(heart.ExportSliceImages(temp.file("file/slices.png"), 0, 0));
  ::testing::internal::CaptureStderr();
  // Starts as true, so that the last check fails if the export throws before it returns a value.
  bool exported = true;
  EXPECT_NO_THROW(exported = heart.ExportSliceImages(temp.file("slices.nosuchformat"), 0, 0));
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(exported);
  fvkVolumeData empty("e", "");
  EXPECT_FALSE(empty.ExportSliceImages(temp.file("slices.png"), 0, 0));
  EXPECT_FALSE(heart.ExportSliceImages("", 0, 0));
}

TEST(FvkVolumeData, VtiAndMetaImageWritersRoundTripAndReportUnwrittenFiles) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolumeData heart("heart", test_data_path("volumes/heart.vti"));
  quietly([&] { ASSERT_TRUE(heart.ReadImageFile("vti")); });
  TempDir temp;
  ASSERT_TRUE(write_vti(temp.file("out.vti"), heart.ImageData));
  ASSERT_TRUE(write_mhd(temp.file("out.mhd"), temp.file("out.raw"), heart.ImageData));
  for (const auto& [file, extension] : {std::pair{"out.vti", "vti"}, std::pair{"out.mhd", "mhd"}}) {
    fvkVolumeData back("back", temp.file(file));
    quietly([&] { ASSERT_TRUE(back.ReadImageFile(extension)); });
    // Two bytes per voxel, since the read turned the float volume into unsigned short. Equal bytes
    // also show that reading the written files back does not stretch the values a second time.
    EXPECT_EQ(0, std::memcmp(back.ImageData->GetScalarPointer(), heart.ImageData->GetScalarPointer(),
                             heart.NumberOfVoxels * 2));
  }

  std::ofstream(temp.file("file")) << "a file, not a folder";
  EXPECT_FALSE(write_vti(temp.file("file/out.vti"), heart.ImageData));
  EXPECT_FALSE(write_mhd(temp.file("file/out.mhd"), temp.file("file/out.raw"), heart.ImageData));
  // Here the header's path is good and only the raw file's is not; that must count as a failure
  // too, as a header without its voxels is of no use.
  EXPECT_FALSE(write_mhd(temp.file("out2.mhd"), temp.file("file/out2.raw"), heart.ImageData));
  EXPECT_FALSE(write_vti("", heart.ImageData));
  EXPECT_FALSE(write_vti(temp.file("none.vti"), nullptr));
}

TEST(FvkVolumeData, RotationAboutTheCentreKeepsTheGrid) {
  // An odd 5 x 5 grid has a voxel right at its centre, (2, 2). Half a turn about z leaves that
  // voxel where it is and swaps opposite corners, so (0, 0) receives the 44 of (4, 4). The small
  // tolerance allows for rounding in the interpolation.
  auto source = numbered_image(5, 5, 1, VTK_FLOAT);
  auto target = vtkSmartPointer<vtkImageData>::New();
  rotate_image_about_center(source, target, 180, 0, 0, 1);
  int dims[3];
  target->GetDimensions(dims);
  EXPECT_EQ(5, dims[0]);
  EXPECT_NEAR(source->GetScalarComponentAsDouble(4, 4, 0, 0), target->GetScalarComponentAsDouble(0, 0, 0, 0), 1e-3);
  EXPECT_NEAR(source->GetScalarComponentAsDouble(2, 2, 0, 0), target->GetScalarComponentAsDouble(2, 2, 0, 0), 1e-3);
}

// A drag step resamples only the slices on screen: each listed plane holds
// exactly what the whole rotation gives there, every other voxel keeps its
// value, and a plane off the image or a target of another grid writes
// nothing.
TEST(FvkVolumeData, RotatedPlanesAreThoseOfTheWholeRotation) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolumeData heart("heart", test_data_path("volumes/heart.vti"));
  quietly([&] { ASSERT_TRUE(heart.ReadImageFile("vti")); });
  vtkImageData* source = heart.ImageData; // 32 x 32 x 12
  auto whole = vtkSmartPointer<vtkImageData>::New();
  struct Turn {
    double angle, x, y, z;
  };
  for (const Turn& turn : {Turn{23.5, 0, 0, 1}, Turn{-61, 1, 0, 0}, Turn{140, 0, 1, 0}}) {
    SCOPED_TRACE(turn.angle);
    rotate_image_about_center(source, whole, turn.angle, turn.x, turn.y, turn.z);
    auto target = vtkSmartPointer<vtkImageData>::New();
    // The target starts as a copy of the source, so any voxel written outside the listed planes
    // shows up as a difference from the source.
    target->DeepCopy(source);
    // Each plane is an axis and an index, and the axis here is the plain 0 = x, 1 = y, 2 = z,
    // unlike GetSliceImage, where 0 is the axial view. The z indices end at 11, so {2, 12} and {0,
    // -1} lie off the image; they are passed over and the call still returns true.
    const std::vector<ImagePlane> planes = {{0, 3}, {1, 31}, {2, 5}, {2, 6}, {2, 12}, {0, -1}};
    ASSERT_TRUE(rotate_image_planes_about_center(source, target, turn.angle, turn.x, turn.y, turn.z, planes));
    int rotated = 0;
    for (int z = 0; z < 12; ++z)
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          const bool listed = x == 3 || y == 31 || z == 5 || z == 6;
          vtkImageData* expected = listed ? whole.Get() : source;
          const double got = target->GetScalarComponentAsDouble(x, y, z, 0);
          // The comparison is exact, with no tolerance: planes turned during a drag must match the
          // full rotation bit for bit. FAIL leaves the test at the first wrong voxel, so a
          // mismatch does not print thousands of lines.
          if (got != expected->GetScalarComponentAsDouble(x, y, z, 0))
            FAIL() << "voxel " << x << " " << y << " " << z << (listed ? " of a plane" : " off the planes");
          // Counts the plane voxels whose value changed. The planes cover 2 x 1024 + 10 x 63 =
          // 2678 voxels, so more than 500 changes rule out that both functions simply returned the
          // source.
          rotated += listed && got != source->GetScalarComponentAsDouble(x, y, z, 0);
        }
    EXPECT_GT(rotated, 500) << "the planes did turn";
  }

  // One target is a slice short; the other has the right grid but another voxel type. Both must be
  // refused with their bytes untouched.
  auto other_grid = numbered_image(32, 32, 11, source->GetScalarType());
  auto other_type = numbered_image(32, 32, 12, VTK_FLOAT);
  for (vtkImageData* target : {other_grid.Get(), other_type.Get()}) {
    auto before = vtkSmartPointer<vtkImageData>::New();
    before->DeepCopy(target);
    EXPECT_FALSE(rotate_image_planes_about_center(source, target, 30, 0, 0, 1, {{2, 1}}));
    EXPECT_EQ(0, std::memcmp(before->GetScalarPointer(), target->GetScalarPointer(),
                             before->GetNumberOfPoints() * before->GetScalarSize()));
  }
}

// The range the value counts give is handed to VTK, so that nothing passes
// over the voxels again for it; it must be the range VTK would measure, and
// a changed array must be measured again.
TEST(FvkVolumeData, KnownRangeIsTheOneVtkMeasuresUntilTheVoxelsChange) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  struct Case {
    const char* source;
    std::function<bool(fvkVolumeData&)> read;
  };
  const Case cases[] = {
      {"volumes/heart.vti", [](fvkVolumeData& v) { return v.ReadImageFile("vti"); }},
      {"dicom/philips_ct_ax8",
       [](fvkVolumeData& v) { return v.DicomLoader.Load(v.Path) && v.TakeDicomImage(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    fvkVolumeData volume("v", test_data_path(c.source));
    bool read = false;
    quietly([&] { read = c.read(volume); });
    ASSERT_TRUE(read);
    vtkDataArray* scalars = volume.ImageData->GetPointData()->GetScalars();
    // VTK keeps a computed range in the array's information under this key. Finding it right after
    // the read shows that the range was stored before anything asked for it.
    ASSERT_TRUE(scalars->GetInformation()->Has(vtkAbstractArray::PER_COMPONENT()));

    auto fresh = vtkSmartPointer<vtkDataArray>::Take(scalars->NewInstance());
    fresh->DeepCopy(scalars);
    // The deep copy brings the stored range along with the voxels; without this the copy would
    // answer from it, and the test would compare the range with itself.
    fresh->GetInformation()->Clear();
    double measured[2], given[2];
    fresh->GetRange(measured, 0);
    volume.ImageData->GetScalarRange(given);
    EXPECT_EQ(measured[0], given[0]);
    EXPECT_EQ(measured[1], given[1]);
    EXPECT_LT(measured[0], measured[1]);

    // Every voxel set to one value inside the range, the array marked
    // modified: measured again.
    const double value = std::floor((measured[0] + measured[1]) / 2);
    for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
      scalars->SetComponent(i, 0, value);
    // Writing voxels does not drop the stored range by itself. Code that changes them in place
    // must call Modified, or VTK goes on giving the old range.
    scalars->Modified();
    volume.ImageData->GetScalarRange(given);
    EXPECT_EQ(value, given[0]);
    EXPECT_EQ(value, given[1]);
  }
}

// The GPU mapper asks for the finite range of the voxels as it uploads them:
// an integer array's known range is that range, taken without a pass over
// the values (the value written behind VTK's back shows whether one ran); a
// float array's may hold infinities, and is measured.
TEST(ScalarRangeCache, FiniteRangeOfIntegerVoxelsIsTheKnownOne) {
  // The first expected number is also the first voxel stored. The short array holds -5, 10, 3,
  // then 100 is written over the -5: a fresh pass would give 3 to 100, so the expected -5 to 10
  // can come only from the remembered range. The float array holds 3, 10, 3 and must report the
  // new 100.
  const struct {
    int type;
    double expected[2];
  } cases[] = {{VTK_SHORT, {-5, 10}}, {VTK_UNSIGNED_SHORT, {3, 10}}, {VTK_FLOAT, {3, 100}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(vtkImageScalarTypeNameMacro(c.type));
    auto values = vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(c.type));
    const double stored[] = {c.expected[0], 10, 3};
    values->SetNumberOfTuples(3);
    for (vtkIdType i = 0; i < 3; ++i)
      values->SetComponent(i, 0, stored[i]);
    double known[2];
    values->GetRange(known, 0);
    remember_scalar_range(values, known);
    // Deliberately without Modified, so that the remembered range stays in force while the voxels
    // no longer agree with it.
    values->SetVariantValue(0, vtkVariant(100));
    double finite[2];
    values->GetFiniteRange(finite, 0);
    EXPECT_EQ(c.expected[0], finite[0]);
    EXPECT_EQ(c.expected[1], finite[1]);
  }
}

namespace {

// A copy of the eight-slice CT series in `folder`, each file's bytes passed
// through `edit`.
void copy_ct_series(const std::string& folder, const std::function<std::string(std::string)>& edit) {
  // An existing folder and its entries are left as they are, so a test can put an odd entry in
  // before the series is copied.
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(test_data_path("dicom/philips_ct_ax8"))) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(folder + "/" + entry.path().filename().string(), std::ios::binary) << edit(bytes);
  }
}

std::string same_bytes(std::string bytes) { return bytes; }

} // namespace

// Entries that are not plain files, whatever their place in the folder's
// order, are named and skipped; every slice after them still loads.
TEST(FvkVolumeData, DicomFolderEntriesThatAreNotFilesAreNamedAndSkipped) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir temp;
  struct Case {
    const char* entry;
    std::function<void(const std::string& path)> make;
  };
  // Each entry would harm a loader that opens whatever it finds: the link leads nowhere, a pipe
  // with no writer blocks the one who opens it for reading, and /dev/zero never reaches an end. A
  // loader without the check would hang here, not just fail.
  const Case cases[] = {
      {"broken-link", [](const std::string& path) { fs::create_symlink("/nowhere/at/all", path); }},
      {"pipe", [](const std::string& path) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)); }},
      {"zeros", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
  };
  for (const Case& c : cases)
    for (const bool first : {true, false}) {
      SCOPED_TRACE(std::string(c.entry) + (first ? " made first" : " made last"));
      // Each case has its own folder, so a series never meets the entry of another case.
      const std::string folder = temp.file(std::string(c.entry) + (first ? "-first" : "-last"));
      fs::create_directories(folder);
      if (first)
        c.make(folder + "/" + c.entry);
      copy_ct_series(folder, same_bytes);
      if (!first)
        c.make(folder + "/" + c.entry);
      fvkVolumeData volume("v", folder);
      bool read = false;
      quietly([&] { read = volume.DicomLoader.Load(folder) && volume.TakeDicomImage(); });
      ASSERT_TRUE(read);
      // All eight slices of the series are there, so the odd entry neither took the place of a
      // slice nor ended the search.
      EXPECT_EQ(8, volume.Dimensions[2]);
      // An ASSERT, because the next check reads Notes[0], which must exist.
      ASSERT_FALSE(volume.DicomLoader.Notes.empty());
      // Position 0 means that the note begins with the entry's name.
      EXPECT_EQ(0u, volume.DicomLoader.Notes[0].find(std::string(c.entry) + " skipped"))
          << volume.DicomLoader.Notes[0];
    }
}

// Origins no scanner gives are refused before the views fly to them.
TEST(FvkVolumeData, OriginsOutsideAnyScannerAreRefused) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir temp;
  copy_ct_series(temp.file("far"), [](std::string bytes) {
    // Image Position (Patient) "-115.5\-1.85\694.21", same length.
    const size_t at = bytes.find("-115.5\\");
    // ASSERT cannot be used in a lambda that returns a value, so the check is an EXPECT and the
    // replacement is guarded separately. The new text has the same 7 characters, padded with a
    // space, because DICOM stores the length of each value and a longer one would shift all that
    // follows.
    EXPECT_NE(std::string::npos, at);
    if (at != std::string::npos)
      bytes.replace(at, 7, "1e308 \\");
    return bytes;
  });
  fvkVolumeData dicom("v", temp.file("far"));
  ::testing::internal::CaptureStderr();
  quietly([&] { EXPECT_FALSE(dicom.DicomLoader.Load(dicom.Path)); });
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, said.find(temp.file("far") + ": its origin 1e+308")) << said;

  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.raw");
  const std::string brain = test_data_path("volumes/BrainProtonDensity3Slices.raw");
  const double size[3] = {181, 217, 3}, unit[3] = {1, 1, 1};
  // The list has a huge value, a negative one just past the limit, and NaN, which fails every
  // ordered comparison and so slips through a plain test for being too large.
  for (const double far : {1e40, -2e6, std::nan("")}) {
    SCOPED_TRACE(far);
    const double origin[3] = {0, far, 0};
    fvkVolumeData raw("v", brain);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(read_raw_volume(raw.RawReader, brain, "Unsigned 8bit", size, unit, origin));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find(brain + ": its origin"));
  }
  // The limit itself is still allowed on both sides, and an empty text means that nothing is wrong
  // with the origin.
  const double near[3] = {-1e6, 0, 1e6};
  EXPECT_EQ("", origin_problem(near));
}
