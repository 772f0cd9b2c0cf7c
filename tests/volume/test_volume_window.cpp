/*
 * Drives an fvkVolumeWindow inside a real FLTK window and checks its volume list, the props in its
 * renderer and the pixels it draws. The VolumeView fixture builds the window and view for each
 * test, and two parameterized suites derive from it. One runs loads that must succeed and compares
 * the new volume with the view's settings; the other runs loads that must return nullptr and
 * compares a SceneState taken before with one taken after. The drawing test calls show() before
 * its first shoot(), then judges each shot by counting pixels in the central half against a shot
 * of the empty scene.
 */
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "FltkTestKit.h"
#include "VolumeTestKit.h"

#include <vtkActor.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkFollower.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkImagePlaneWidget.h>
#include <vtkLODProp3D.h>
#include <vtkProperty.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkVectorText.h>
#include <vtkWindowToImageFilter.h>

#include "vtkFlRenderWindowInteractor.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using namespace TVX;
using namespace TVX::testing;
namespace fs = std::filesystem;

namespace {

// Side of the square view in pixels. The pixel counters index from 50 to 149 in both directions,
// so a shot has to be at least 150 pixels wide and high.
constexpr int view_size = 200;

struct VolumeView : ::testing::Test {
  VolumeView() {
    // FLTK makes widgets built between a window's constructor and its end() children of that
    // window, so the view is made before end() is called.
    window = std::make_unique<Fl_Double_Window>(view_size, view_size, "VolumeView");
    view = std::make_unique<fvkVolumeWindow>(view_size, view_size);
    window->end();
  }
  ~VolumeView() override {
    // The view goes while its parent window still exists. An FLTK group deletes the children it
    // still has when it is destroyed, so the other order could delete widgets that the view owns.
    view.reset();
    window.reset();
  }
  void show() {
    // A failed assertion in show() leaves only this helper: the test is marked as failed, but the
    // caller goes on with its next statement.
    window->show();
    // The view renders once FLTK has drawn it for the first time.
    ASSERT_TRUE(run_until([&] { return view->Interactor->GetInitialized() != 0; }, 5));
  }
  // What the view draws, read back from its own frame buffer (windows of
  // other test processes on the same display cannot spoil it), as an RGB
  // image with its top row first.
  cv::Mat shoot() {
    // Frames whatever is visible at this moment, so two shots of different scenes can differ in
    // scale as well as in content.
    view->Renderer->ResetCamera();
    // redraw() only marks the widget as damaged; Fl::flush() then draws it at once, without
    // waiting for the event loop.
    view->Interactor->redraw();
    Fl::flush();
    vtkNew<vtkWindowToImageFilter> grab;
    grab->SetInput(view->RenderWindow);
    grab->ReadFrontBufferOff();
    grab->Update();
    vtkImageData* image = grab->GetOutput();
    // The size comes from the grabbed image and not from view_size, so the copy below stays within
    // the buffer whatever size the window really has.
    int size[3];
    image->GetDimensions(size);
    cv::Mat bottom_up(size[1], size[0], CV_8UC3);
    auto* scalars = static_cast<unsigned char*>(image->GetScalarPointer());
    // Used as the stride between pixels, so a fourth component would be skipped. With 200 pixels a
    // row and 3 components, pixel (5, 2) starts at (2 * 200 + 5) * 3 = 1215.
    const int components = image->GetNumberOfScalarComponents();
    for (int y = 0; y < size[1]; ++y)
      for (int x = 0; x < size[0]; ++x)
        for (int c = 0; c < 3; ++c)
          bottom_up.at<cv::Vec3b>(y, x)[c] = scalars[(y * size[0] + x) * components + c];
    cv::Mat rgb;
    // VTK stores the bottom row first. Flip code 0 reverses the order of the rows and leaves left
    // and right alone, so in a 200-row shot row 199 becomes row 0.
    cv::flip(bottom_up, rgb, 0);
    return rgb;
  }
  int props() { return view->Renderer->GetViewProps()->GetNumberOfItems(); }

  // Returns nullptr when the view refuses the volume. The file is the same on each call, so two
  // calls can differ only in the name.
  fvkVolume* add_heart(const std::string& name = "heart") {
    return view->AddImageFileVolume(name, test_data_path("volumes/heart.vti"), "vti");
  }

  // Members are destroyed in reverse order, so keeping the window before the view matches the
  // order the destructor uses.
  std::unique_ptr<Fl_Double_Window> window;
  std::unique_ptr<fvkVolumeWindow> view;
};

// Pixels of the central half of the view that differ clearly from the same
// pixels of another shot.
int changed_pixels(const cv::Mat& rgb, const cv::Mat& before) {
  int count = 0;
  // Runs from 50 up to but not including 150 on each axis: 100 * 100 = 10000 pixels, the same
  // number as central_area.
  for (int y = view_size / 4; y < 3 * view_size / 4; ++y)
    for (int x = view_size / 4; x < 3 * view_size / 4; ++x) {
      const Pixel a = pixel_at(rgb, x, y), b = pixel_at(before, x, y);
      // The three channel differences are summed, so small rendering noise stays out: 13 in each
      // channel gives 39 and is ignored, 14 in each gives 42 and counts.
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40)
        ++count;
    }
  return count;
}

// Pixels of the central half in the warm tint of the iso-surface preview
// (the background is a cool grey).
int warm_pixels(const cv::Mat& rgb) {
  int count = 0;
  for (int y = view_size / 4; y < 3 * view_size / 4; ++y)
    for (int x = view_size / 4; x < 3 * view_size / 4; ++x) {
      const Pixel p = pixel_at(rgb, x, y);
      // Adds 1 when both conditions hold. (180, 150, 120) counts, since 180 > 160 and 150 > 120; a
      // neutral grey never does, because its red and blue are equal.
      count += p.r > p.b + 40 && p.g > p.b;
    }
  return count;
}

// 200 * 200 / 4 = 10000, the number of pixels both counters visit. The drawing test states its
// thresholds as fractions of it.
constexpr int central_area = view_size * view_size / 4;

// The view's snapshot of what a failed add must leave alone.
struct SceneState {
  std::size_t volumes;
  int props;
  bool scene_box_visible;
  std::array<double, 6> scene_box;
  // The box is compared exactly, without a tolerance: a failed add must leave the stored bounds
  // untouched, so even a tiny change is an error.
  bool operator==(const SceneState& o) const {
    return volumes == o.volumes && props == o.props &&
           scene_box_visible == o.scene_box_visible && scene_box == o.scene_box;
  }
};

SceneState scene_state(fvkVolumeWindow& view) {
  // The bool conversion is explicit because the visibility is an integer, which brace
  // initialization would refuse to narrow. The empty braces zero the box until GetBounds fills it.
  SceneState state{view.Volumes.size(), view.Renderer->GetViewProps()->GetNumberOfItems(),
                   bool(view.SceneBox.Actor->GetVisibility()), {}};
  view.SceneBox.LastBounds.GetBounds(state.scene_box.data());
  return state;
}

} // namespace

// The starting point for the other tests: the box and its labels have to be in the renderer, not
// merely created, and the mapper mode and plane opacity start at 0.
TEST_F(VolumeView, NewViewShowsTheSceneBoxWithRASLabels) {
  EXPECT_TRUE(view->Volumes.empty());
  EXPECT_STREQ(view->RenderWindow->GetWindowName(), "VolWin");
  EXPECT_TRUE(view->SceneBox.Actor->GetVisibility());
  EXPECT_TRUE(view->Renderer->HasViewProp(view->SceneBox.Actor));
  EXPECT_STREQ(view->SceneBox.FaceLabels.Texts[3]->GetText(), "L");
  EXPECT_TRUE(view->Renderer->HasViewProp(view->SceneBox.FaceLabels.Followers[3]));
  EXPECT_NE(view->Crosshair, nullptr);
  EXPECT_EQ(view->MapperModeSetting, 0);
  EXPECT_EQ(view->SlicePlaneOpacity, 0.0);
}

TEST_F(VolumeView, FittingAnEmptyListGivesTheBoxOfEmptyBounds) {
  // With no volume to enclose, the fit must still produce a usable box, 100 units to each side of
  // the origin on every axis.
  view->FitBoundingBoxToVolumes();
  std::array<double, 6> box;
  view->SceneBox.LastBounds.GetBounds(box.data());
  EXPECT_EQ(box, (std::array<double, 6>{-100, 100, -100, 100, -100, 100}));
}

// One load that must succeed. The data path goes to OMBRELIS_REQUIRE_DATA before the load runs,
// add performs it, and the last two fields are what the loaded volume must report. The TempDir
// lets a case arrange files of its own first.
struct Source {
  const char* name;
  const char* data;
  std::function<fvkVolume*(fvkVolumeWindow&, const TempDir&)> add;
  int scalar_type;
  std::array<int, 3> dimensions;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Source& c, std::ostream* out) { *out << c.name; }

// VolumeView derives from the plain Test class, so WithParamInterface is mixed in to supply
// GetParam().
class VolumeViewSources : public VolumeView, public ::testing::WithParamInterface<Source> {};

TEST_P(VolumeViewSources, AddPutsTheVolumeInTheSceneWithTheViewsSettings) {
  const Source& c = GetParam();
  OMBRELIS_REQUIRE_DATA(c.data);
  TempDir temp;
  // The settings are changed before the add, to values that can be recognized afterwards, so the
  // checks below show that adding hands them on to the new volume.
  view->MapperModeSetting = 1;
  view->BlendModeSetting = 1;
  view->ColorMapSetting = 5;
  view->SlicePlaneOpacity = 0.25;
  view->MagnificationFactors[2] = 0.5;
  fvkVolume* volume = c.add(*view, temp);
  ASSERT_NE(volume, nullptr);
  ASSERT_EQ(view->Volumes.size(), 1u);
  EXPECT_EQ(view->Volumes.back(), volume);
  EXPECT_EQ(volume->ScalarType, c.scalar_type);
  EXPECT_EQ((std::array<int, 3>{volume->Dimensions[0], volume->Dimensions[1], volume->Dimensions[2]}),
            c.dimensions);
  EXPECT_GT(volume->DefaultWindow, 0);

  // Mapper mode 1 has to arrive as Gpu and blend mode 1 as composite blending. The single level of
  // detail shows that choosing the mapper leaves one entry and no extra ones.
  EXPECT_EQ(volume->MapperMode, fvkVolume::Gpu);
  EXPECT_EQ(volume->GetNumberOfLods(), 1);
  EXPECT_EQ(volume->GpuMapper->GetBlendMode(), vtkVolumeMapper::COMPOSITE_BLEND);
  EXPECT_EQ(volume->ColorMapIndex, 5);
  // The one magnification factor has to reach two places, the volume and its iso-surface preview,
  // or the two would be resampled differently.
  EXPECT_DOUBLE_EQ(volume->ResampleFactors[2], 0.5);
  EXPECT_DOUBLE_EQ(volume->IsoSurfacePreview.ResampleFactors[2], 0.5);
  EXPECT_DOUBLE_EQ(volume->AxesPlanes.Actors[0]->GetProperty()->GetOpacity(), 0.25);
  // The plane widgets are connected to the view's interactor at once but stay disabled, so a new
  // volume shows no slice planes.
  for (vtkImagePlaneWidget* widget : volume->PlaneWidgets.Widgets) {
    EXPECT_EQ(widget->GetInteractor(), view->Interactor);
    EXPECT_FALSE(widget->GetEnabled());
  }

  EXPECT_TRUE(view->Renderer->HasViewProp(volume->LodProp));
  EXPECT_TRUE(view->Renderer->HasViewProp(volume->CornerBoundingBox.Actor));
  EXPECT_FALSE(view->Renderer->HasViewProp(volume->BoundingBox.Actor));
  EXPECT_FALSE(view->Renderer->HasViewProp(volume->AxesPlanes.Actors[0]));
  // The scene box gives way to the volume's own corner box.
  EXPECT_FALSE(view->Renderer->HasViewProp(view->SceneBox.Actor));
  EXPECT_FALSE(view->SceneBox.Actor->GetVisibility());
  EXPECT_FALSE(view->Renderer->HasViewProp(view->SceneBox.FaceLabels.Followers[0]));
  // Although the scene box is hidden, its stored bounds must follow the only volume in the list,
  // so they equal the image's bounds exactly.
  std::array<double, 6> scene, image;
  view->SceneBox.LastBounds.GetBounds(scene.data());
  volume->ImageData->GetBounds(image.data());
  EXPECT_EQ(scene, image);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VolumeViewSources,
    ::testing::Values(
        Source{"Dicom", "dicom/philips_ct_ax8",
               [](fvkVolumeWindow& v, const TempDir&) {
                 return v.AddDicomVolume("ct", test_data_path("dicom/philips_ct_ax8"));
               },
               VTK_UNSIGNED_SHORT, {512, 512, 8}},
        Source{"Vti", "volumes/heart.vti",
               [](fvkVolumeWindow& v, const TempDir&) {
                 return v.AddImageFileVolume("heart", test_data_path("volumes/heart.vti"), "vti");
               },
               VTK_UNSIGNED_SHORT, {32, 32, 12}},
        Source{"Mhd", "volumes/BrainProtonDensity3Slices.mha",
               [](fvkVolumeWindow& v, const TempDir& temp) {
                 // The same header under the .mhd name, beside its data.
                 fs::copy_file(test_data_path("volumes/BrainProtonDensity3Slices.mha"),
                               temp.file("brain.mhd"));
                 // The raw file keeps its own name in the copy, because a MetaImage header refers
                 // to its data file by name.
                 fs::copy_file(test_data_path("volumes/BrainProtonDensity3Slices.raw"),
                               temp.file("BrainProtonDensity3Slices.raw"));
                 return v.AddImageFileVolume("brain", temp.file("brain.mhd"), "mhd");
               },
               VTK_UNSIGNED_CHAR, {181, 217, 3}},
        Source{"RawSigned16", "volumes/raw/phantom_EPI_asc_CLEAR_2_1.REC",
               [](fvkVolumeWindow& v, const TempDir&) {
                 const double size[3] = {64, 64, 27}, spacing[3] = {3.75, 3.75, 8},
                              origin[3] = {0, 0, 0};
                 // The voxels are declared signed while the case expects VTK_UNSIGNED_SHORT, so
                 // this load has to convert them. The 8-bit load in the next test keeps its type.
                 return v.AddRawVolume("phantom",
                                       test_data_path("volumes/raw/phantom_EPI_asc_CLEAR_2_1.REC"),
                                       "Signed 16bit", size, spacing, origin);
               },
               VTK_UNSIGNED_SHORT, {64, 64, 27}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VolumeView, RawAddLeavesNoReaderBehind) {
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.raw");
  const double size[3] = {181, 217, 3}, spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
  // Once the add returns, the volume must no longer hold its raw reader, while its scalar type
  // remains available.
  fvkVolume* volume = view->AddRawVolume(
      "brain", test_data_path("volumes/BrainProtonDensity3Slices.raw"), "Unsigned 8bit", size,
      spacing, origin);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->RawReader, nullptr);
  EXPECT_EQ(volume->ScalarType, VTK_UNSIGNED_CHAR); // 8-bit voxels are kept as they are
}

// One load that must fail. No expected values are needed, since every case has to return nullptr
// and change nothing.
struct FailedAdd {
  const char* name;
  std::function<fvkVolume*(fvkVolumeWindow&, const TempDir&)> add;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailedAdd& c, std::ostream* out) { *out << c.name; }

class VolumeViewFailures : public VolumeView, public ::testing::WithParamInterface<FailedAdd> {};

TEST_P(VolumeViewFailures, LeaveListAndSceneAsTheyWere) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  TempDir temp;
  // Each failure runs twice, first on an empty view and then beside a loaded volume. The second
  // run catches an add that removes the wrong volume or brings the scene box back.
  const SceneState empty = scene_state(*view);
  EXPECT_EQ(GetParam().add(*view, temp), nullptr);
  EXPECT_EQ(scene_state(*view), empty);

  // None of the failing cases uses the name "first", so their second run cannot be refused merely
  // because the name is taken.
  fvkVolume* heart = add_heart("first");
  ASSERT_NE(heart, nullptr);
  const SceneState one = scene_state(*view);
  EXPECT_EQ(GetParam().add(*view, temp), nullptr);
  EXPECT_EQ(scene_state(*view), one);
  EXPECT_EQ(view->Volumes.back(), heart);
  EXPECT_EQ(heart->GetNumberOfLods(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, VolumeViewFailures,
    ::testing::Values(
        FailedAdd{"MissingVti",
                  [](fvkVolumeWindow& v, const TempDir& t) {
                    return v.AddImageFileVolume("missing", t.file("absent.vti"), "vti");
                  }},
        FailedAdd{"MissingMhd",
                  [](fvkVolumeWindow& v, const TempDir& t) {
                    return v.AddImageFileVolume("missing", t.file("absent.mhd"), "mhd");
                  }},
        FailedAdd{"UnknownExtension",
                  [](fvkVolumeWindow& v, const TempDir&) {
                    // The file itself is good; only the capital letters in the extension make the
                    // load fail.
                    return v.AddImageFileVolume("upper", test_data_path("volumes/heart.vti"), "VTI");
                  }},
        FailedAdd{"RawTooShort",
                  [](fvkVolumeWindow& v, const TempDir&) {
                    // Asks for 181 * 217 * 10 = 392770 bytes of a file that
                    // RawAddLeavesNoReaderBehind loads as 3 slices, which is 117831 bytes.
                    const double size[3] = {181, 217, 10}, spacing[3] = {1, 1, 1},
                                 origin[3] = {0, 0, 0};
                    return v.AddRawVolume("short",
                                          test_data_path("volumes/BrainProtonDensity3Slices.raw"),
                                          "Unsigned 8bit", size, spacing, origin);
                  }},
        FailedAdd{"RawMissing",
                  [](fvkVolumeWindow& v, const TempDir& t) {
                    const double size[3] = {4, 4, 4}, spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
                    return v.AddRawVolume("absent", t.file("absent.raw"), "Unsigned 8bit", size,
                                          spacing, origin);
                  }},
        FailedAdd{"EmptyDicomFolder",
                  [](fvkVolumeWindow& v, const TempDir& t) {
                    // The test calls this twice with the same TempDir. create_directory throws
                    // nothing when the directory already exists, so the second call works too.
                    fs::create_directory(t.file("empty"));
                    return v.AddDicomVolume("empty", t.file("empty"));
                  }},
        FailedAdd{"BrokenDicomFolder",
                  [](fvkVolumeWindow& v, const TempDir& t) {
                    // A DICOM file cut inside its header, and a file that is no DICOM.
                    fs::create_directory(t.file("broken"));
                    std::ifstream whole(test_data_path("dicom/philips_ct_ax8/I10"), std::ios::binary);
                    // A standard DICOM file has a 128-byte preamble followed by the letters DICM,
                    // so 700 bytes keep that mark and the reader has to notice the damage further
                    // on.
                    std::string head(700, '\0');
                    whole.read(head.data(), head.size());
                    // The temporary streams close at the end of their statements, so both files
                    // are fully written before the folder is loaded.
                    std::ofstream(t.file("broken/I10"), std::ios::binary) << head;
                    std::ofstream(t.file("broken/notes.txt")) << "not an image\n";
                    return v.AddDicomVolume("broken", t.file("broken"));
                  }},
        FailedAdd{"MissingDicomFolder",
                  [](fvkVolumeWindow& v, const TempDir& t) {
                    return v.AddDicomVolume("missing", t.file("absent"));
                  }},
        FailedAdd{"EmptyName",
                  [](fvkVolumeWindow& v, const TempDir&) {
                    // A readable file does not make up for a missing name: the add must refuse it.
                    return v.AddImageFileVolume("", test_data_path("volumes/heart.vti"), "vti");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VolumeView, ATakenNameIsRefusedAndOnlyCaseMakesNamesDiffer) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolume* first = add_heart("Heart");
  ASSERT_NE(first, nullptr);
  const SceneState one = scene_state(*view);
  // The same file under the same name is refused and the first volume stays as it was; "heart" in
  // lower case then counts as a different name.
  EXPECT_EQ(add_heart("Heart"), nullptr);
  EXPECT_EQ(scene_state(*view), one);
  EXPECT_EQ(first->GetNumberOfLods(), 1);
  ASSERT_NE(add_heart("heart"), nullptr);
  EXPECT_EQ(view->Volumes.size(), 2u);
}

// --- what the view draws ----------------------------------------------------

TEST_F(VolumeView, RealCtDrawsWithEachMapperAndWithThePreview) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  show();
  // The baseline for the shots that follow. It contains the scene box, so the thresholds have to
  // lie well above what the loss of that box changes.
  const cv::Mat empty = shoot();

  // Has to come before the add, which passes the setting on to the volume. The mapper mode keeps
  // its initial 0 for the first shot.
  view->BlendModeSetting = 1;
  fvkVolume* ct = view->AddDicomVolume("ct", test_data_path("dicom/philips_ct_ax8"));
  ASSERT_NE(ct, nullptr);
  // Seen from above, the default opacity ramp shows the bone and the table
  // of the CT in the middle of the view.
  EXPECT_GT(changed_pixels(shoot(), empty), central_area / 10);
  // Switches the loaded volume to the GPU mapper in place; the same threshold of 10000 / 10 = 1000
  // changed pixels must hold again.
  ct->SetMapperToGPU(ct->ImageData);
  EXPECT_GT(changed_pixels(shoot(), empty), central_area / 10);

  // Bone (about 300 HU) as the preview's shaded surface, volume hidden.
  view->Volumes.ShowIsoSurfacePreview(true, 300, view->Renderer);
  // With the volume hidden, warm pixels can come only from the preview surface. At least 201 of
  // the 10000 are needed, and the empty scene must have none.
  ct->LodProp->VisibilityOff();
  const cv::Mat preview = shoot();
  EXPECT_EQ(warm_pixels(empty), 0);
  EXPECT_GT(warm_pixels(preview), central_area / 50);
  // The volume stays hidden here, so a warm pixel in the last shot would mean that the surface is
  // still in the scene.
  view->Volumes.ShowIsoSurfacePreview(false, 0, view->Renderer);
  EXPECT_EQ(warm_pixels(shoot()), 0);
}

TEST_F(VolumeView, FailedAddFreesTheVolumeAndTheNextAddWorks) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  // The failing add uses the name "x" and so does the next one: a failed load must not keep its
  // name reserved.
  EXPECT_EQ(view->AddImageFileVolume("x", "/nonexistent/heart.vti", "vti"), nullptr);
  EXPECT_NE(view->AddImageFileVolume("x", test_data_path("volumes/heart.vti"), "vti"), nullptr);
  EXPECT_EQ(view->Volumes.size(), 1u);
}
