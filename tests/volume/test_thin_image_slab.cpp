// What the ray casters are given to draw: a single image as a slab around
// its plane, any other volume as it is.
#include "fvkThinImageSlab.h"
#include "fvkVolume.h"
#include "VolumeTestKit.h"

#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkLODProp3D.h>
#include <vtkMatrix3x3.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <gdcmTrace.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace TVX;
using namespace TVX::testing;

namespace {

// An image of the given extent whose voxels count up from 1, two values
// each (as a colour image has).
vtkSmartPointer<vtkImageData> counting_image(const int extent[6]) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetExtent(extent[0], extent[1], extent[2], extent[3], extent[4], extent[5]);
  // Spacing and origin differ from axis to axis, so a mix-up of axes changes the numbers.
  image->SetSpacing(0.5, 2, 3);
  image->SetOrigin(10, 20, 30);
  image->AllocateScalars(VTK_SHORT, 2);
  auto* voxels = static_cast<short*>(image->GetScalarPointer());
  // Component c of voxel i gets 2 * i + c + 1. The lowest values of the two components are
  // therefore 1 and 2, which the slab test expects in the outer layers.
  for (vtkIdType i = 0; i < 2 * image->GetNumberOfPoints(); ++i)
    voxels[i] = static_cast<short>(i + 1);
  return image;
}

// The image returned belongs to the filter, so the caller has to keep `slab` alive while using it.
vtkImageData* slab_of(vtkImageData* image, vtkNew<fvkThinImageSlab>& slab) {
  slab->SetInputData(image);
  slab->Update();
  return slab->GetOutput();
}

struct ThinCase {
  const char* name;
  int extent[6];
  int thin_axis;
};

// GoogleTest finds this function through the namespace of ThinCase and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const ThinCase& c, std::ostream* out) { *out << c.name; }

struct ThinImages : ::testing::TestWithParam<ThinCase> {};

TEST_P(ThinImages, BecomeTwoImageLayersAroundTheirPlaneBetweenEmptyOnes) {
  const ThinCase& c = GetParam();
  vtkSmartPointer<vtkImageData> image = counting_image(c.extent);
  ASSERT_EQ(c.thin_axis, thin_image_axis(image));
  vtkNew<fvkThinImageSlab> filter;
  vtkImageData* slab = slab_of(image, filter);

  int extent[6];
  slab->GetExtent(extent);
  double bounds[6], image_bounds[6];
  slab->GetBounds(bounds);
  image->GetBounds(image_bounds);
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE("axis " + std::to_string(axis));
    const double spacing = image->GetSpacing()[axis];
    EXPECT_DOUBLE_EQ(spacing, slab->GetSpacing()[axis]);
    EXPECT_EQ(c.extent[2 * axis], extent[2 * axis]);
    if (axis != c.thin_axis) {
      EXPECT_EQ(c.extent[2 * axis + 1], extent[2 * axis + 1]);
      EXPECT_DOUBLE_EQ(image_bounds[2 * axis], bounds[2 * axis]);
      EXPECT_DOUBLE_EQ(image_bounds[2 * axis + 1], bounds[2 * axis + 1]);
      continue;
    }
    // One layer becomes four, so the extent ends three steps later. In the axial case the image
    // plane is at 30 + 7 * 3 = 51 and the slab's layers are at 46.5, 49.5, 52.5 and 55.5: the
    // plane lies midway between the two image layers.
    EXPECT_EQ(c.extent[2 * axis] + 3, extent[2 * axis + 1]);
    EXPECT_DOUBLE_EQ(image_bounds[2 * axis] - 1.5 * spacing, bounds[2 * axis]);
    EXPECT_DOUBLE_EQ(image_bounds[2 * axis] + 1.5 * spacing, bounds[2 * axis + 1]);
  }
  EXPECT_EQ(-1, thin_image_axis(slab));
  // Clip planes are placed on the slab's bounds, which are known without it.
  double drawn[6];
  drawn_image_bounds(image, drawn);
  for (int i = 0; i < 6; ++i)
    EXPECT_DOUBLE_EQ(bounds[i], drawn[i]) << i;

  // The two middle layers are the image, value for value; the outer ones
  // hold each component's lowest value.
  ASSERT_EQ(VTK_SHORT, slab->GetScalarType());
  ASSERT_EQ(2, slab->GetNumberOfScalarComponents());
  const int first = c.extent[2 * c.thin_axis];
  int compared = 0;
  for (int z = extent[4]; z <= extent[5]; ++z)
    for (int y = extent[2]; y <= extent[3]; ++y)
      for (int x = extent[0]; x <= extent[1]; ++x) {
        // Maps a slab voxel back to the image: two indices stay the same, and along the thin axis
        // the image has no index but `first`.
        int from[3] = {x, y, z};
        const int layer = from[c.thin_axis] - first;
        from[c.thin_axis] = first;
        for (int component = 0; component < 2; ++component) {
          const double expected = layer == 0 || layer == 3
                                      ? 1 + component
                                      : image->GetScalarComponentAsDouble(from[0], from[1], from[2], component);
          ASSERT_EQ(expected, slab->GetScalarComponentAsDouble(x, y, z, component))
              << x << " " << y << " " << z;
          ++compared;
        }
      }
  // Shows that the loops covered the whole slab, since an empty extent would compare nothing and
  // pass. In the axial case 7 * 6 = 42 voxels, times 4 layers and 2 components, make 336.
  EXPECT_EQ(4 * 2 * image->GetNumberOfPoints(), compared);
}

// The single layer is at index 4, -3 and 7, so code that takes an extent to start at 0 fails. The
// last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    EachAxis, ThinImages,
    ::testing::Values(ThinCase{"Sagittal", {4, 4, 0, 5, 2, 8}, 0},
                      ThinCase{"Coronal", {0, 6, -3, -3, 0, 4}, 1},
                      ThinCase{"Axial", {0, 6, 0, 5, 7, 7}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FvkThinImageSlab, LeavesAThickerImageAsItIsAndFollowsItsChanges) {
  const int extent[6] = {0, 3, 0, 2, 0, 1};
  vtkSmartPointer<vtkImageData> image = counting_image(extent);
  EXPECT_EQ(-1, thin_image_axis(image));
  EXPECT_EQ(-1, thin_image_axis(nullptr));
  vtkNew<fvkThinImageSlab> filter;
  vtkImageData* slab = slab_of(image, filter);
  int slab_extent[6];
  slab->GetExtent(slab_extent);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(extent[i], slab_extent[i]);
  EXPECT_DOUBLE_EQ(30, slab->GetOrigin()[2]);
  double drawn[6];
  drawn_image_bounds(image, drawn);
  for (int i = 0; i < 6; ++i)
    EXPECT_DOUBLE_EQ(image->GetBounds()[i], drawn[i]) << i;
  // Voxel 2 of the first row, component 0, holds 2 * 2 + 0 + 1 = 5.
  EXPECT_EQ(5, slab->GetScalarComponentAsDouble(2, 0, 0, 0));

  // A change of the image reaches the slab at its next update.
  image->SetScalarComponentFromDouble(2, 0, 0, 0, -7);
  // Raises the image's time stamp, by which Update() sees that the filter has to run again.
  image->Modified();
  filter->Update();
  EXPECT_EQ(-7, filter->GetOutput()->GetScalarComponentAsDouble(2, 0, 0, 0));
}

TEST(FvkThinImageSlab, FollowsATurnedImagesOwnAxes) {
  const int extent[6] = {0, 3, 0, 0, 0, 2};
  vtkSmartPointer<vtkImageData> image = counting_image(extent);
  // The grid's y axis points along world -z.
  const double turn[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  image->SetDirectionMatrix(turn);
  vtkNew<fvkThinImageSlab> filter;
  vtkImageData* slab = slab_of(image, filter);
  // The single layer is along the grid's y axis, where the spacing is 2. That axis points along
  // world -z, so going back 1.5 voxels adds 3 to z, giving 33. A shift along world y would have
  // left 17 in origin[1] instead.
  const double* origin = slab->GetOrigin();
  EXPECT_DOUBLE_EQ(10, origin[0]);
  EXPECT_DOUBLE_EQ(20, origin[1]);
  EXPECT_DOUBLE_EQ(33, origin[2]); // one and a half 2 mm voxels back along -z
  for (int i = 0; i < 9; ++i)
    EXPECT_DOUBLE_EQ(turn[i], slab->GetDirectionMatrix()->GetData()[i]);
}

// A volume of many slices reaches the mapper untouched: it draws exactly
// the picture VTK's own CPU ray caster draws of the image itself.
TEST(FvkVolume, OrdinarySeriesIsDrawnAsThePlainRayCasterDrawsIt) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  gdcm::Trace::WarningOff();
  TempDir folder;
  for (const auto& entry : fs::directory_iterator(test_data_path("dicom/philips_ct_ax8")))
    fs::copy_file(entry.path(), folder.file(entry.path().filename().string()));
  fvkVolume volume("ct", folder.path());
  ::testing::internal::CaptureStdout();
  // TakeDicomImage() runs only if Load() succeeded. The result is kept and asserted once the
  // capture has ended, so that a failure message is not swallowed with the captured output.
  const bool loaded = volume.DicomLoader.Load(volume.Path) && volume.TakeDicomImage();
  ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(loaded);
  volume.SetDefaultTransferFunctions();
  volume.SetMapperToFixedPoint(volume.ImageData);
  // The mapper has to hold the very same image object, with no slab in between.
  EXPECT_EQ(static_cast<vtkDataObject*>(volume.ImageData), volume.FixedPointMapper->GetInput());

  vtkNew<vtkFixedPointVolumeRayCastMapper> plain_mapper;
  plain_mapper->SetInputData(volume.ImageData);
  // Sample distances change the picture, so they are taken from the tested mapper; other values
  // could show as differing pixels that have nothing to do with the input.
  plain_mapper->SetSampleDistance(volume.FixedPointMapper->GetSampleDistance());
  plain_mapper->SetInteractiveSampleDistance(volume.FixedPointMapper->GetInteractiveSampleDistance());
  plain_mapper->IntermixIntersectingGeometryOn();
  vtkNew<vtkVolume> plain;
  plain->SetMapper(plain_mapper);
  plain->SetProperty(volume.VolumeProperty);

  const RenderedImage ours = render_props({volume.LodProp}, 160);
  const RenderedImage theirs = render_props({plain}, 160);
  // Two black pictures would be equal as well, so this first requires that something was drawn.
  EXPECT_GT(ours.lit_pixels(), 500);
  int differing = 0;
  for (int i = 0; i < 3 * 160 * 160; ++i)
    differing += ours.rgb->GetValue(i) != theirs.rgb->GetValue(i);
  EXPECT_EQ(0, differing);
}

} // namespace
