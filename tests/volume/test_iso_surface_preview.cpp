#include "fvkIsoSurfacePreview.h"
#include "VolumeTestKit.h"

#include <vtkContourValues.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageTranslateExtent.h>
#include <vtkLODProp3D.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkVolumeProperty.h>

#include <gtest/gtest.h>

#include <memory>

using namespace TVX;
using namespace TVX::testing;

namespace {

// The heart CT of the shared data (32 x 32 x 12 float voxels); 60 lies on
// the wall of the heart, well inside the range of the image.
constexpr double heart_iso = 60.0;
constexpr double whole_box[6] = {0, 100, 0, 100, 0, 100};

struct HeartPreview : ::testing::Test {
  void SetUp() override {
    OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
    image = read_vti("volumes/heart.vti");
    image->GetScalarRange(range);
  }
  void build_and_show() {
    preview.Build(range, heart_iso, image);
    preview.Shown = true;
  }
  vtkSmartPointer<vtkImageData> image;
  double range[2] = {0, 0};
  fvkIsoSurfacePreview preview;
};

} // namespace

TEST_F(HeartPreview, BuildMakesOneShadedIsoSurfaceEntryAndClearEmptiesIt) {
  preview.ResampleFactors[0] = 0.5;
  build_and_show();
  ASSERT_TRUE(preview.IsBuilt());
  EXPECT_NE(preview.LodId, -1);
  EXPECT_EQ(preview.LodProp->GetNumberOfLODs(), 1);
  EXPECT_EQ(preview.Mapper->GetBlendMode(), vtkVolumeMapper::ISOSURFACE_BLEND);
  EXPECT_TRUE(preview.Property->GetShade());
  EXPECT_DOUBLE_EQ(preview.Property->GetIsoSurfaceValues()->GetValue(0), heart_iso);
  // The mapper casts rays through the resampled image, not the original.
  EXPECT_EQ(vtkImageData::SafeDownCast(preview.Mapper->GetInput())->GetDimensions()[0], 16);

  preview.SetIsoValue(heart_iso + 5); // the iso slider moves the built surface
  EXPECT_DOUBLE_EQ(preview.Property->GetIsoSurfaceValues()->GetValue(0), heart_iso + 5);

  preview.Build(range, heart_iso + 10, image); // a rebuild replaces, never stacks
  EXPECT_TRUE(preview.Shown);
  EXPECT_EQ(preview.LodProp->GetNumberOfLODs(), 1);

  preview.Clear();
  EXPECT_FALSE(preview.IsBuilt());
  EXPECT_FALSE(preview.Shown);
  EXPECT_EQ(preview.LodId, -1);
  EXPECT_EQ(preview.LodProp, nullptr);
  EXPECT_DOUBLE_EQ(preview.ResampleFactors[0], 0.5); // the factors stay
}

TEST_F(HeartPreview, BuildWithoutImageDoesNothing) {
  preview.Build(range, heart_iso, nullptr);
  EXPECT_FALSE(preview.IsBuilt());
}

TEST_F(HeartPreview, RenderedPreviewIsAShadedSurfaceInThePreviewColour) {
  build_and_show();
  const RenderedImage shot = render_props({preview.LodProp});
  ASSERT_GT(shot.lit_pixels(), shot.width * shot.height / 20);
  // Shading varies the tint across the surface, and the tint stays that of
  // the preview colour (red over green over blue).
  int brightest = 0, darkest = 255;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const unsigned char* p = shot.at(x, y);
      if (p[0] <= 8)
        continue;
      EXPECT_GE(p[0], p[1]);
      EXPECT_GE(p[1], p[2]);
      brightest = std::max<int>(brightest, p[0]);
      darkest = std::min<int>(darkest, p[0]);
    }
  EXPECT_GT(brightest - darkest, 40);
}

struct ExtractionCase {
  const char* name;
  double percent[6];
  bool shown;
  bool gives_mesh;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ExtractionCase& c, std::ostream* out) { *out << c.name; }

class HeartExtraction : public HeartPreview,
                        public ::testing::WithParamInterface<ExtractionCase> {};

TEST_P(HeartExtraction, MeshOnlyFromAShownPreviewAndABoxWithVolume) {
  const ExtractionCase& c = GetParam();
  build_and_show();
  preview.Shown = c.shown;
  vtkSmartPointer<vtkPolyData> mesh;
  mesh.TakeReference(preview.ExtractSurface(c.percent, static_cast<int>(heart_iso), image));
  EXPECT_EQ(mesh != nullptr, c.gives_mesh);
  if (mesh) {
    EXPECT_GT(mesh->GetNumberOfPolys(), 100);
    EXPECT_NE(mesh->GetPointData()->GetNormals(), nullptr);
    EXPECT_EQ(mesh->GetPointData()->GetScalars(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, HeartExtraction,
    ::testing::Values(ExtractionCase{"WholeBox", {0, 100, 0, 100, 0, 100}, true, true},
                      ExtractionCase{"LowerHalf", {0, 100, 0, 100, 0, 50}, true, true},
                      ExtractionCase{"ZeroThicknessX", {50, 50, 0, 100, 0, 100}, true, false},
                      ExtractionCase{"ZeroThicknessZ", {0, 100, 0, 100, 30, 30}, true, false},
                      ExtractionCase{"PreviewHidden", {0, 100, 0, 100, 0, 100}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeartPreview, ExtractionNeedsAnImageButNoPreview) {
  vtkSmartPointer<vtkPolyData> unbuilt;
  unbuilt.TakeReference(preview.ExtractSurface(whole_box, 60, image));
  ASSERT_NE(unbuilt, nullptr) << "never built nor shown";
  build_and_show();
  vtkSmartPointer<vtkPolyData> shown;
  shown.TakeReference(preview.ExtractSurface(whole_box, 60, image));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(unbuilt->GetNumberOfCells(), shown->GetNumberOfCells());
  EXPECT_EQ(preview.ExtractSurface(whole_box, 60, nullptr), nullptr);
}

TEST_F(HeartPreview, ExtractionMeshesTheResampledImage) {
  build_and_show();
  vtkSmartPointer<vtkPolyData> full;
  full.TakeReference(preview.ExtractSurface(whole_box, 60, image));
  preview.ResampleFactors[0] = preview.ResampleFactors[1] = 0.5;
  vtkSmartPointer<vtkPolyData> coarse;
  coarse.TakeReference(preview.ExtractSurface(whole_box, 60, image));
  ASSERT_TRUE(full && coarse);
  EXPECT_LT(coarse->GetNumberOfPolys(), full->GetNumberOfPolys() / 2);
}

// A .vti may carry any extent: the box is counted from the extent's first
// index, so the lower half of an image whose z extent starts at 100 is
// meshed from the same voxels as the lower half of that image at 0.
TEST_F(HeartPreview, ClipBoxFollowsAnExtentThatDoesNotStartAtZero) {
  vtkNew<vtkImageTranslateExtent> shift;
  shift->SetInputData(image);
  shift->SetTranslation(0, 0, 100);
  shift->Update();
  vtkImageData* shifted = shift->GetOutput();
  ASSERT_EQ(shifted->GetExtent()[4], 100);

  build_and_show();
  const double lower_half[6] = {0, 100, 0, 100, 0, 50};
  vtkSmartPointer<vtkPolyData> plain, moved;
  plain.TakeReference(preview.ExtractSurface(lower_half, 60, image));
  moved.TakeReference(preview.ExtractSurface(lower_half, 60, shifted));
  ASSERT_TRUE(plain && moved);
  EXPECT_EQ(moved->GetNumberOfPolys(), plain->GetNumberOfPolys());
  // The shift keeps the voxels where they are in space: the same mesh.
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(moved->GetBounds()[i], plain->GetBounds()[i], 1e-6) << i;
}

TEST(ClipPercentToVoi, CountsFromTheExtentStartTruncatesAndStaysInside) {
  const int extent[6] = {0, 9, -5, 4, 100, 119};
  const double percent[6] = {0, 100, 25, 75, 33, 66};
  int voi[6];
  clip_percent_to_voi(extent, percent, voi);
  const int expected[6] = {0, 9, -3, 2, 106, 113};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(voi[i], expected[i]) << i;
}
