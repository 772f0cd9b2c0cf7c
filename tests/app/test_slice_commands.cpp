// The SLICE menu and slice rotation by dragging, in the running main window:
// the image follows the drag in every view, the rotation stays with its own
// volume and goes off whenever that volume stops being the one shown.
#include "CommandTestKit.h"
#include "Fle_Box.h"
#include "Fle_InputSlider.h"
#include "Fle_StatusBar.h"
#include "ScriptedNativeChooser.h"
#include "ViewPixels.h"
#include "ScratchHome.h"
#include "FrameCount.h"
#include "fvkAffineSliceRotationCallback.h"
#include "fvkAffineWidget.h"
#include "fvkLookAndFeel.h"
#include "fvkMenuMarks.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkAffineRotationRepresentation2D.h"

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Value_Slider.H>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

const std::string reorientation = menu_path::slice_reorientation_visibility;
const std::string rotate = " SLICE /\t Reorientation\t\t\t/\t Rotate...\t\t\t";
const std::string to_default = " SLICE /\t Reset\t\t\t/\t To Default\t\t\t";
const std::string window_level_only = " SLICE /\t Reset\t\t\t/\t Window Level Only\t\t\t";
const std::string crosshair = menu_path::slice_crosshair;

constexpr int side = 41; // odd: the centre is a voxel, and a quarter turn maps voxels onto voxels

// A dark cube of side^3 unsigned bytes with one bright voxel.
void write_bright_voxel_volume(const std::string& path, const int bright[3]) {
  std::vector<unsigned char> voxels(side * side * side, 0);
  voxels[(bright[2] * side + bright[1]) * side + bright[0]] = 255;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(voxels.data()), static_cast<std::streamsize>(voxels.size()));
}

// The brightest voxel's world position.
std::array<double, 3> brightest_point(vtkImageData* image) {
  int dims[3];
  image->GetDimensions(dims);
  const auto* voxels = static_cast<const unsigned char*>(image->GetScalarPointer());
  std::size_t best = 0;
  for (std::size_t i = 1; i < static_cast<std::size_t>(dims[0]) * dims[1] * dims[2]; ++i)
    if (voxels[i] > voxels[best])
      best = i;
  const int index[3] = {static_cast<int>(best % dims[0]), static_cast<int>(best / dims[0] % dims[1]),
                        static_cast<int>(best / dims[0] / dims[1])};
  std::array<double, 3> point{};
  for (int i = 0; i < 3; ++i)
    point[i] = image->GetOrigin()[i] + image->GetSpacing()[i] * index[i];
  return point;
}

std::uint64_t checksum(vtkImageData* image) {
  int dims[3];
  image->GetDimensions(dims);
  const auto* bytes = static_cast<const unsigned char*>(image->GetScalarPointer());
  const std::size_t count = static_cast<std::size_t>(dims[0]) * dims[1] * dims[2] *
                            image->GetScalarSize() * image->GetNumberOfScalarComponents();
  std::uint64_t sum = 1469598103934665603ull;
  for (std::size_t i = 0; i < count; ++i)
    sum = (sum ^ bytes[i]) * 1099511628211ull;
  return sum;
}

vtkAffineRotationRepresentation2D* rotation_of(fvkSliceWindow& view) {
  return vtkAffineRotationRepresentation2D::SafeDownCast(view.AffineWidget->GetRepresentation());
}

// The angle, in display coordinates, at which a world point appears around
// the display point `centre` of the view.
double display_angle(fvkSliceWindow& view, const std::array<double, 3>& world, const double* centre) {
  vtkRenderer* renderer = view.Viewer->GetRenderer();
  renderer->SetWorldPoint(world[0], world[1], world[2], 1);
  renderer->WorldToDisplay();
  const double* d = renderer->GetDisplayPoint();
  return std::atan2(d[1] - centre[1], d[0] - centre[0]) * 180 / M_PI;
}

double wrapped(double degrees) {
  while (degrees > 180)
    degrees -= 360;
  while (degrees <= -180)
    degrees += 360;
  return degrees;
}

class SliceCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    apply_look_and_feel();
    ASSERT_TRUE(show_and_wait_for_views(window));
  }

  fvkVolume* AddBrightVoxelVolume(const std::string& name, const int bright[3]) {
    const std::string path = home.path() + "/" + name + ".raw";
    write_bright_voxel_volume(path, bright);
    const double size[3] = {side, side, side}, spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
    fvkVolume* volume =
        window.VolumeWindow->AddRawVolume(name, path, "Unsigned 8bit", size, spacing, origin);
    window.ActivateImportedVolume(volume);
    return volume;
  }

  // Presses on the rotation circle of the view and drags counter-clockwise
  // (on the screen) through the given angle, in steps, then lets go.
  void DragRotation(fvkSliceWindow& view, double degrees) {
    const int steps = 9;
    PressOnCircle(view);
    for (int i = 1; i <= steps; ++i)
      DragAlongCircle(view, degrees * i / steps);
    ReleaseOnCircle(view, degrees);
  }

  // The event position `degrees` counter-clockwise along the view's circle
  // from its rightmost point.
  std::pair<int, int> OnCircle(fvkSliceWindow& view, double degrees) {
    vtkAffineRotationRepresentation2D* rotation = rotation_of(view);
    const double* centre = rotation->GetOriginOnDisplay();
    const double radius = rotation->GetCircleRadius();
    const double r = degrees * M_PI / 180;
    const int x = static_cast<int>(std::lround(centre[0] + radius * std::cos(r)));
    const int display_y = static_cast<int>(std::lround(centre[1] + radius * std::sin(r)));
    return {x, view.Interactor->h() - 1 - display_y};
  }
  void PressOnCircle(fvkSliceWindow& view) {
    window.SliceViews->Render();
    auto [x, y] = OnCircle(view, 0);
    send_mouse(*view.Interactor, FL_MOVE, x, y);
    send_mouse(*view.Interactor, FL_PUSH, x, y);
  }
  void DragAlongCircle(fvkSliceWindow& view, double degrees) {
    auto [x, y] = OnCircle(view, degrees);
    send_mouse(*view.Interactor, FL_DRAG, x, y);
  }
  void ReleaseOnCircle(fvkSliceWindow& view, double degrees) {
    auto [x, y] = OnCircle(view, degrees);
    send_mouse(*view.Interactor, FL_RELEASE, x, y);
  }

  ScratchHome home;
  fvkMainWindow window{0, nullptr, 1400, 1000};
};

} // namespace

// A quarter turn dragged on each view's circle carries the bright voxel a
// quarter turn round that view's centre, the way the pointer went.
TEST_F(SliceCommandsTest, DraggedRotationTurnsTheImageTheWayThePointerGoes) {
  struct Case {
    int view;
    int bright[3]; // off the centre within the view's plane
  };
  const Case cases[] = {{0, {20, 30, 24}}, {1, {30, 20, 24}}, {2, {30, 24, 20}}};
  for (const Case& c : cases) {
    fvkSliceWindow& view = *window.SliceViews->GetView(c.view);
    SCOPED_TRACE(view.Interactor->label());
    fvkVolume* volume = AddBrightVoxelVolume(std::string("v") + std::to_string(c.view), c.bright);
    ASSERT_NE(volume, nullptr);
    pick(window, reorientation);
    ASSERT_TRUE(marked(window, reorientation));
    ASSERT_EQ(status_text(window), "Reorientation has turned on!");
    window.SliceViews->Render();

    const std::array<double, 3> before = brightest_point(volume->ImageData);
    const double* centre = rotation_of(view)->GetOriginOnDisplay();
    const double start = display_angle(view, before, centre);
    DragRotation(view, 90);
    const std::array<double, 3> after = brightest_point(volume->ImageData);
    EXPECT_NEAR(wrapped(display_angle(view, after, centre) - start), 90, 3);
    // The turn is about the view's own axis: that coordinate stays.
    EXPECT_DOUBLE_EQ(after[c.view], before[c.view]);
  }
}

// On a big CT a drag step cannot resample the whole volume in time: while
// the pointer moves, only the slices on screen turn (each exactly as the
// whole rotation turns it) and only the slice views are drawn; letting go
// turns the whole volume, the same as one rotation by the final angle, and
// draws the volume view.
TEST_F(SliceCommandsTest, DragStepsTurnTheShownSlicesAndLettingGoTheWholeVolume) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolume* volume = window.VolumeWindow->AddImageFileVolume("heart", test_data_path("volumes/heart.vti"), "vti");
  window.ActivateImportedVolume(volume);
  pick(window, reorientation);
  ASSERT_TRUE(window.SliceViews->IsRotating());
  vtkImageData* source = window.SliceViews->SourceImage;
  fvkSliceWindow& axial = *window.SliceViews->Axial;
  ASSERT_TRUE(run_until_views_rest(window));

  // The rotation the view's widget holds now, as the volume's resampling.
  const auto whole_rotation = [&] {
    vtkNew<vtkTransform> transform;
    rotation_of(axial)->GetTransform(transform);
    vtkMatrix4x4* m = transform->GetMatrix();
    const double angle = std::atan2(m->GetElement(1, 0), m->GetElement(0, 0)) * 180 / M_PI;
    vtkCamera* camera = axial.Viewer->GetRenderer()->GetActiveCamera();
    double toward[3], rotation[4];
    for (int i = 0; i < 3; ++i)
      toward[i] = camera->GetPosition()[i] - camera->GetFocalPoint()[i];
    EXPECT_TRUE(slice_rotation_for_view("Axial", angle, toward, rotation));
    EXPECT_GT(std::fabs(angle), 10);
    auto rotated = vtkSmartPointer<vtkImageData>::New();
    rotate_image_about_center(source, rotated, rotation[0], rotation[1], rotation[2], rotation[3]);
    return rotated;
  };
  const auto same_voxel = [](vtkImageData* a, vtkImageData* b, int x, int y, int z) {
    return a->GetScalarComponentAsDouble(x, y, z, 0) == b->GetScalarComponentAsDouble(x, y, z, 0);
  };

  FrameCount volume_frames(window.VolumeWindow->Interactor->GetRenderWindow());
  FrameCount axial_frames(axial.Interactor->GetRenderWindow());
  PressOnCircle(axial);
  for (double degrees : {12.0, 24.0, 36.0})
    DragAlongCircle(axial, degrees);
  ASSERT_TRUE(run_until([&] { return axial_frames.frames > 0 && !axial.Interactor->damage(); }, 10));
  EXPECT_EQ(volume_frames.frames, 0) << "the volume view waits for the release";

  vtkSmartPointer<vtkImageData> expected = whole_rotation();
  int shown[3];
  for (int axis = 0; axis < 3; ++axis)
    shown[axis] = window.SliceViews->GetView(axis)->Viewer->GetSlice();
  int dims[3];
  volume->ImageData->GetDimensions(dims); // 32 x 32 x 12
  int far_voxels = 0, far_kept = 0, far_turned = 0;
  for (int z = 0; z < dims[2]; ++z)
    for (int y = 0; y < dims[1]; ++y)
      for (int x = 0; x < dims[0]; ++x) {
        const int at[3] = {x, y, z};
        bool on_screen = false, far = true;
        for (int axis = 0; axis < 3; ++axis) {
          on_screen = on_screen || at[axis] == shown[axis];
          far = far && std::abs(at[axis] - shown[axis]) > 1;
        }
        if (on_screen) {
          ASSERT_TRUE(same_voxel(volume->ImageData, expected, x, y, z)) << x << " " << y << " " << z;
        }
        if (!far)
          continue;
        ++far_voxels;
        far_kept += same_voxel(volume->ImageData, source, x, y, z);
        far_turned += !same_voxel(expected, source, x, y, z);
      }
  EXPECT_GT(far_turned, 1000) << "the turn moves voxels away from the shown slices too";
  EXPECT_EQ(far_kept, far_voxels) << "the rest of the volume waits for the release";

  ReleaseOnCircle(axial, 36);
  const std::size_t bytes = static_cast<std::size_t>(dims[0]) * dims[1] * dims[2] * volume->ImageData->GetScalarSize();
  EXPECT_EQ(0, std::memcmp(volume->ImageData->GetScalarPointer(), expected->GetScalarPointer(), bytes));
  EXPECT_EQ(status_text(window), "Volume data has rotated!");
  EXPECT_TRUE(run_until([&] { return volume_frames.frames > 0; }, 10)) << "letting go draws the volume view";
}

// What the slice views show at the last drag step is the picture they show
// once the whole volume has turned, in axis-aligned and oblique reslicing
// alike (oblique views sample between the slices about the cursor).
TEST_F(SliceCommandsTest, TheLastDragStepShowsTheFinalSlices) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  for (bool oblique : {false, true}) {
    SCOPED_TRACE(oblique ? "oblique" : "axis-aligned");
    fvkVolume* volume = window.VolumeWindow->AddImageFileVolume(
        oblique ? "oblique" : "aligned", test_data_path("volumes/heart.vti"), "vti");
    window.ActivateImportedVolume(volume);
    if (oblique != (window.SliceViews->Oblique == 1))
      pick(window, crosshair);
    ASSERT_EQ(window.SliceViews->Oblique == 1, oblique);
    pick(window, reorientation);
    ASSERT_TRUE(window.SliceViews->IsRotating());
    ASSERT_TRUE(run_until_views_rest(window));
    // The slices alone, without the circle and the angle shown beside the
    // pointer while it drags.
    const auto slices = [&] {
      std::vector<cv::Mat> shown;
      for (int i = 0; i < 3; ++i) {
        fvkSliceWindow& view = *window.SliceViews->GetView(i);
        view.AffineWidget->GetRepresentation()->SetVisibility(0);
        shown.push_back(rendered_view(view.Interactor->GetRenderWindow()));
        view.AffineWidget->GetRepresentation()->SetVisibility(1);
      }
      return shown;
    };
    const std::vector<cv::Mat> before = slices();
    fvkSliceWindow& coronal = *window.SliceViews->Coronal;
    PressOnCircle(coronal);
    for (double degrees : {15.0, 30.0, 47.0})
      DragAlongCircle(coronal, degrees);
    const std::vector<cv::Mat> dragged = slices();
    ReleaseOnCircle(coronal, 47);
    const std::vector<cv::Mat> released = slices();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GT(cv::norm(dragged[i], before[i], cv::NORM_INF), 0) << "view " << i << " turned";
      EXPECT_EQ(cv::norm(dragged[i], released[i], cv::NORM_INF), 0) << "view " << i;
    }
    pick(window, reorientation);
  }
}

// The rotation belongs to the volume it was switched on for: selecting
// another volume and dragging leaves the other's voxels alone.
TEST_F(SliceCommandsTest, RotationKeepsItsOwnVolumeWhateverIsSelectedLater) {
  const int bright[3] = {30, 24, 20};
  fvkVolume* other = AddBrightVoxelVolume("other", bright);
  fvkVolume* rotated = AddBrightVoxelVolume("rotated", bright);
  pick(window, reorientation);
  ASSERT_EQ(window.SliceViews->RotationVolume, rotated);
  const std::uint64_t other_before = checksum(other->ImageData);
  const std::uint64_t rotated_before = checksum(rotated->ImageData);

  rotated->Selected = false;
  other->Selected = true;
  DragRotation(*window.SliceViews->Axial, 60);

  EXPECT_EQ(checksum(other->ImageData), other_before);
  EXPECT_NE(checksum(rotated->ImageData), rotated_before);

  // Off releases the copy; on again copies the image as it is now.
  pick(window, reorientation);
  EXPECT_FALSE(window.SliceViews->IsRotating());
  EXPECT_EQ(window.SliceViews->SourceImage, nullptr);
  EXPECT_EQ(status_text(window), "Reorientation has turned off!");
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(window.SliceViews->GetView(i)->AffineWidget->GetEnabled());

  rotated->Selected = true;
  other->Selected = false;
  pick(window, reorientation);
  ASSERT_NE(window.SliceViews->SourceImage, nullptr);
  EXPECT_NE(window.SliceViews->SourceImage.Get(), rotated->ImageData);
  EXPECT_EQ(checksum(window.SliceViews->SourceImage), checksum(rotated->ImageData));
}

// Whatever ends the volume's time in the slice views ends the rotation:
// widgets off, copy gone, no volume, the switch unmarked.
TEST_F(SliceCommandsTest, RotationGoesOffWhenItsVolumeStopsBeingShown) {
  struct Case {
    const char* what;
    std::function<void(fvkMainWindow&, fvkVolume*)> end;
  };
  const Case cases[] = {
      {"another volume shown",
       [this](fvkMainWindow&, fvkVolume*) {
         const int bright[3] = {1, 2, 3};
         AddBrightVoxelVolume("next", bright);
       }},
      {"views cleared", [](fvkMainWindow& w, fvkVolume*) { w.SliceViews->Clear(nullptr); }},
      {"volume rotated by typed angles",
       [](fvkMainWindow& w, fvkVolume*) {
         answer_spinners({30, 0, 0, 1});
         pick(w, rotate);
       }},
      {"volume deleted behind the views' back, then a drag",
       [this](fvkMainWindow& w, fvkVolume* volume) {
         w.VolumeWindow->Volumes.Remove(volume);
         DragRotation(*w.SliceViews->Axial, 30);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int bright[3] = {30, 24, 20};
    fvkVolume* volume = AddBrightVoxelVolume("case" + std::to_string(n++), bright);
    pick(window, reorientation);
    ASSERT_TRUE(window.SliceViews->IsRotating());

    c.end(window, volume);

    EXPECT_FALSE(window.SliceViews->IsRotating());
    EXPECT_EQ(window.SliceViews->SourceImage, nullptr);
    EXPECT_FALSE(marked(window, reorientation));
    for (int i = 0; i < 3; ++i)
      EXPECT_FALSE(window.SliceViews->GetView(i)->AffineWidget->GetEnabled()) << i;
  }
}

TEST_F(SliceCommandsTest, RotateTurnsEveryVolumeAboutItsCentre) {
  const int bright[3] = {30, 24, 20};
  fvkVolume* unselected = AddBrightVoxelVolume("unselected", bright);
  fvkVolume* selected = AddBrightVoxelVolume("selected", bright);
  ASSERT_FALSE(unselected->Selected);

  answer_spinners({45, 0, 0, 1}, false);
  window.status_bar->show_message("before", 8);
  pick(window, rotate);
  EXPECT_EQ(status_text(window), "before") << "a cancelled rotation says nothing";

  answer_spinners({90, 0, 0, 1});
  pick(window, rotate);
  EXPECT_EQ(status_text(window), "Volume data has rotated!");
  for (fvkVolume* volume : {unselected, selected}) {
    const std::array<double, 3> at = brightest_point(volume->ImageData);
    // A quarter turn of the content about +z takes (+10, +4) off the centre
    // to (-4, +10); the resampling transform is its inverse.
    EXPECT_NEAR(at[0], 20 + 4, 1e-9);
    EXPECT_NEAR(at[1], 20 - 10, 1e-9);
    EXPECT_NEAR(at[2], 20, 1e-9);
  }
}

TEST_F(SliceCommandsTest, ToDefaultCentresTheSlicesAndTheirSliders) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolume* volume = window.VolumeWindow->AddImageFileVolume(
      "heart", test_data_path("volumes/heart.vti"), "vti");
  window.ActivateImportedVolume(volume);
  window.AxialSlider->bounds(0, 99);
  window.AxialSlider->value(77);
  volume->SliceIndex[2] = 1;

  pick(window, to_default);

  struct Expected {
    Fl_Value_Slider* slider;
    int count;
  };
  // heart.vti: 32 x 32 x 12.
  const Expected sliders[3] = {{window.SagittalSlider, 32}, {window.CoronalSlider, 32},
                               {window.AxialSlider, 12}};
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    EXPECT_EQ(sliders[axis].slider->minimum(), 0);
    EXPECT_EQ(sliders[axis].slider->maximum(), sliders[axis].count - 1);
    EXPECT_EQ(sliders[axis].slider->value(), sliders[axis].count / 2);
    EXPECT_EQ(volume->SliceIndex[axis], sliders[axis].count / 2);
  }
  EXPECT_EQ(status_text(window), "Slices have been reset!");
}

// A reset undoes what the readouts showed: they are emptied, not left with
// a window, level or cursor position the views no longer have.
TEST_F(SliceCommandsTest, ResetsEmptyTheReadoutsTheyUndo) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolume* volume = window.VolumeWindow->AddImageFileVolume(
      "heart", test_data_path("volumes/heart.vti"), "vti");
  window.ActivateImportedVolume(volume);
  struct Case {
    const std::string& entry;
    bool coordinates_emptied;
  };
  for (const Case& c : {Case{window_level_only, false}, Case{to_default, true}}) {
    SCOPED_TRACE(c.entry);
    window.ShowCoordinates(1, 2, 3);
    window.ShowWindowLevel(400, 40);
    pick(window, c.entry);
    EXPECT_EQ(window.WindowLevelBox->text, "");
    EXPECT_EQ(window.CoordinateBox->text.empty(), c.coordinates_emptied);
  }
}

// The menu's Shift shortcuts reach their commands whatever has the keyboard
// focus: a panel number field takes digits, never a Shift+letter.
TEST_F(SliceCommandsTest, ShiftShortcutsWorkWhileAPanelNumberFieldHasTheFocus) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  window.ActivateImportedVolume(window.VolumeWindow->AddImageFileVolume(
      "heart", test_data_path("volumes/heart.vti"), "vti"));
  ScriptedChoosers choosers; // Export / Slice... is answered with a cancel
  struct Case {
    int key;
    const char* text;
    std::function<bool()> done;
  };
  const Case cases[] = {
      {'s', "S", [&] { return status_text(window) == "Canceled to export!"; }},
      {'r', "R", [&] { return window.WindowLevelBox->text.empty(); }},
      {'t', "T", [&] { return status_text(window) == "Slices have been reset!"; }},
  };
  for (Fl_Int_Input* field : {window.IsoSlider->input, window.ClipSliders[0]->input}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("Shift+") + c.text);
      window.status_bar->show_message("", 1);
      window.ShowWindowLevel(400, 40);
      const std::string before = field->value();
      Fl::focus(field);
      ASSERT_EQ(Fl::focus(), field);
      Fl::e_keysym = c.key;
      Fl::e_original_keysym = c.key;
      Fl::e_state = FL_SHIFT;
      Fl::e_text = const_cast<char*>(c.text);
      Fl::e_length = 1;
      Fl::handle(FL_KEYBOARD, &window);
      EXPECT_TRUE(c.done());
      EXPECT_EQ(field->value(), before);
    }
  }
}

// Switching oblique reslicing on or off resets the slices, yet each view
// keeps the window, level and zoom the user had.
TEST_F(SliceCommandsTest, CrosshairModeKeepsWindowLevelAndZoom) {
  const int bright[3] = {30, 24, 20};
  fvkVolume* volume = AddBrightVoxelVolume("crosshair", bright);
  ASSERT_NE(volume, nullptr);
  struct Look {
    double window, level, scale;
  };
  const auto look_of = [&](int i) {
    fvkResliceImageViewer* viewer = window.SliceViews->GetView(i)->Viewer;
    return Look{viewer->GetColorWindow(), viewer->GetColorLevel(),
                viewer->GetRenderer()->GetActiveCamera()->GetParallelScale()};
  };
  for (int i = 0; i < 3; ++i) {
    fvkResliceImageViewer* viewer = window.SliceViews->GetView(i)->Viewer;
    viewer->SetColorWindow(40 + i);
    viewer->SetColorLevel(17 + i);
    viewer->GetRenderer()->GetActiveCamera()->SetParallelScale(7.5 + i);
  }
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    pick(window, crosshair);
    EXPECT_EQ(marked(window, crosshair), on);
    EXPECT_EQ(window.SliceViews->Oblique, on ? 1 : 0);
    EXPECT_EQ(window.SliceViews->GetView(2)->Viewer->GetResliceMode(),
              on ? vtkResliceImageViewer::RESLICE_OBLIQUE : vtkResliceImageViewer::RESLICE_AXIS_ALIGNED);
    for (int i = 0; i < 3; ++i) {
      const Look look = look_of(i);
      EXPECT_DOUBLE_EQ(look.window, 40 + i) << i;
      EXPECT_DOUBLE_EQ(look.level, 17 + i) << i;
      EXPECT_DOUBLE_EQ(look.scale, 7.5 + i) << i;
    }
    EXPECT_EQ(status_text(window), "Slice mode has updated!");
  }
}

TEST_F(SliceCommandsTest, WithoutVolumesTheSwitchesStayOffAndSaySo) {
  struct Case {
    const std::string* entry;
    const char* text;
  };
  for (const Case& c : {Case{&reorientation, "Couldn't find dicom or volume data!"},
                        Case{&crosshair, "Could not find any volume!"}}) {
    pick(window, *c.entry);
    EXPECT_FALSE(marked(window, *c.entry));
    EXPECT_EQ(status_text(window), c.text);
  }
  const int bright[3] = {30, 24, 20};
  fvkVolume* volume = AddBrightVoxelVolume("unselected", bright);
  volume->Selected = false;
  pick(window, reorientation);
  EXPECT_FALSE(marked(window, reorientation));
  EXPECT_EQ(status_text(window), "No volume is selected!");
}
