#include "SliceSteps.h"
#include "fvkResliceCursorCallback.h"
#include "fvkResliceCursorLineRepresentation.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkViewReadouts.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"
#include "FourViews.h"
#include "FrameCount.h"
#include "../app/ViewPixels.h"
#include "TestData.h"

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkCornerAnnotation.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImagePlaneWidget.h>
#include <vtkPlaneSource.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkResliceCursorWidget.h>
#include <vtkScalarsToColors.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Value_Slider.H>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

constexpr int view_size = 260;
const char* const slice_ct_folder = "dicom/philips_ct_ax8";
const char* const mr_folder = "dicom/ge_mr_ax_obl20/volume";

// ------------------------------------------------------------ headless logic

TEST(SliceAnnotations, NameModalityVendorAndTheViewsTwoDimensions) {
  const int d[3] = {512, 400, 200};
  struct Case {
    int orientation;
    const char *modality, *vendor, *expected;
  } cases[] = {
      {2, "", "", "Axial\nDim: 512 x 400"},
      {1, "", "", "Coronal\nDim: 512 x 200"},
      {0, "", "", "Sagittal\nDim: 400 x 200"},
      {2, "CT", "Philips", "Axial\nMod: CT\nVen: Philips\nDim: 512 x 400"},
      {0, "MR", "", "Sagittal\nMod: MR\nVen: \nDim: 400 x 200"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(slice_annotation(c.orientation, d, c.modality, c.vendor), c.expected);
}

TEST(SliceViewNames, EachNameGivesItsOrientationAndNoOtherNameAny) {
  EXPECT_EQ(slice_view_orientation("Sagittal"), 0);
  EXPECT_EQ(slice_view_orientation("Coronal"), 1);
  EXPECT_EQ(slice_view_orientation("Axial"), 2);
  EXPECT_EQ(slice_view_orientation("axial"), -1);
  EXPECT_EQ(slice_view_orientation("VolWin"), -1);
  EXPECT_EQ(slice_view_orientation(""), -1);
  EXPECT_EQ(slice_view_orientation(nullptr), -1);
}

// One notch in a view's wheel: forward moves the view one slice on, which
// the coronal index counts the other way; the index stays within the volume,
// also one that starts outside it or has no slices.
TEST(SliceSteps, AWheelNotchStepsOneSliceHeldWithinTheVolume) {
  struct Case {
    int axis, index, dimension;
    bool forward;
    int expected;
  } cases[] = {
      {2, 5, 10, true, 6},   {2, 5, 10, false, 4},  {0, 5, 10, true, 6},
      {1, 5, 10, true, 4},   {1, 5, 10, false, 6},  {2, 9, 10, true, 9},
      {2, 0, 10, false, 0},  {1, 0, 10, true, 0},   {1, 9, 10, false, 9},
      {0, 0, 1, true, 0},    {2, 0, 0, true, 0},    {2, 14, 10, false, 9},
      {2, -3, 10, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wheel_slice_index(c.axis, c.index, c.dimension, c.forward), c.expected)
        << "axis " << c.axis << " index " << c.index << " of " << c.dimension
        << (c.forward ? " forward" : " back");
  const int clamped[][3] = {{-1, 5, 0}, {0, 5, 0}, {4, 5, 4}, {5, 5, 4}, {3, 0, 0}, {3, -2, 0}};
  for (const auto& c : clamped)
    EXPECT_EQ(clamp_slice_index(c[0], c[1]), c[2]) << c[0] << " in " << c[1];
}

TEST(ViewReadouts, PostsReachTheInstalledReadoutsAndOnlyAxesZeroToTwoMoveASlider) {
  std::vector<std::string> posts;
  fvkViewReadouts readouts;
  readouts.SetSliceSlider = [&](int axis, int value) {
    posts.push_back("slider " + std::to_string(axis) + " " + std::to_string(value));
  };
  readouts.ShowCoordinates = [&](double x, double y, double z) {
    posts.push_back("at " + std::to_string(int(x)) + std::to_string(int(y)) + std::to_string(int(z)));
  };
  int owner = 0;
  set_view_readouts(readouts, &owner);
  const double point[3] = {1, 2, 3};
  post_coordinates(point);
  post_window_level(400, 40); // no window-level readout installed
  for (int axis : {-1, 0, 2, 3})
    set_slice_slider(axis, 9);
  clear_view_readouts(&posts); // not the owner
  set_slice_slider(1, 4);
  clear_view_readouts(&owner);
  set_slice_slider(1, 5);
  post_coordinates(point);
  EXPECT_EQ(posts, (std::vector<std::string>{"at 123", "slider 0 9", "slider 2 9", "slider 1 4"}));
}

// ------------------------------------------------------------- on screen

// The volume view and the three slice views side by side in one window, and
// three slice sliders filled through the views' readout hook as the main
// window fills it, which also records the posted readouts; a real volume is
// shown the way the import commands show it.
struct SliceViewsFixture : ::testing::Test {
  void SetUp() override {
    Fl_Group::current(nullptr);
    for (auto& slider : sliders)
      slider = std::make_unique<Fl_Value_Slider>(0, 0, 22, view_size);
    fvkViewReadouts readouts;
    readouts.SetSliceSlider = [this](int axis, int value) { sliders[axis]->value(value); };
    readouts.ShowCoordinates = [this](double x, double y, double z) {
      coordinates.push_back({x, y, z});
    };
    readouts.ShowWindowLevel = [this](double window, double level) {
      window_levels.push_back({window, level});
    };
    set_view_readouts(readouts, this);

    four = std::make_unique<FourViews>(view_size, "views");
    volume_view = four->volume_view;
    views = four->views;
    four->host->show();
    ASSERT_TRUE(run_until([&] { return widget(2).shown() && widget(2).visible(); }, 5));
  }

  void TearDown() override {
    four.reset();
    clear_view_readouts(this);
  }

  vtkFlRenderWindowInteractor& widget(int orientation) {
    return *views->GetView(orientation)->Interactor;
  }
  fvkResliceImageViewer& viewer(int orientation) { return *views->GetView(orientation)->Viewer; }
  double slider(int axis) { return sliders[axis]->value(); }

  fvkVolume* load(const char* folder, const char* name) {
    fvkVolume* volume = volume_view->AddDicomVolume(name, test_data_path(folder));
    EXPECT_NE(volume, nullptr) << folder;
    return volume;
  }

  // What the import commands do with a new volume: it alone is selected,
  // the sliders take its middle slices, the slice views show it.
  void show(fvkVolume* volume) {
    volume_view->Volumes.SetAllSelected(false);
    volume->Selected = true;
    for (int axis = 0; axis < 3; ++axis) {
      Fl_Value_Slider* s = sliders[axis].get();
      s->bounds(0, volume->Dimensions[axis] - 1);
      s->value(volume->Dimensions[axis] / 2);
    }
    views->SetVolume(volume, volume_view);
    views->ResetViews(volume);
    // The cursor lines can be picked once they have been drawn. A loaded X
    // server may hold back the first expose of the window, so the views are
    // drawn directly when it does not come soon.
    if (!run_until([&] { return all_ready(); }, 1)) {
      for (int i = 0; i < 3; ++i)
        widget(i).flush();
      volume_view->Interactor->flush();
    }
    ASSERT_TRUE(run_until([&] { return all_ready(); }, 10)) << not_ready();
    views->Render();
    Fl::flush();
  }

  std::string not_ready() {
    std::string text;
    for (int i = 0; i < 3; ++i) {
      auto* window = vtkGenericOpenGLRenderWindow::SafeDownCast(viewer(i).GetRenderWindow());
      text += std::to_string(i) + ": ready " + std::to_string(window->GetReadyForRendering()) +
              " shown " + std::to_string(widget(i).shown()) + " visible " +
              std::to_string(widget(i).visible()) + " damage " + std::to_string(widget(i).damage()) +
              " valid " + std::to_string(widget(i).valid()) + "; ";
    }
    return text;
  }

  bool all_ready() {
    for (int i = 0; i < 3; ++i) {
      auto* window = vtkGenericOpenGLRenderWindow::SafeDownCast(viewer(i).GetRenderWindow());
      if (!window || !window->GetReadyForRendering())
        return false;
    }
    return true;
  }

  void drag(int orientation, int x0, int y0, int x1, int y1) {
    send_drag(widget(orientation), x0, y0, x1, y1);
  }

  // Drags the cursor centre of a view by (dx, dy) pixels: after a reset the
  // centre sits in the middle of the view.
  void drag_cursor_centre(int orientation, int dx, int dy) {
    const int c = view_size / 2;
    drag(orientation, c, c, c + dx, c + dy);
  }

  void wheel(int orientation, int dy) {
    send_wheel(widget(orientation), view_size / 2, view_size / 2, dy);
  }

  std::array<std::unique_ptr<Fl_Value_Slider>, 3> sliders;
  std::vector<std::array<double, 3>> coordinates;
  std::vector<std::array<double, 2>> window_levels;
  std::unique_ptr<FourViews> four;
  fvkVolumeWindow* volume_view = nullptr;
  fvkSliceViews* views = nullptr;
};

// The frame a view shows, read back without rendering: RGB, rows top to
// bottom.
cv::Mat shown_view(vtkRenderWindow* window) {
  const int* size = window->GetSize();
  vtkNew<vtkUnsignedCharArray> rgb;
  window->GetPixelData(0, 0, size[0] - 1, size[1] - 1, 1, rgb);
  const cv::Mat bottom_up(size[1], size[0], CV_8UC3, rgb->GetPointer(0));
  cv::Mat image;
  cv::flip(bottom_up, image, 0);
  return image;
}

double plane_position(fvkVolume* volume, int axis) {
  return volume->PlaneWidgets.Widgets[axis]->GetSlicePosition();
}

TEST_F(SliceViewsFixture, ShowsTheRealVolumeInThreeNamedViewsWithOneCursorAndTable) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  fvkVolume* ct = load(slice_ct_folder, "ct");
  ASSERT_NE(ct, nullptr);
  show(ct);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(viewer(i).GetInput(), ct->ImageData);
    EXPECT_EQ(viewer(i).GetSliceOrientation(), i);
    EXPECT_EQ(viewer(i).GetResliceCursor(), viewer(0).GetResliceCursor());
    EXPECT_EQ(viewer(i).GetLookupTable(), viewer(0).GetLookupTable());
    EXPECT_DOUBLE_EQ(viewer(i).GetColorWindow(), ct->DefaultWindow);
  }
  EXPECT_STREQ(views->Axial->CornerAnnotation->GetText(2),
               "Axial\nMod: CT\nVen: Philips \nDim: 512 x 512");
  EXPECT_STREQ(views->Sagittal->CornerAnnotation->GetText(2),
               "Sagittal\nMod: CT\nVen: Philips \nDim: 512 x 8");
}

// One notch forward or back in each view steps its slice, the volume's index
// and the slider by one (the coronal index the other way), held within the
// volume at both ends, and moves the volume view's plane with it.
TEST_F(SliceViewsFixture, WheelStepsOneSliceInEachViewAndStopsAtBothEnds) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  fvkVolume* ct = load(slice_ct_folder, "ct");
  ASSERT_NE(ct, nullptr);
  show(ct);
  for (int axis : {2, 1, 0}) {
    const int last = ct->Dimensions[axis] - 1;
    const int index_step = axis == 1 ? -1 : 1;
    // Near the end the volume's index moves toward.
    const int start = axis == 1 ? 1 : last - 1;
    ct->SliceIndex[axis] = start;
    viewer(axis).SetSlice(axis == 1 ? last - 1 : start);
    const double camera_scale = viewer(axis).GetRenderer()->GetActiveCamera()->GetParallelScale();

    wheel(axis, -1);
    EXPECT_EQ(ct->SliceIndex[axis], start + index_step) << "axis " << axis;
    EXPECT_EQ(slider(axis), start + index_step);
    EXPECT_EQ(ct->PlaneWidgets.Widgets[axis]->GetSliceIndex(), start + index_step);
    const int end_index = ct->SliceIndex[axis];
    wheel(axis, -1);
    EXPECT_EQ(ct->SliceIndex[axis], end_index) << "held at the end, axis " << axis;
    EXPECT_EQ(slider(axis), end_index);

    wheel(axis, 1);
    EXPECT_EQ(ct->SliceIndex[axis], end_index - index_step) << "back one, axis " << axis;
    EXPECT_EQ(slider(axis), end_index - index_step);
    EXPECT_EQ(viewer(axis).GetRenderer()->GetActiveCamera()->GetParallelScale(), camera_scale)
        << "the wheel is consumed: the image style does not zoom";
  }
  // The other end of the axial axis.
  ct->SliceIndex[2] = 0;
  viewer(2).SetSlice(0);
  wheel(2, 1);
  EXPECT_EQ(ct->SliceIndex[2], 0);
  EXPECT_EQ(slider(2), 0);
}

// In oblique reslicing the wheel moves the cursor itself: each view's cursor
// steps the way that view's slice index does.
TEST_F(SliceViewsFixture, ObliqueWheelMovesTheCursorWithTheSliceIndex) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  fvkVolume* ct = load(slice_ct_folder, "ct");
  ASSERT_NE(ct, nullptr);
  views->Oblique = 1;
  show(ct);
  for (int axis : {0, 1, 2}) {
    double before[3], after[3];
    viewer(0).GetResliceCursor()->GetCenter(before);
    const int index = ct->SliceIndex[axis];
    wheel(axis, -1);
    viewer(0).GetResliceCursor()->GetCenter(after);
    const int moved = ct->SliceIndex[axis] - index;
    ASSERT_NE(moved, 0) << "axis " << axis;
    EXPECT_GT((after[axis] - before[axis]) * moved, 0) << "axis " << axis;
  }
}

// Stepping draws each view once a step. The volume view draws the steps
// only while it shows where the slices are (its slice planes): at an
// interactive rate, which holds over the steps, and when the user pauses
// once more at full quality, its own rate given back. Without the planes its
// picture does not change, and it draws nothing.
TEST_F(SliceViewsFixture, VolumeViewDrawsTheStepsOnlyWhileItShowsTheSlicePlanes) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  fvkVolume* ct = load(slice_ct_folder, "ct");
  ASSERT_NE(ct, nullptr);
  show(ct);
  struct Frames {
    std::vector<double> rates;
    static void record(vtkObject* caller, unsigned long, void* self, void*) {
      static_cast<Frames*>(self)->rates.push_back(
          static_cast<vtkRenderWindow*>(caller)->GetDesiredUpdateRate());
    }
  } frames;
  vtkNew<vtkCallbackCommand> command;
  command->SetCallback(&Frames::record);
  command->SetClientData(&frames);
  volume_view->RenderWindow->AddObserver(vtkCommand::StartEvent, command);
  const double still = volume_view->RenderWindow->GetDesiredUpdateRate();

  vtkRenderWindow* axial = viewer(2).GetRenderWindow();
  for (bool planes : {true, false}) {
    SCOPED_TRACE(planes ? "slice planes shown" : "no slice planes");
    for (vtkImagePlaneWidget* plane : ct->PlaneWidgets.Widgets)
      plane->SetEnabled(planes ? 1 : 0);
    ASSERT_EQ(ct->ShowsSlicePositions(), planes);
    run_timeouts_due_within(fvkResliceCursorCallback::StillRenderDelay);
    const std::size_t started = frames.rates.size();
    for (int step = 0; step < 2; ++step) {
      const std::size_t before = frames.rates.size();
      const cv::Mat shown_before = shown_view(axial);
      std::vector<std::unique_ptr<FrameCount>> slice_frames;
      for (int axis = 0; axis < 3; ++axis)
        slice_frames.push_back(std::make_unique<FrameCount>(viewer(axis).GetRenderWindow()));
      wheel(2, planes ? -1 : 1); // back again: the series has 8 slices
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(slice_frames[axis]->frames, 1) << "slice view " << axis << ", step " << step;
      // The one frame shows the new slice as a frame drawn afresh does.
      const cv::Mat shown = shown_view(axial);
      EXPECT_GT(cv::norm(shown, shown_before, cv::NORM_INF), 0) << "the slice changed";
      axial->Render();
      EXPECT_EQ(cv::norm(shown, shown_view(axial), cv::NORM_INF), 0);
      if (planes) {
        ASSERT_EQ(frames.rates.size(), before + 1) << "one frame per step";
        EXPECT_GT(frames.rates.back(), 1) << "an interactive frame";
      }
    }
    const std::size_t stepped = frames.rates.size();
    // The full-quality frame is a timeout set at the last step.
    const bool timed_out = run_timeouts_due_within(fvkResliceCursorCallback::StillRenderDelay);
    if (planes) {
      EXPECT_TRUE(timed_out);
      ASSERT_EQ(frames.rates.size(), stepped + 1) << "drawn again after the last step";
      EXPECT_EQ(frames.rates.back(), still) << "at full quality";
    } else {
      EXPECT_EQ(frames.rates.size(), started) << "the volume view is not drawn";
    }
    EXPECT_EQ(volume_view->RenderWindow->GetDesiredUpdateRate(), still);
  }
}

TEST_F(SliceViewsFixture, CursorDragMovesTheOtherViewsTheVolumePlanesAndTheSliders) {
  OMBRELIS_REQUIRE_DATA(mr_folder);
  fvkVolume* mr = load(mr_folder, "mr");
  ASSERT_NE(mr, nullptr);
  views->Oblique = 1;
  show(mr);
  double before[3], sagittal_before[3], coronal_before[3];
  viewer(0).GetResliceCursor()->GetCenter(before);
  viewer(0).GetCursorRepresentation()->GetPlaneSource()->GetCenter(sagittal_before);
  viewer(1).GetCursorRepresentation()->GetPlaneSource()->GetCenter(coronal_before);
  const double x_plane = plane_position(mr, 0), y_plane = plane_position(mr, 1);
  const double z_plane = plane_position(mr, 2);
  const int z_index = mr->SliceIndex[2];

  drag_cursor_centre(2, 40, 30);

  double after[3];
  viewer(0).GetResliceCursor()->GetCenter(after);
  EXPECT_GT(std::fabs(after[0] - before[0]), 5);
  EXPECT_GT(std::fabs(after[1] - before[1]), 5);
  EXPECT_DOUBLE_EQ(after[2], before[2]) << "an axial drag stays in its slice";
  double sagittal_after[3], coronal_after[3];
  viewer(0).GetCursorRepresentation()->GetPlaneSource()->GetCenter(sagittal_after);
  viewer(1).GetCursorRepresentation()->GetPlaneSource()->GetCenter(coronal_after);
  EXPECT_NEAR(sagittal_after[0], after[0], 1e-4) << "the sagittal view follows";
  EXPECT_NEAR(coronal_after[1], after[1], 1e-4) << "the coronal view follows";
  EXPECT_NEAR(plane_position(mr, 0), after[0], 1e-4) << "the volume view's x plane follows";
  EXPECT_NEAR(plane_position(mr, 1), after[1], 1e-4);
  EXPECT_NE(plane_position(mr, 0), x_plane);
  EXPECT_NE(plane_position(mr, 1), y_plane);
  EXPECT_NEAR(plane_position(mr, 2), z_plane, 1e-4);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(mr->SliceIndex[axis], mr->PlaneWidgets.Widgets[axis]->GetSliceIndex());
    EXPECT_EQ(slider(axis), mr->SliceIndex[axis]);
  }
  EXPECT_EQ(mr->SliceIndex[2], z_index);
  ASSERT_FALSE(coordinates.empty()) << "the drag posts the cursor's coordinates";
  double axial_centre[3];
  viewer(2).GetCursorRepresentation()->GetPlaneSource()->GetCenter(axial_centre);
  for (int k = 0; k < 3; ++k)
    EXPECT_DOUBLE_EQ(coordinates.back()[k], axial_centre[k]);
}

// Left-drag window and level in one view: all three views show the same
// window and level, the volume rendering takes them, and the readout gets
// them in HU.
TEST_F(SliceViewsFixture, WindowAndLevelInOneViewReachAllThreeAndTheVolume) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  for (int oblique : {0, 1}) {
    SCOPED_TRACE(oblique ? "oblique" : "axis-aligned");
    fvkVolume* ct = load(slice_ct_folder, oblique ? "ct oblique" : "ct");
    ASSERT_NE(ct, nullptr);
    views->Oblique = oblique;
    show(ct);
    const double range_before[2] = {viewer(1).GetLookupTable()->GetRange()[0],
                                    viewer(1).GetLookupTable()->GetRange()[1]};
    // Away from the cursor lines, which cross in the middle.
    drag(1, 30, 40, 90, 10);
    const double* range = viewer(0).GetLookupTable()->GetRange();
    EXPECT_NE(range[1] - range[0], range_before[1] - range_before[0]) << "the window changed";
    for (int i = 1; i < 3; ++i) {
      EXPECT_EQ(viewer(i).GetLookupTable()->GetRange()[0], range[0]);
      EXPECT_EQ(viewer(i).GetLookupTable()->GetRange()[1], range[1]);
    }
    if (!oblique) {
      for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(viewer(i).GetColorWindow(), viewer(1).GetColorWindow());
    }
    const double scalar_span = ct->ScalarRange[1] - ct->ScalarRange[0];
    EXPECT_NEAR(ct->FixedPointMapper->GetFinalColorWindow() * scalar_span, range[1] - range[0],
                scalar_span * 1e-5)
        << "the volume view renders with the new window";
    ASSERT_FALSE(window_levels.empty()) << "the drag posts the window and level";
    fvkResliceImageViewer& dragged = viewer(1);
    const double posted_window = oblique ? dragged.GetCursorRepresentation()->GetWindow()
                                         : dragged.GetColorWindow();
    const double posted_level = oblique ? dragged.GetCursorRepresentation()->GetLevel()
                                        : dragged.GetColorLevel();
    // Posted in the CT's own units (HU), as the readout shows them.
    EXPECT_DOUBLE_EQ(window_levels.back()[0], ct->Units.WidthToOwn(posted_window));
    EXPECT_DOUBLE_EQ(window_levels.back()[1], ct->Units.ToOwn(posted_level));
  }
}

// With no selected volume the views change nothing of the volume and its
// sliders and consume nothing: the wheel zooms through the image style.
TEST_F(SliceViewsFixture, WithoutASelectedVolumeNothingChangesAndNothingIsConsumed) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  fvkVolume* ct = load(slice_ct_folder, "ct");
  ASSERT_NE(ct, nullptr);
  views->Oblique = 1;
  show(ct);
  ct->Selected = false;
  const int indices[3] = {ct->SliceIndex[0], ct->SliceIndex[1], ct->SliceIndex[2]};
  const double sliders[3] = {slider(0), slider(1), slider(2)};
  const double planes[3] = {plane_position(ct, 0), plane_position(ct, 1), plane_position(ct, 2)};
  const double mapper_window = ct->FixedPointMapper->GetFinalColorWindow();
  vtkCamera* camera = viewer(2).GetRenderer()->GetActiveCamera();
  const double scale = camera->GetParallelScale();

  wheel(2, -1);
  EXPECT_NE(camera->GetParallelScale(), scale) << "the image style zoomed";
  drag_cursor_centre(2, 40, 30);
  drag(1, 30, 40, 90, 10);

  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(ct->SliceIndex[axis], indices[axis]);
    EXPECT_EQ(slider(axis), sliders[axis]);
    EXPECT_EQ(plane_position(ct, axis), planes[axis]);
  }
  EXPECT_EQ(ct->FixedPointMapper->GetFinalColorWindow(), mapper_window);
}

// The views are told apart by their window names: a window of any other name
// is no slice view, and its wheel is left to its image style.
TEST_F(SliceViewsFixture, AWindowOfAnotherNameIsNoSliceView) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  fvkVolume* ct = load(slice_ct_folder, "ct");
  ASSERT_NE(ct, nullptr);
  show(ct);
  viewer(2).GetRenderWindow()->SetWindowName("VolWin");
  vtkCamera* camera = viewer(2).GetRenderer()->GetActiveCamera();
  const double scale = camera->GetParallelScale();
  const int index = ct->SliceIndex[2];
  wheel(2, -1);
  EXPECT_EQ(ct->SliceIndex[2], index);
  EXPECT_NE(camera->GetParallelScale(), scale) << "not consumed: the style zoomed";
}

TEST_F(SliceViewsFixture, SavedViewStateSurvivesAResetOfTheViews) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  fvkVolume* ct = load(slice_ct_folder, "ct");
  ASSERT_NE(ct, nullptr);
  show(ct);
  for (int i = 0; i < 3; ++i) {
    viewer(i).SetColorWindow(100 + i);
    viewer(i).SetColorLevel(50 + i);
    viewer(i).GetCursorRepresentation()->SetWindowLevel(300 + i, 30 + i, 0);
    viewer(i).GetRenderer()->GetActiveCamera()->SetParallelScale(20 + i);
  }
  views->SaveViewState();
  views->ResetViews(ct);
  EXPECT_NE(viewer(0).GetColorWindow(), 100);
  views->RestoreViewState();
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(viewer(i).GetColorWindow(), 100 + i);
    EXPECT_DOUBLE_EQ(viewer(i).GetColorLevel(), 50 + i);
    EXPECT_DOUBLE_EQ(viewer(i).GetCursorRepresentation()->GetWindow(), 300 + i);
    EXPECT_DOUBLE_EQ(viewer(i).GetCursorRepresentation()->GetLevel(), 30 + i);
    EXPECT_DOUBLE_EQ(viewer(i).GetRenderer()->GetActiveCamera()->GetParallelScale(), 20 + i);
  }
}


// What a fit sets of a slice view's camera.
std::array<double, 12> fitted_camera(fvkResliceImageViewer& viewer) {
  vtkCamera* c = viewer.GetRenderer()->GetActiveCamera();
  const double *p = c->GetPosition(), *f = c->GetFocalPoint(), *u = c->GetViewUp();
  const double* clip = c->GetClippingRange();
  return {p[0], p[1], p[2], f[0], f[1], f[2], u[0], u[1], u[2], c->GetParallelScale(), clip[0], clip[1]};
}

// Axis-aligned views are fitted without a frame of their own, and a later
// render through the viewer keeps the fit; fitting again gives what fitting
// after a frame gives from the same camera. A sagittal acquisition in views
// taller than wide gives each view its own scale, set by the window's aspect.
TEST_F(SliceViewsFixture, AxisAlignedFitDrawsNoFrameAndEqualsTheFitAfterAFrame) {
  const char* const sagittal_folder = "dicom/d2n/siemens/anatomical/001";
  OMBRELIS_REQUIRE_DATA(sagittal_folder);
  fvkVolume* mr = load(sagittal_folder, "mr");
  ASSERT_NE(mr, nullptr);
  for (int i = 0; i < 3; ++i)
    widget(i).resize(widget(i).x(), 0, view_size * 3 / 4, view_size);
  // As in the program, whose views are drawn at its start.
  ASSERT_TRUE(run_until(
      [&] {
        for (int i = 0; i < 3; ++i)
          widget(i).flush();
        return all_ready();
      },
      10))
      << not_ready();
  std::vector<std::unique_ptr<FrameCount>> frames;
  for (int i = 0; i < 3; ++i)
    frames.push_back(std::make_unique<FrameCount>(viewer(i).GetRenderWindow()));

  views->SetVolume(mr, volume_view);
  views->ResetViews(mr);
  std::array<std::array<double, 12>, 3> fitted;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(frames[i]->frames, 0) << "view " << i;
    fitted[i] = fitted_camera(viewer(i));
  }
  EXPECT_NE(fitted[0][9], fitted[2][9]) << "the parallel scales";
  views->Render();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(frames[i]->frames, 1) << "view " << i;
    EXPECT_EQ(fitted_camera(viewer(i)), fitted[i]) << "view " << i;
  }

  std::array<vtkNew<vtkCamera>, 3> before;
  for (int i = 0; i < 3; ++i)
    before[i]->DeepCopy(viewer(i).GetRenderer()->GetActiveCamera());
  views->ResetViews(mr);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("view " + std::to_string(i));
    EXPECT_EQ(frames[i]->frames, 1);
    const std::array<double, 12> refitted = fitted_camera(viewer(i));
    vtkRenderer* renderer = viewer(i).GetRenderer();
    renderer->GetActiveCamera()->DeepCopy(before[i]);
    viewer(i).Render();
    renderer->ResetCamera();
    renderer->GetActiveCamera()->Zoom(1.2);
    EXPECT_EQ(frames[i]->frames, 2);
    EXPECT_EQ(fitted_camera(viewer(i)), refitted);
  }
}

// Clearing the views and showing another volume leaves them in step: a
// cursor drag still reaches the volume's planes and the sliders.
TEST_F(SliceViewsFixture, AfterClearingAnotherVolumeIsStillSynchronised) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  OMBRELIS_REQUIRE_DATA(mr_folder);
  views->Oblique = 1;
  fvkVolume* ct = load(slice_ct_folder, "ct");
  ASSERT_NE(ct, nullptr);
  show(ct);
  for (int round = 0; round < 2; ++round) {
    views->Clear(volume_view->Renderer);
    EXPECT_EQ(views->Callback->Volume, nullptr) << "the cleared volume is forgotten";
  }
  fvkVolume::RemoveFromRenderer(volume_view->Renderer, ct);
  volume_view->Volumes.Remove(ct);

  fvkVolume* mr = load(mr_folder, "mr");
  ASSERT_NE(mr, nullptr);
  show(mr);
  const double x_plane = plane_position(mr, 0);
  const double x_slider = slider(0);
  drag_cursor_centre(2, 40, 30);
  EXPECT_NE(plane_position(mr, 0), x_plane) << "the volume view's plane follows the cursor";
  EXPECT_NE(slider(0), x_slider) << "the sagittal slider follows the cursor";
  EXPECT_EQ(slider(0), mr->SliceIndex[0]);
}

// The share of a view's pixels in each grey band: black, the greys
// between, white.
struct GreyShares {
  double black = 0, grey = 0, white = 0;
};

GreyShares grey_shares(const cv::Mat& rgb) {
  GreyShares shares;
  for (int row = 0; row < rgb.rows; ++row)
    for (int col = 0; col < rgb.cols; ++col) {
      const cv::Vec3b& p = rgb.at<cv::Vec3b>(row, col);
      const int value = std::max({p[0], p[1], p[2]});
      (value < 16 ? shares.black : value > 239 ? shares.white : shares.grey) += 1;
    }
  const double all = double(rgb.rows) * rgb.cols;
  shares.black /= all;
  shares.grey /= all;
  shares.white /= all;
  return shares;
}

// The first picture of a volume of each voxel type, as read back from the
// axial view: a part of it in greys, not all black and white. (The CT's
// slice is mostly air.)
TEST_F(SliceViewsFixture, EachVoxelTypeOpensWithAPictureInGreys) {
  struct Case {
    const char* path;
    const char* extension; // empty for a DICOM folder
  };
  const Case cases[] = {
      {"volumes/BrainProtonDensity3Slices.mha", "mhd"}, // 8-bit unsigned
      {"volumes/heart.vti", "vti"},                     // float, stretched
      {slice_ct_folder, ""},                                  // 12-bit CT
      {mr_folder, ""},                                  // signed 16-bit MR
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    OMBRELIS_REQUIRE_DATA(c.path);
    fvkVolume* volume =
        *c.extension ? volume_view->AddImageFileVolume(c.path, test_data_path(c.path), c.extension)
                     : load(c.path, c.path);
    ASSERT_NE(volume, nullptr);
    show(volume);
    const GreyShares shares = grey_shares(rendered_view(viewer(2).GetRenderWindow()));
    EXPECT_GT(shares.grey, 0.05) << "black " << shares.black << " white " << shares.white
                                 << " window " << volume->DefaultWindow << " level "
                                 << volume->DefaultLevel;
    EXPECT_LT(shares.white, 0.5);
    views->Clear(volume_view->Renderer);
    fvkVolume::RemoveFromRenderer(volume_view->Renderer, volume);
    volume_view->Volumes.Remove(volume);
  }
}

// Voxels above the window are white and those below black, in both
// reslice modes.
TEST_F(SliceViewsFixture, AboveTheWindowIsWhiteBelowItBlack) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  for (const int oblique : {0, 1}) {
    SCOPED_TRACE(oblique ? "oblique" : "axis-aligned");
    views->Oblique = oblique;
    fvkVolume* ct = load(slice_ct_folder, "ct");
    ASSERT_NE(ct, nullptr);
    show(ct);
    const double lowest = ct->ScalarRange[0], highest = ct->ScalarRange[1];
    views->SetWindowLevel(ct, 2, lowest + 1);
    const GreyShares above = grey_shares(rendered_view(viewer(2).GetRenderWindow()));
    EXPECT_GT(above.white, 0.5) << "black " << above.black << " grey " << above.grey;
    views->SetWindowLevel(ct, 2, highest - 1);
    const GreyShares below = grey_shares(rendered_view(viewer(2).GetRenderWindow()));
    EXPECT_GT(below.black, 0.5) << "white " << below.white << " grey " << below.grey;
    views->Clear(volume_view->Renderer);
    fvkVolume::RemoveFromRenderer(volume_view->Renderer, ct);
    volume_view->Volumes.Remove(ct);
  }
}

// An event that arrives after the shown volume was deleted, before another
// is shown, touches nothing.
TEST_F(SliceViewsFixture, AVolumeDeletedUnderTheViewsIsNeverTouched) {
  OMBRELIS_REQUIRE_DATA(slice_ct_folder);
  views->Oblique = 1;
  fvkVolume* ct = load(slice_ct_folder, "ct");
  fvkVolume* other = load(slice_ct_folder, "ct 2");
  ASSERT_NE(ct, nullptr);
  ASSERT_NE(other, nullptr);
  show(ct);
  other->Selected = true;
  fvkVolume::RemoveFromRenderer(volume_view->Renderer, ct);
  volume_view->Volumes.Remove(ct);
  const double slider_before = slider(0);

  drag_cursor_centre(2, 40, 30);
  wheel(2, -1);

  EXPECT_EQ(views->Callback->Volume, nullptr);
  EXPECT_EQ(slider(0), slider_before);
}

} // namespace
