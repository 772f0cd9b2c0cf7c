/*
 * Exercises a volume's rendering state and the pictures it yields, using a small heart image. The
 * usual path is to read the image, set transfer functions and a colour map, switch to a mapper,
 * change one setting, then check either the VTK objects or the rendered pixels. State tests
 * compare values such as sample distances and plane origins, while picture tests count lit pixels
 * or compare brightness. The list tests cover selection, naming and the surface preview. The last
 * test draws two matching scenes, one with the program's own fixed-point mapper and one with
 * VTK's.
 */
#include "fvkBoxWidget.h"
#include "fvkClippingBoxWidgetCallBack.h"
#include "fvkVolume.h"
#include "fvkVolumeList.h"
#include "VolumeTestKit.h"

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkImageMapToColors.h>
#include <vtkImagePlaneWidget.h>
#include <vtkLODProp3D.h>
#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkLookupTable.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkResliceImageViewer.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVectorText.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace TVX;
using namespace TVX::testing;

namespace {

// The heart CT of the shared data, read as the program reads a .vti file:
// its float voxels rescaled to 0..65535.
std::unique_ptr<fvkVolume> heart_volume(const std::string& name = "heart") {
  // A failed read is only recorded by the EXPECT below, so the caller still receives a volume,
  // though one without the expected voxels.
  auto volume = std::make_unique<fvkVolume>(name, test_data_path("volumes/heart.vti"));
  EXPECT_TRUE(volume->ReadImageFile("vti"));
  return volume;
}

// Reads a new volume for every test, so changes to mappers, planes or colours cannot leak from one
// test to the next. The tests that render pick their mapper themselves before calling render().
struct HeartVolume : ::testing::Test {
  void SetUp() override {
    OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
    // The image comes first because the default transfer functions are laid out over its scalar
    // range.
    volume = heart_volume();
    volume->SetDefaultTransferFunctions();
    volume->SetColorMap(0);
  }
  // Draws LodProp as it stands at the time of the call, so the picture shows the mapper and
  // settings then in force.
  RenderedImage render(int size = 128) { return render_props({volume->LodProp}, size); }
  std::unique_ptr<fvkVolume> volume;
};

// Averages the absolute difference over all colour bytes, giving 0 for equal pictures and at most
// 255. The size is taken from the first image, so both must have the same dimensions. If one
// channel of every pixel differs by 15 and the others agree, the result is 5.
double mean_difference(const RenderedImage& a, const RenderedImage& b) {
  double sum = 0;
  for (int i = 0; i < 3 * a.width * a.height; ++i)
    sum += std::abs(int(a.rgb->GetValue(i)) - int(b.rgb->GetValue(i)));
  return sum / (3.0 * a.width * a.height);
}

} // namespace

TEST(FvkVolume, NewVolumeHasNoMapperEntriesAndReadsRASLabels) {
  fvkVolume volume("v", "");
  EXPECT_EQ(volume.GetNumberOfLods(), 0);
  // The value -1 stands for no entry in LodProp, in line with the count of 0 above.
  EXPECT_EQ(volume.MapperLodId, -1);
  EXPECT_EQ(volume.MapperMode, fvkVolume::CpuFixedPoint);
  EXPECT_TRUE(volume.Selected);
  EXPECT_TRUE(volume.LodProp->GetPickable());
  EXPECT_FALSE(volume.LodProp->GetDragable());
  EXPECT_FALSE(volume.IsoSurfacePreview.IsBuilt());
  // The positive ends of the three RAS axes come first and their opposites follow in the same
  // order, so labels i and i + 3 name opposite faces: R and L, A and P, S and I.
  const char* labels[6] = {"R", "A", "S", "L", "P", "I"};
  for (int i = 0; i < 6; ++i)
    EXPECT_STREQ(volume.CornerBoundingBox.FaceLabels.Texts[i]->GetText(), labels[i]);
  double colour[3];
  volume.CornerBoundingBox.Actor->GetProperty()->GetColor(colour);
  EXPECT_DOUBLE_EQ(colour[1], 0.9);
}

// One case of the mapper test: the switch to perform, then the mode and the number of LodProp
// entries that must be found after it.
struct MapperSwitch {
  const char* name;
  std::function<void(fvkVolume&, vtkImageData*)> set;
  int mode;
  int lods;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MapperSwitch& c, std::ostream* out) { *out << c.name; }

// HeartVolume is already a gtest fixture, so only the parameter interface is added to it;
// TestWithParam would bring in a second Test base.
class HeartMappers : public HeartVolume, public ::testing::WithParamInterface<MapperSwitch> {};

TEST_P(HeartMappers, EachSwitchLeavesOnlyItsOwnEntries) {
  const MapperSwitch& c = GetParam();
  // The second round starts from the state the case itself left behind, not from a fresh volume.
  for (int round = 0; round < 2; ++round) {
    // Starting from the mode with three entries exposes leftovers: if a switch to FixedPoint
    // failed to clear them, the count would be 4 instead of 1.
    volume->SetMapperToHRFixedPoint(volume->ImageData);
    c.set(*volume, volume->ImageData);
    EXPECT_EQ(volume->GetNumberOfLods(), c.lods);
    EXPECT_EQ(volume->MapperMode, c.mode);
  }
  c.set(*volume, volume->ImageData); // the same mode twice in a row
  EXPECT_EQ(volume->GetNumberOfLods(), c.lods);
}

// The two numbers in each case are the expected mode and entry count. HRFixedPoint expects 3
// because it enters three mappers of different detail, the ones held in LodMappers.
INSTANTIATE_TEST_SUITE_P(
    Modes, HeartMappers,
    ::testing::Values(
        MapperSwitch{"FixedPoint", [](fvkVolume& v, vtkImageData* i) { v.SetMapperToFixedPoint(i); }, 0, 1},
        MapperSwitch{"GPU", [](fvkVolume& v, vtkImageData* i) { v.SetMapperToGPU(i); }, 1, 1},
        MapperSwitch{"HRFixedPoint", [](fvkVolume& v, vtkImageData* i) { v.SetMapperToHRFixedPoint(i); }, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeartVolume, MapperSampleDistancesFollowTheSmallestSpacing) {
  // The smallest spacing is 1, so the distances checked below are that spacing times 1 for
  // FixedPoint, 0.5 for GPU, and 2 down to 0.5 for the outer two mappers of HRFixedPoint.
  volume->SetMapperToFixedPoint(volume->ImageData); // spacing 1, 1, 4
  EXPECT_FLOAT_EQ(volume->FixedPointMapper->GetSampleDistance(), 1.0f);
  EXPECT_TRUE(volume->FixedPointMapper->GetIntermixIntersectingGeometry());
  volume->SetMapperToGPU(volume->ImageData);
  EXPECT_FLOAT_EQ(volume->GpuMapper->GetSampleDistance(), 0.5f);
  volume->SetMapperToHRFixedPoint(volume->ImageData);
  EXPECT_FLOAT_EQ(volume->LodMappers[0]->GetSampleDistance(), 2.0f);
  EXPECT_FLOAT_EQ(volume->LodMappers[2]->GetSampleDistance(), 0.5f);
  // The coarsest mapper casts a reduced copy of the image: the x axis has 32 samples (bounds 0..31
  // at spacing 1), of which a quarter remain.
  EXPECT_EQ(vtkImageData::SafeDownCast(volume->LodMappers[0]->GetInput())->GetDimensions()[0], 8);
}

TEST_F(HeartVolume, ResampleFactorsShrinkTheImageTheMapperCasts) {
  // The factors are set before the switch, which hands the mapper its input. The y axis has 32
  // samples, so a factor of 0.5 leaves 16.
  volume->ResampleFactors[0] = volume->ResampleFactors[1] = 0.5;
  volume->SetMapperToFixedPoint(volume->ImageData);
  EXPECT_EQ(vtkImageData::SafeDownCast(volume->FixedPointMapper->GetInput())->GetDimensions()[1], 16);
}

TEST_F(HeartVolume, WindowLevelGoesToTheActiveMapperAsFractionsOfTheRange) {
  // Window and level are given in stored values and reach the mapper divided by this range, so the
  // expected fractions do not depend on the image.
  const double r = volume->ScalarRange[1] - volume->ScalarRange[0];
  volume->SetMapperToFixedPoint(volume->ImageData);
  volume->SetWindowLevel(-r / 2, r / 4); // a negative window counts by its size
  EXPECT_FLOAT_EQ(volume->FixedPointMapper->GetFinalColorWindow(), 0.5f);
  EXPECT_FLOAT_EQ(volume->FixedPointMapper->GetFinalColorLevel(), 0.25f);
  volume->SetMapperToGPU(volume->ImageData);
  volume->SetWindowLevel(r, r / 2);
  EXPECT_FLOAT_EQ(volume->GpuMapper->GetFinalColorWindow(), 1.0f);
  // In this mode the window call reaches none of the mappers checked below. The GPU mapper keeps
  // 1.0 and the fixed-point one 0.5 from the earlier calls, and the finest LOD mapper still has
  // VTK's initial 1.0.
  volume->SetMapperToHRFixedPoint(volume->ImageData);
  volume->SetWindowLevel(r / 10, r / 10);
  EXPECT_FLOAT_EQ(volume->GpuMapper->GetFinalColorWindow(), 1.0f);
  EXPECT_FLOAT_EQ(volume->FixedPointMapper->GetFinalColorWindow(), 0.5f);
  EXPECT_FLOAT_EQ(volume->LodMappers[2]->GetFinalColorWindow(), 1.0f);
}

TEST_F(HeartVolume, BlendModesAndPresetsReachEveryMapper) {
  volume->SetMapperToHRFixedPoint(volume->ImageData);
  // Collects the modes of five mappers, the GPU one, the fixed-point one and the three LOD ones,
  // so that a single comparison also catches a mapper that was passed over while inactive.
  auto blend_modes = [&] {
    std::vector<int> modes = {volume->GpuMapper->GetBlendMode(),
                              volume->FixedPointMapper->GetBlendMode()};
    for (vtkVolumeMapper* mapper : volume->LodMappers)
      modes.push_back(mapper->GetBlendMode());
    return modes;
  };
  volume->SetBlendMode(3);
  EXPECT_EQ(blend_modes(), std::vector<int>(5, vtkVolumeMapper::MINIMUM_INTENSITY_BLEND));
  ::testing::internal::CaptureStdout();
  // Both numbers lie just past the end: blend modes run from 0 to 3 and presets from 0 to 6. Each
  // call prints one line and must leave the minimum-intensity mode set above in place.
  volume->SetBlendMode(4);
  volume->SetBlendPreset(7);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Unknown blend type.\nUnknown blend type.\n");
  EXPECT_EQ(blend_modes(), std::vector<int>(5, vtkVolumeMapper::MINIMUM_INTENSITY_BLEND));
  volume->SetBlendPreset(0);
  EXPECT_EQ(blend_modes(), std::vector<int>(5, vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND));
  // A tissue preset does more than choose composite blending, it also turns shading on, hence the
  // check of the property at the end.
  volume->SetBlendPreset(4);
  EXPECT_EQ(blend_modes(), std::vector<int>(5, vtkVolumeMapper::COMPOSITE_BLEND));
  EXPECT_TRUE(volume->VolumeProperty->GetShade());
}

TEST_F(HeartVolume, DefaultTransferFunctionsSpanTheScalarRange) {
  const double min = volume->ScalarRange[0], max = volume->ScalarRange[1];
  // Reading stretches the voxels over the full 16-bit range, so thresholds and window values in
  // these tests are stored values unless Units converts them.
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 65535);
  EXPECT_DOUBLE_EQ(volume->OpacityFunction->GetValue(max), 1.0);
  EXPECT_DOUBLE_EQ(volume->GradientOpacityFunction->GetValue(min), 0.5);
  // The property must hold this very object, not a copy, so that later edits of ColorFunction show
  // in the rendering without being set again.
  EXPECT_EQ(volume->VolumeProperty->GetRGBTransferFunction(0), volume->ColorFunction);
  EXPECT_DOUBLE_EQ(volume->VolumeProperty->GetScalarOpacityUnitDistance(), 2.0);
  // Given in the image's own values, the thresholds land on the stored ones.
  volume->SetOpacityThreshold(volume->Units.ToOwn(1000), volume->Units.ToOwn(2000));
  // The function is rebuilt around the two thresholds: transparent at 1000, opaque at 2000, and
  // still opaque at the top of the range.
  EXPECT_EQ(volume->OpacityFunction->GetSize(), 4);
  EXPECT_DOUBLE_EQ(volume->OpacityFunction->GetValue(1000), 0.0);
  EXPECT_DOUBLE_EQ(volume->OpacityFunction->GetValue(2000), 1.0);
  EXPECT_DOUBLE_EQ(volume->OpacityFunction->GetValue(max), 1.0);
}

TEST_F(HeartVolume, ColourMapOutsideTheMapsKeepsTheTableButRebuildsTheFunction) {
  volume->SetColorMap(5);
  double before[4];
  volume->LookupTable->GetTableValue(64, before);
  // A stray point that no map produces. The count of 256 checked below would be off if the call
  // only added to the old function.
  volume->ColorFunction->AddRGBPoint(-7, 1, 1, 1);
  // Maps run up to 12. The index is stored all the same, while the table keeps map 5, as its entry
  // 64 shows.
  volume->SetColorMap(13);
  EXPECT_EQ(volume->ColorMapIndex, 13);
  double after[4];
  volume->LookupTable->GetTableValue(64, after);
  EXPECT_EQ(before[0], after[0]);
  EXPECT_EQ(volume->ColorFunction->GetSize(), 256);
  // The plane widgets must share the volume's table by pointer, otherwise a later map change would
  // leave them with old colours.
  for (vtkImagePlaneWidget* widget : volume->PlaneWidgets.Widgets)
    EXPECT_EQ(widget->GetColorMap()->GetLookupTable(), volume->LookupTable);
}

TEST_F(HeartVolume, ColourMapHandedToASliceViewerCarriesTheVolumesWindowAndLevel) {
  vtkNew<vtkResliceImageViewer> viewer;
  volume->SetColorMap(7, viewer);
  EXPECT_EQ(viewer->GetLookupTable(), volume->LookupTable);
  // No window or level has been set yet, so the viewer receives the volume's defaults.
  EXPECT_DOUBLE_EQ(viewer->GetColorWindow(), volume->DefaultWindow);
  EXPECT_DOUBLE_EQ(viewer->GetColorLevel(), volume->DefaultLevel);
  for (vtkImagePlaneWidget* widget : volume->PlaneWidgets.Widgets)
    EXPECT_EQ(widget->GetColorMap()->GetLookupTable(), viewer->GetLookupTable());
  EXPECT_EQ(volume->ColorMapIndex, 7);

  // Once the user has set them, another map keeps them.
  volume->SetWindowLevel(500, 7000);
  volume->SetColorMap(0, viewer);
  EXPECT_DOUBLE_EQ(viewer->GetColorWindow(), 500);
  EXPECT_DOUBLE_EQ(viewer->GetColorLevel(), 7000);
}

TEST_F(HeartVolume, ClipPlanesStandAtTheirPercentOfTheBounds) {
  // The arguments are low and high percentages for x, y and z. Along x, 10 and 90 percent of 0..31
  // put the planes at 3.1 and 27.9.
  volume->SetClipPlanes(10, 90, 0, 100, 50, 50);
  const double* b = volume->ImageData->GetBounds(); // 0..31, 0..31, 0..44
  EXPECT_DOUBLE_EQ(volume->ClipPlanes[0]->GetOrigin()[0], b[0] + 0.1 * (b[1] - b[0]));
  // VTK keeps the side a clipping plane's normal points to, so the high plane of an axis faces
  // back towards lower values.
  EXPECT_DOUBLE_EQ(volume->ClipPlanes[1]->GetNormal()[0], -1.0);
  EXPECT_DOUBLE_EQ(volume->ClipPlanes[1]->GetOrigin()[0], b[0] + 0.9 * (b[1] - b[0]));
  // Plane 5 is the high plane of z, and 50 percent of 0..44 is 22.
  EXPECT_DOUBLE_EQ(volume->ClipPlanes[5]->GetOrigin()[2], 22.0);
  EXPECT_DOUBLE_EQ(volume->ClipPlanes[5]->GetNormal()[2], -1.0);
  EXPECT_EQ(volume->ClipPercent[0][1], 100); // kept by the application, not here
}

TEST_F(HeartVolume, SlicePlanesCrossTheCentreAndClampToTheBounds) {
  volume->SetupSlicePlanes();
  // The planes stand at the middle of the bounds: 31 / 2 = 15.5 along x and 44 / 2 = 22 along z.
  EXPECT_DOUBLE_EQ(volume->AxesPlanes.Sources[0]->GetOrigin()[0], 15.5);
  EXPECT_DOUBLE_EQ(volume->AxesPlanes.Sources[2]->GetCenter()[2], 22.0);
  vtkNew<vtkPlaneSource> reslice;
  // This plane lies outside the image in x and reaches past it in y, but fits in z. Clamping must
  // move x from -50 to 0 and y from 100 to 31, and leave z at 10..30.
  reslice->SetOrigin(-50, 0, 10);
  reslice->SetPoint1(-50, 100, 10);
  reslice->SetPoint2(-50, 0, 30);
  volume->SetSlicePlane(0, reslice);
  EXPECT_DOUBLE_EQ(reslice->GetOrigin()[0], 0.0); // written back, clamped
  EXPECT_DOUBLE_EQ(volume->AxesPlanes.Sources[0]->GetPoint1()[1], 31.0);
  EXPECT_DOUBLE_EQ(volume->PlaneWidgets.Widgets[0]->GetPoint2()[2], 30.0);
  // One opacity serves both representations of the slices, the plain plane actors and the textured
  // widget planes.
  volume->SetSlicePlanesOpacity(0.25);
  EXPECT_DOUBLE_EQ(volume->AxesPlanes.Actors[1]->GetProperty()->GetOpacity(), 0.25);
  EXPECT_DOUBLE_EQ(volume->PlaneWidgets.Widgets[2]->GetTexturePlaneProperty()->GetOpacity(), 0.25);
}

TEST_F(HeartVolume, ReleaseTwiceFindsNothingLeftAndKeepsTheEmptyImage) {
  // This mode fills all three LodMappers, and the preview is built as well, so Release has every
  // kind of object to give up.
  volume->SetMapperToHRFixedPoint(volume->ImageData);
  volume->IsoSurfacePreview.Build(volume->ScalarRange, 30000, volume->ImageData);
  // Keeps the address so that the check below can tell that the same image object survives,
  // emptied, rather than being replaced by a new one.
  vtkImageData* image = volume->ImageData;
  volume->Release();
  EXPECT_EQ(volume->LodProp, nullptr);
  EXPECT_EQ(volume->GpuMapper, nullptr);
  EXPECT_EQ(volume->LodMappers[1], nullptr);
  EXPECT_EQ(volume->LookupTable, nullptr);
  EXPECT_FALSE(volume->IsoSurfacePreview.IsBuilt());
  EXPECT_EQ(volume->ImageData, image);
  EXPECT_EQ(volume->ImageData->GetPointData()->GetScalars(), nullptr);
  EXPECT_EQ(volume->Dimensions[0], 0);
  EXPECT_EQ(volume->ScalarRange[1], 0);
  volume->Release();
  // Operations on a released volume do nothing.
  volume->SetMapperToGPU(image);
  volume->SetBlendPreset(3);
  volume->SetColorMap(4);
  volume->SetBlendMode(1);
  EXPECT_EQ(volume->GetNumberOfLods(), 0);
  // Resetting here runs the destructor inside the test body, where a crash is attributed to this
  // test and not to the tear-down.
  volume.reset(); // the destructor releases a third time
}

// The tissue presets name their points in the image's values: on a volume
// stored stretched, each lands where that value is stored.
TEST_F(HeartVolume, TissuePresetsPlaceTheirPointsOnTheImagesOwnValues) {
  volume->SetBlendPreset(4); // "Bone": full opacity from 641
  double node[4];
  // Nodes are ordered by position, so index 2 is the third point. The call fills in position,
  // opacity, midpoint and sharpness, hence the array of four.
  volume->OpacityFunction->GetNodeValue(2, node);
  EXPECT_NEAR(volume->Units.ToOwn(node[0]), 641, 1e-9);
  EXPECT_NEAR(node[1], 0.72, 1e-12);
}

TEST_F(HeartVolume, RemoveFromRendererTakesOutEveryPropItAddedAndItsPreview) {
  vtkNew<vtkRenderer> renderer;
  volume->SetMapperToFixedPoint(volume->ImageData);
  renderer->AddViewProp(volume->LodProp);
  renderer->AddActor(volume->CornerBoundingBox.Actor);
  volume->CornerBoundingBox.ShowLabels(renderer, 1);
  volume->IsoSurfacePreview.Build(volume->ScalarRange, 30000, volume->ImageData);
  // The preview is put into the renderer by hand here, so its flag has to be set by hand too.
  volume->IsoSurfacePreview.Shown = true;
  renderer->AddViewProp(volume->IsoSurfacePreview.LodProp);
  // One volume prop, one box actor, six face labels and one preview prop make 9. This is an ASSERT
  // because a count of 0 afterwards proves little unless all of them were there first.
  ASSERT_EQ(renderer->GetViewProps()->GetNumberOfItems(), 9);
  fvkVolume::RemoveFromRenderer(renderer, volume.get());
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), 0);
  // Either argument may be null, and the call then has nothing to do.
  fvkVolume::RemoveFromRenderer(nullptr, volume.get());
  fvkVolume::RemoveFromRenderer(renderer, nullptr);
}

TEST_F(HeartVolume, ClippingBoxClipsTheMappersUntilItIsRemoved) {
  volume->SetMapperToFixedPoint(volume->ImageData);
  volume->ClippingBox = vtkSmartPointer<fvkBoxWidget>::New();
  // The widget needs bounds before the event, since its six faces become the clipping planes.
  volume->ClippingBox->PlaceWidget(volume->ImageData->GetBounds());
  vtkNew<fvkClippingBoxWidgetCallBack> callback;
  // Both mappers are registered although only the fixed-point one is active, so the removal below
  // can be checked on an inactive mapper too.
  callback->Mappers[0] = volume->FixedPointMapper;
  callback->Mappers[2] = volume->GpuMapper;
  volume->ClippingBox->AddObserver(vtkCommand::InteractionEvent, callback);
  // Stands in for the user dragging the box: the callback runs at once and gives each registered
  // mapper six planes, one per face.
  volume->ClippingBox->InvokeEvent(vtkCommand::InteractionEvent);
  ASSERT_NE(volume->FixedPointMapper->GetClippingPlanes(), nullptr);
  EXPECT_EQ(volume->FixedPointMapper->GetClippingPlanes()->GetNumberOfItems(), 6);
  EXPECT_EQ(volume->GpuMapper->GetClippingPlanes()->GetNumberOfItems(), 6);

  // Dropping the widget alone would not be enough, because the mappers hold the planes themselves
  // and would go on clipping.
  volume->RemoveClippingBox();
  EXPECT_EQ(volume->ClippingBox, nullptr);
  // The casts give both pointers one common type, which the braced list needs in order to be
  // looped over.
  for (vtkVolumeMapper* mapper : {static_cast<vtkVolumeMapper*>(volume->FixedPointMapper),
                                  static_cast<vtkVolumeMapper*>(volume->GpuMapper)}) {
    vtkPlaneCollection* planes = mapper->GetClippingPlanes();
    // A mapper may report no collection at all or an empty one; both mean that nothing is clipped.
    EXPECT_TRUE(!planes || planes->GetNumberOfItems() == 0);
  }
  volume->RemoveClippingBox(); // nothing left to remove
}

// --- what the mappers draw -------------------------------------------------

TEST_F(HeartVolume, CpuAndGpuMappersBothDrawTheVolume) {
  volume->SetMapperToFixedPoint(volume->ImageData);
  const RenderedImage cpu = render();
  volume->SetMapperToGPU(volume->ImageData);
  const RenderedImage gpu = render();
  // The heart wall is a ring of about a tenth of the view.
  EXPECT_GT(cpu.lit_pixels(), cpu.width * cpu.height / 16);
  EXPECT_GT(gpu.lit_pixels(), gpu.width * gpu.height / 16);
  // Same image, same transfer functions: about the same picture.
  EXPECT_NEAR(cpu.lit_pixels(), gpu.lit_pixels(), cpu.width * cpu.height / 10);
}

TEST_F(HeartVolume, MaximumIntensityDiffersFromComposite) {
  volume->SetMapperToFixedPoint(volume->ImageData);
  // Index 0 is composite and index 2 maximum intensity. These are the program's own indices, not
  // VTK's values.
  volume->SetBlendMode(0);
  const RenderedImage composite = render();
  volume->SetBlendMode(2);
  const RenderedImage mip = render();
  // The threshold is on a scale of 0 to 255, about 2 percent, which rules out two pictures that
  // differ only by rounding.
  EXPECT_GT(mean_difference(composite, mip), 5.0);
}

TEST_F(HeartVolume, NarrowerWindowMakesTheRenderingBrighter) {
  const double r = volume->ScalarRange[1] - volume->ScalarRange[0];
  // The switches are held as member pointers so that both mappers go through exactly the same
  // steps.
  for (auto set : {&fvkVolume::SetMapperToFixedPoint, &fvkVolume::SetMapperToGPU}) {
    (volume.get()->*set)(volume->ImageData);
    // This window covers the whole range around its middle and reaches the mapper as 1.0 and 0.5,
    // which leaves colours as they are.
    volume->SetWindowLevel(r, r / 2); // the identity
    const double plain = render().mean_brightness();
    // This window covers 0 to r / 4, so everything above a quarter of the range is drawn at full
    // brightness, and a value of r / 8 comes out at one half instead of one eighth.
    volume->SetWindowLevel(r / 4, r / 8);
    const double bright = render().mean_brightness();
    EXPECT_GT(bright, plain * 1.5) << "mode " << volume->MapperMode;
  }
}

TEST_F(HeartVolume, ClipPlaneRemovesWhatLiesBeyondIt) {
  volume->SetMapperToFixedPoint(volume->ImageData);
  const RenderedImage whole = render();
  // The low x plane moves to the middle, 15.5, with its normal towards higher x; the other two
  // axes keep their full extent.
  volume->SetClipPlanes(50, 100, 0, 100, 0, 100);
  // Of the six planes only this one is attached to the mapper, so any change in the picture comes
  // from it.
  volume->FixedPointMapper->AddClippingPlane(volume->ClipPlanes[0]); // keeps x above the middle
  const RenderedImage clipped = render_props({volume->LodProp}, 128);
  int left_whole = 0, left_clipped = 0, right_whole = 0, right_clipped = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Columns 56 to 72 count for neither side, because the cut edge falls around the middle of
      // the picture and would blur the counts.
      const bool left = x < 56, right = x > 72;
      // A pixel counts as lit when its channels add up to more than 24, an average above 8 of 255,
      // which ignores a nearly black background.
      const bool lit_whole = whole.at(x, y)[0] + whole.at(x, y)[1] + whole.at(x, y)[2] > 24;
      const bool lit_clipped = clipped.at(x, y)[0] + clipped.at(x, y)[1] + clipped.at(x, y)[2] > 24;
      left_whole += left && lit_whole;
      left_clipped += left && lit_clipped;
      right_whole += right && lit_whole;
      right_clipped += right && lit_clipped;
    }
  // Without enough lit pixels at first, the next bound would mean little. At 500 it allows fewer
  // than 25 to remain.
  ASSERT_GT(left_whole, 500);
  EXPECT_LT(left_clipped, left_whole / 20);
  EXPECT_GT(right_clipped, right_whole / 2);
}

// --- the iso-surface preview of the list ------------------------------------

TEST(FvkVolumeList, PreviewOnTwiceLeavesOnePropPerSelectedVolume) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolumeList list;
  for (const char* name : {"a", "b", "c"}) {
    fvkVolume* volume = list.Add(name, test_data_path("volumes/heart.vti"));
    ASSERT_TRUE(volume->ReadImageFile("vti"));
  }
  // With "b" deselected, two of the three volumes should receive a preview.
  list[1]->Selected = false;
  vtkNew<vtkRenderer> renderer;
  // Iso values are the image's own: those of stored 30000 and 32000.
  const ValueUnits& units = list[0]->Units;
  list.ShowIsoSurfacePreview(true, units.ToOwn(30000), renderer);
  // The second call must replace the first preview, not add to it: two props are expected, where
  // stacking would give four.
  list.ShowIsoSurfacePreview(true, units.ToOwn(32000), renderer);
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), 2);
  EXPECT_TRUE(list[0]->IsoSurfacePreview.Shown);
  EXPECT_FALSE(list[1]->IsoSurfacePreview.Shown);
  EXPECT_FALSE(list[1]->IsoSurfacePreview.IsBuilt());
  EXPECT_TRUE(renderer->HasViewProp(list[2]->IsoSurfacePreview.LodProp));

  // The preview draws a surface where the volume is.
  const RenderedImage shot = render_props({}, 128, renderer);
  EXPECT_GT(shot.lit_pixels(), 128 * 128 / 10);

  // Switching off takes the props out of the renderer and also discards the built surfaces, as the
  // loop below checks.
  list.ShowIsoSurfacePreview(false, 0, renderer);
  EXPECT_EQ(renderer->GetViewProps()->GetNumberOfItems(), 0);
  for (fvkVolume* volume : list)
    EXPECT_FALSE(volume->IsoSurfacePreview.IsBuilt());
}

TEST(FvkVolumeList, NamesAreUniqueAndNeverEmpty) {
  fvkVolumeList list;
  fvkVolume* first = list.Add("CT", "/a");
  ASSERT_NE(first, nullptr);
  // A name already in use and an empty name are refused with null. Names are compared by case, so
  // "ct" is accepted next to "CT" and two volumes remain.
  EXPECT_EQ(list.Add("CT", "/b"), nullptr);
  EXPECT_EQ(list.Add("", "/c"), nullptr);
  EXPECT_NE(list.Add("ct", "/d"), nullptr);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.FindByName("CT"), first);
  // The refused second "CT" must not have overwritten the path of the first.
  EXPECT_EQ(first->Path, "/a");
  list.SetAllSelected(false);
  EXPECT_EQ(list.GetFirstSelected(), nullptr);
  list.back()->Selected = true;
  EXPECT_EQ(list.GetFirstSelected(), list.back());
  EXPECT_TRUE(list.Remove(first));
  // The same pointer no longer matches an entry, so the second removal reports false and the other
  // volume stays.
  EXPECT_FALSE(list.Remove(first));
  EXPECT_EQ(list.size(), 1u);
  list.clear();
  EXPECT_TRUE(list.empty());
}

// --- shading tables kept between frames ------------------------------------

namespace {

// The heart drawn with shading and an opaque ball among its voxels (the
// rays stop at the ball's depth), in a window of its own that draws frame
// after frame, by the given mapper.
struct ShadingTablesScene {
  // Requires that heart already has a fixed-point mapper, since the sampling distance is read from
  // it. Image and property are shared with heart, while the camera, lights, ball and volume prop
  // belong to the scene.
  ShadingTablesScene(fvkVolume& heart, vtkFixedPointVolumeRayCastMapper* mapper) {
    const float distance = heart.FixedPointMapper->GetSampleDistance();
    mapper->SetInputData(heart.ImageData);
    mapper->IntermixIntersectingGeometryOn();
    // Still and interactive frames step along the rays alike, so the picture does not depend on
    // which kind VTK chooses.
    mapper->SetSampleDistance(distance);
    mapper->SetInteractiveSampleDistance(distance);
    // Frames of one size, whatever they take.
    mapper->AutoAdjustSampleDistancesOff();
    mapper->SetImageSampleDistance(1);
    volume->SetMapper(mapper);
    volume->SetProperty(heart.VolumeProperty);
    double bounds[6];
    heart.ImageData->GetBounds(bounds);
    for (int i = 0; i < 3; ++i)
      centre[i] = (bounds[2 * i] + bounds[2 * i + 1]) / 2;
    // An eighth of the width, 31 / 8 = 3.875, which leaves the ball small enough to sit inside the
    // heart or beside it.
    ball->SetRadius((bounds[1] - bounds[0]) / 8);
    ball->SetCenter(centre);
    ball_mapper->SetInputConnection(ball->GetOutputPort());
    ball_actor->SetMapper(ball_mapper);
    window->SetOffScreenRendering(1);
    // Multisampling would blend the ball's edges, and the frames are compared byte by byte.
    window->SetMultiSamples(0);
    window->SetSize(120, 120);
    window->AddRenderer(renderer);
    renderer->AddViewProp(volume);
    renderer->AddViewProp(ball_actor);
    // Called once, after both props are added, so that the view frames them. Moving the ball later
    // leaves the camera alone.
    renderer->ResetCamera();
  }
  // Returns a new array for each frame, so an earlier frame stays valid for comparison. The corner
  // coordinates are inclusive: 0 to 119 gives 120 pixels a side, or 43200 bytes.
  vtkSmartPointer<vtkUnsignedCharArray> Frame() {
    window->Render();
    auto rgb = vtkSmartPointer<vtkUnsignedCharArray>::New();
    window->GetPixelData(0, 0, 119, 119, 1, rgb);
    return rgb;
  }
  // The ball moved from the centre by (dx, dy, dz) times its radius.
  void MoveBall(double dx, double dy, double dz) {
    const double r = ball->GetRadius();
    // Offsets count from the fixed centre and do not add up: after (0, 0, 3), a move by (1, 0, -3)
    // ends one radius aside and three behind.
    ball->SetCenter(centre[0] + dx * r, centre[1] + dy * r, centre[2] + dz * r);
  }

  double centre[3] = {0, 0, 0};
  vtkNew<vtkSphereSource> ball;
  vtkNew<vtkPolyDataMapper> ball_mapper;
  vtkNew<vtkActor> ball_actor;
  vtkNew<vtkVolume> volume;
  vtkNew<vtkRenderer> renderer;
  vtkNew<vtkRenderWindow> window;
};

bool shading_tables_same_pixels(vtkUnsignedCharArray* a, vtkUnsignedCharArray* b) {
  // The lengths are compared first because std::equal is given no end for the second array and
  // would otherwise read past it.
  return a->GetNumberOfValues() == b->GetNumberOfValues() &&
         std::equal(a->GetPointer(0), a->GetPointer(0) + a->GetNumberOfValues(), b->GetPointer(0));
}

} // namespace

// Each step changes both scenes alike; the program's mapper draws every
// frame as VTK's own does, and builds the shading tables only when the
// lights, the view, the volume's placement or its material changed.
TEST_F(HeartVolume, FramesKeepTheShadingTablesUntilWhatTheyAreMadeFromChanges) {
  // Gives the volume the fixed-point mapper whose sampling distance both scenes copy.
  volume->SetMapperToFixedPoint(volume->ImageData);
  ASSERT_TRUE(volume->VolumeProperty->GetShade());
  vtkNew<fvkFixedPointVolumeRayCastMapper> kept;
  vtkNew<vtkFixedPointVolumeRayCastMapper> plain;
  ShadingTablesScene ours(*volume, kept), reference(*volume, plain);
  // The builds field is a running total, not a count per step. It stays at 1 while only the ball
  // moves, then rises by one for the camera, the volume and the light.
  const struct {
    const char* step;
    std::function<void(ShadingTablesScene&)> change;
    int builds;
  } steps[] = {
      {"first frame", [](ShadingTablesScene&) {}, 1},
      {"ball in front", [](ShadingTablesScene& s) { s.MoveBall(0, 0, 3); }, 1},
      {"ball behind, aside", [](ShadingTablesScene& s) { s.MoveBall(1, 0, -3); }, 1},
      {"ball inside", [](ShadingTablesScene& s) { s.MoveBall(0.5, 0.5, 0); }, 1},
      {"camera turned", [](ShadingTablesScene& s) { s.renderer->GetActiveCamera()->Azimuth(40); }, 2},
      {"ball moved again", [](ShadingTablesScene& s) { s.MoveBall(-1, 0, 2); }, 2},
      {"volume moved", [](ShadingTablesScene& s) { s.volume->SetPosition(3, 0, 0); }, 3},
      {"light dimmed", [](ShadingTablesScene& s) {
         // The renderer's own headlight.
         vtkLightCollection* lights = s.renderer->GetLights();
         // The traversal has to be rewound before the first light can be fetched. The step relies
         // on earlier frames, since the renderer makes its headlight when it first draws.
         lights->InitTraversal();
         lights->GetNextItem()->SetIntensity(0.5);
       }, 4},
  };
  for (const auto& step : steps) {
    // Adds the step's name to any failure message inside the loop.
    SCOPED_TRACE(step.step);
    step.change(ours);
    step.change(reference);
    vtkSmartPointer<vtkUnsignedCharArray> mine = ours.Frame(), vtks = reference.Frame();
    EXPECT_TRUE(shading_tables_same_pixels(mine, vtks));
    // Matching pixels alone would also hold if the tables were rebuilt for each frame; the count
    // shows that they were kept.
    EXPECT_EQ(kept->GetShadingTableBuilds(), step.builds);
  }
  // The material is shared by both scenes.
  volume->VolumeProperty->SetSpecularPower(10);
  EXPECT_TRUE(shading_tables_same_pixels(ours.Frame(), reference.Frame()));
  EXPECT_EQ(kept->GetShadingTableBuilds(), 5);
  // Two black frames would pass the comparisons above, so the last check asks for more than 900
  // lit pixels.
  RenderedImage last;
  last.width = last.height = 120;
  last.rgb = ours.Frame();
  EXPECT_GT(last.lit_pixels(), 120 * 120 / 16) << "the heart is drawn";
}
