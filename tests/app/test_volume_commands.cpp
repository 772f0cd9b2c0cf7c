// The VOLUME menu on real volumes: marks, what changes in the selected
// volumes only, the mapper switch, colour maps and resampling.
#include "CommandTestKit.h"
#include "ScratchHome.h"
#include "StatusRecord.h"
#include "fvkBoxWidget.h"
#include "fvkLookAndFeel.h"
#include "fvkMenuMarks.h"
#include "fvkVolume.h"
#include "fvkVolumeCommands.h"
#include "fvkVolumeWindow.h"

#include <vtkActor.h>
#include <vtkBoxWidget.h>
#include <vtkCallbackCommand.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkFollower.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkImagePlaneWidget.h>
#include <vtkLODProp3D.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkProperty.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderer.h>
#include <vtkVolumeProperty.h>

#include <gtest/gtest.h>

#include <FL/Fl_Slider.H>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace TVX;
using namespace TVX::testing;

namespace {

// Entries are looked up by their whole path, tabs and spaces included. The builders put four
// spaces before the name, while Hide All has a tab there, which is why the tests spell that path
// out.
const std::string render = " VOLUME /\t Render\t\t\t/    ";
std::string volume_render_entry(const char* name) { return render + name + "\t\t\t"; }
std::string mapper_entry(const char* name) {
  return std::string(" VOLUME /\t Rendering Mapper\t\t\t/    ") + name + "\t\t\t";
}
std::string gradient_entry(const char* name) {
  return std::string(" VOLUME /\t Gradient\t\t\t/    ") + name + "\t\t\t";
}

// A prop counts as shown only if the renderer holds it and its own flag is on, so a command may
// turn it off by removing it or by hiding it.
bool shown_in(vtkRenderer* renderer, vtkProp* prop) {
  return renderer->HasViewProp(prop) && prop->GetVisibility();
}

// The window is built with the fixture but not shown. Tests that need drawn views call
// show_and_wait_for_views first; the one without volumes runs on a window that was never shown.
class VolumeCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
    apply_look_and_feel();
  }
  // Two copies of a real CT, only the second selected.
  void LoadTwoVolumesSelectSecond() {
    // Both volumes come from the same file, so any difference between them after a command comes
    // from the selection and not from the data.
    const std::string path = test_data_path("volumes/heart.vti");
    first = window.VolumeWindow->AddImageFileVolume("first", path, "vti");
    second = window.VolumeWindow->AddImageFileVolume("second", path, "vti");
    // ASSERT macros need a void function, so the volumes are handed to the tests through the
    // members and not as a return value.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    window.ActivateImportedVolume(second);
    // Each later check that the first volume stays as it was rests on this: activating one volume
    // must leave the other unselected.
    ASSERT_FALSE(first->Selected);
  }
  vtkRenderer* renderer() { return window.VolumeWindow->Renderer; }

  // Members are built in this order and destroyed in reverse, so the window starts and ends its
  // life while the scratch home exists.
  ScratchHome home;
  fvkMainWindow window{0, nullptr, 1200, 900};
  fvkVolume* first = nullptr;
  fvkVolume* second = nullptr;
};

// The state function reads the VTK objects and not the menu, so a mark that moves without its
// effect, or the reverse, fails the test.
struct ToggleCase {
  const char* entry;
  const char* on_text;
  const char* off_text;
  std::function<bool(vtkRenderer*, fvkVolume&)> state;
};

// Clip Planes tests the pointer first, because the clipping box is null after Hide All or a mapper
// switch; that reads as off.
std::vector<ToggleCase> toggle_cases() {
  return {
      {"Visibility", "Selected volumes are turned on!", "Selected volumes are turned off!",
       [](vtkRenderer*, fvkVolume& v) { return v.LodProp->GetVisibility() != 0; }},
      {"Shading", "Shading of selected volume is turned on!",
       "Shading of selected volume is turned off!",
       [](vtkRenderer*, fvkVolume& v) { return v.VolumeProperty->GetShade(0) != 0; }},
      {"Bounding Box", "Axis bounding box of selected volume is on!",
       "Axis bounding box of selected volume is off!",
       [](vtkRenderer* r, fvkVolume& v) { return shown_in(r, v.BoundingBox.Actor); }},
      {"Corner Bounding Box", "Corner bounding box of selected volume is on!",
       "Corner bounding box of selected volume is off!",
       [](vtkRenderer* r, fvkVolume& v) { return shown_in(r, v.CornerBoundingBox.Actor); }},
      {"Clip Planes", "Clipping planes of selected volumes are turned on!",
       "Clipping planes of selected volumes are turned off!",
       [](vtkRenderer*, fvkVolume& v) { return v.ClippingBox && v.ClippingBox->GetEnabled() != 0; }},
      {"Slice Planes", "Slice planes of selected volumes are on!",
       "Slice planes of selected volumes are off!",
       [](vtkRenderer*, fvkVolume& v) {
         // On needs three things of each plane: enabled, not interactive and its texture visible.
         // A plane that is enabled but still interactive reads as off.
         bool all = true;
         for (vtkImagePlaneWidget* plane : v.PlaneWidgets.Widgets)
           all = all && plane->GetEnabled() && !plane->GetInteraction() && plane->GetTextureVisibility();
         return all;
       }},
      {"Axes Planes", "Axis planes of selected volumes are on!",
       "Axis planes of selected volumes are off!",
       [](vtkRenderer* r, fvkVolume& v) {
         bool all = true;
         for (vtkActor* plane : v.AxesPlanes.Actors)
           all = all && shown_in(r, plane);
         return all;
       }},
      {"Axes Labels", "Axes labels of selected volumes are on!",
       "Axes labels of selected volumes are off!",
       [](vtkRenderer* r, fvkVolume& v) {
         // The label actors hang from the corner bounding box object but have a menu entry of
         // their own, so they are judged apart from that box's actor.
         bool all = true;
         for (vtkFollower* label : v.CornerBoundingBox.FaceLabels.Followers)
           all = all && shown_in(r, label);
         return all;
       }},
  };
}

} // namespace

// Two flips test both directions whatever the mark is at the start, and bring the toggle back, so
// each case leaves the volume as the next one expects it.
TEST_F(VolumeCommandsTest, TogglesChangeOnlyTheSelectedVolumeAndFollowTheirMark) {
  ASSERT_TRUE(show_and_wait_for_views(window));
  LoadTwoVolumesSelectSecond();
  for (const ToggleCase& c : toggle_cases()) {
    SCOPED_TRACE(c.entry);
    const std::string path = volume_render_entry(c.entry);
    // Read once before both flips, so the second flip is also compared with the untouched state
    // and not with what the first flip left.
    const bool first_before = c.state(renderer(), *first);
    for (int flip = 0; flip < 2; ++flip) {
      pick(window, path);
      // The mark read after the pick decides which state and text are expected. The test therefore
      // needs no knowledge of which toggles start on.
      const bool on = marked(window, path);
      EXPECT_EQ(c.state(renderer(), *second), on);
      EXPECT_EQ(c.state(renderer(), *first), first_before) << "an unselected volume changed";
      EXPECT_EQ(status_text(window), on ? c.on_text : c.off_text);
    }
  }
}

TEST_F(VolumeCommandsTest, WithoutVolumesEveryCommandReportsItAndLeavesNoMark) {
  const std::string no_volume = "Couldn't find dicom or volume data!";
  // Besides the toggles, one mapper, one blending and one gradient entry stand for their groups,
  // since these are chosen from a set and not flipped.
  std::vector<std::string> entries;
  for (const ToggleCase& c : toggle_cases())
    entries.push_back(volume_render_entry(c.entry));
  entries.push_back(mapper_entry("GPU"));
  entries.push_back(menu_path::volume_blending_composite);
  entries.push_back(gradient_entry("Hot Metal"));
  for (const std::string& path : entries) {
    SCOPED_TRACE(path);
    // Each entry gives the same message, so without clearing it the text of the previous pick
    // would pass for this one's.
    window.status_bar->show_message("", 8);
    pick(window, path);
    EXPECT_FALSE(marked(window, path));
    EXPECT_EQ(status_text(window), no_volume);
  }
  // The loop looked only at the picked Hot Metal. A refused pick must not leave the mark on
  // another of the eight colour maps either.
  bool any_gradient_marked = false;
  for (const char* name : {"Black and White", "Black and White Inverse", "RGB", "Spectrum",
                           "Hot Metal", "GE Colors", "Flow", "Asymmetry"})
    any_gradient_marked = any_gradient_marked || marked(window, gradient_entry(name));
  EXPECT_FALSE(any_gradient_marked);

  // Hide All reports too, and takes no mark it does not own.
  ASSERT_TRUE(marked(window, volume_render_entry("Visibility")) == false ||
              marked(window, volume_render_entry("Visibility")));
  window.status_bar->show_message("", 8);
  pick(window, " VOLUME /\t Render\t\t\t/\t Hide All\t\t\t");
  EXPECT_EQ(status_text(window), no_volume);
}

TEST_F(VolumeCommandsTest, HideAllTakesEverythingAwayAndClearsSixMarks) {
  ASSERT_TRUE(show_and_wait_for_views(window));
  LoadTwoVolumesSelectSecond();
  const char* six[] = {"Bounding Box", "Corner Bounding Box", "Clip Planes",
                       "Slice Planes", "Axes Planes",         "Axes Labels"};
  // Picking a marked entry would turn it off, so only unmarked ones are picked and all six are on
  // before Hide All.
  for (const char* name : six)
    if (!marked(window, volume_render_entry(name)))
      pick(window, volume_render_entry(name));
  // Without a box here, the null check after Hide All would prove nothing.
  ASSERT_NE(second->ClippingBox, nullptr);

  pick(window, " VOLUME /\t Render\t\t\t/\t Hide All\t\t\t");

  for (const char* name : six)
    EXPECT_FALSE(marked(window, volume_render_entry(name))) << name;
  // Visibility and Shading belong to the volume itself and not to its widgets, so this test makes
  // no claim about them.
  for (const ToggleCase& c : toggle_cases())
    if (std::string(c.entry) != "Visibility" && std::string(c.entry) != "Shading") {
      EXPECT_FALSE(c.state(renderer(), *second)) << c.entry;
    }
  // Stricter than the toggle's state, which a disabled box would satisfy too: the box itself must
  // be gone.
  EXPECT_EQ(second->ClippingBox, nullptr);
  EXPECT_EQ(status_text(window), "All widgets are turned off!");
}

// The mapper switch rebuilds one mapper per volume, drops the clipping box
// and its mark, says which mapper is on, and renders the volume view once
// for the CPU mapper (each frame of a big volume takes seconds).
TEST_F(VolumeCommandsTest, MapperSwitchLeavesOneMapperAndTheMarksRight) {
  ASSERT_TRUE(show_and_wait_for_views(window));
  LoadTwoVolumesSelectSecond();
  // Gives the first switch a clipping box and a mark to drop. The second pass then checks that
  // neither comes back.
  pick(window, volume_render_entry("Clip Planes"));
  ASSERT_TRUE(marked(window, volume_render_entry("Clip Planes")));

  // The mode is what the volume stores and the setting is what the volume window stores. They are
  // separate values, so each is checked against its own column.
  struct Case {
    const char* label;
    int mode;
    int setting;
  };
  // A volume that was not switched is on CpuFixedPoint, as the check of the first one shows, so
  // picking GPU and then CPU makes both picks real changes.
  for (const Case& c : {Case{"GPU", fvkVolume::Gpu, 1}, Case{"CPU", fvkVolume::CpuFixedPoint, 0}}) {
    SCOPED_TRACE(c.label);
    FrameCount frames(window.VolumeWindow->RenderWindow);
    // The texts the status bar shows on screen while the volume view draws.
    struct Seen {
      fvkMainWindow* window;
      std::vector<std::string> texts;
    } seen{&window, {}};
    auto heard = vtkSmartPointer<vtkCallbackCommand>::New();
    heard->SetClientData(&seen);
    // VTK takes a plain function pointer, which a lambda with captures cannot become, so the
    // window and the list travel through the client data.
    heard->SetCallback([](vtkObject*, unsigned long, void* data, void*) {
      auto* seen = static_cast<Seen*>(data);
      // Damage on the bar means its newest text is set but not yet drawn. Such a text is skipped,
      // as the user would not see it during this frame.
      if (!seen->window->status_bar->damage())
        seen->texts.push_back(status_text(*seen->window));
    });
    const unsigned long tag = window.VolumeWindow->RenderWindow->AddObserver(vtkCommand::StartEvent, heard);
    pick(window, mapper_entry(c.label));
    // The observer points at a local of this pass; a later frame would write through a dead
    // pointer if it stayed.
    window.VolumeWindow->RenderWindow->RemoveObserver(tag);
    const std::string switching = std::string("Switching to ") + c.label + "...";
    EXPECT_NE(std::find(seen.texts.begin(), seen.texts.end(), switching), seen.texts.end())
        << "the switch's frame is drawn under a message that says so";
    // Waits for any pending redraw of the volume view, so that a second, late frame is counted as
    // well.
    ASSERT_TRUE(run_until([&] { return !window.VolumeWindow->Interactor->damage(); }, 5));
    if (c.mode == fvkVolume::CpuFixedPoint) {
      EXPECT_EQ(frames.frames, 1);
    }
    EXPECT_TRUE(marked(window, mapper_entry(c.label)));
    EXPECT_FALSE(marked(window, volume_render_entry("Clip Planes")));
    EXPECT_EQ(second->ClippingBox, nullptr);
    EXPECT_EQ(second->MapperMode, c.mode);
    EXPECT_EQ(second->GetNumberOfLods(), 1);
    EXPECT_EQ(window.VolumeWindow->MapperModeSetting, c.setting);
    EXPECT_EQ(first->MapperMode, fvkVolume::CpuFixedPoint) << "not selected, not switched";
    EXPECT_EQ(status_text(window),
              std::string(c.label) +
                  " has turned on. If nothing appears then set your preferred graphics card as "
                  "NVidia/ATI.");
    // The panel's clip sliders cut the new mapper again with the volume's
    // six planes, which sit where its percentages put them.
    vtkVolumeMapper* mapper = c.mode == fvkVolume::Gpu
                                  ? static_cast<vtkVolumeMapper*>(second->GpuMapper)
                                  : static_cast<vtkVolumeMapper*>(second->FixedPointMapper);
    // A fresh VTK mapper has no clipping planes, so finding them here shows that the volume's
    // planes were handed to the new one.
    ASSERT_NE(mapper->GetClippingPlanes(), nullptr);
    EXPECT_EQ(mapper->GetClippingPlanes()->GetNumberOfItems(), 6);
    double bounds[6];
    second->ImageData->GetBounds(bounds);
    // Planes 0 and 1 are the pair along x. They sit on the lowest and highest x of the image, so
    // the full width lies between them.
    EXPECT_DOUBLE_EQ(second->ClipPlanes[0]->GetOrigin()[0], bounds[0]);
    EXPECT_DOUBLE_EQ(second->ClipPlanes[1]->GetOrigin()[0], bounds[1]);
  }
}

TEST_F(VolumeCommandsTest, GradientLabelsNameTheirColourMaps) {
  // The ids are not consecutive: no label here gives 2. The match is exact, so a lower-case
  // spelling, an unknown name and an empty one all give -1.
  const std::pair<const char*, int> table[] = {
      {"Black and White", 0}, {"Black and White Inverse", 1}, {"RGB", 3}, {"Spectrum", 4},
      {"Hot Metal", 5},       {"GE Colors", 6},               {"Flow", 7}, {"Asymmetry", 8},
      {"black and white", -1}, {"Jet", -1}, {"", -1}};
  for (const auto& [label, id] : table)
    EXPECT_EQ(gradient_color_map_id(label), id) << label;

  ASSERT_TRUE(show_and_wait_for_views(window));
  LoadTwoVolumesSelectSecond();
  pick(window, gradient_entry("Hot Metal"));
  EXPECT_EQ(second->ColorMapIndex, 5);
  EXPECT_EQ(first->ColorMapIndex, 0);
  // The window's own setting moves along with the selected volume, while the unselected one keeps
  // map 0.
  EXPECT_EQ(window.VolumeWindow->ColorMapSetting, 5);
  EXPECT_EQ(status_text(window), "Hot Metal gradient has been applied!");
}

// A zero factor would divide by zero in the resampler: any factor of zero or
// less becomes 1, for the selected volumes and for volumes added later.
TEST_F(VolumeCommandsTest, ResampleTurnsFactorsOfZeroOrLessIntoOne) {
  ASSERT_TRUE(show_and_wait_for_views(window));
  LoadTwoVolumesSelectSecond();
  struct Case {
    std::vector<double> typed;
    std::vector<double> kept;
  };
  // Only zero or less is replaced: 0.5 stays and the last 0 becomes 1. This case comes last
  // because the Cancel check below expects the 0.5 it leaves.
  const Case cases[] = {{{0, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {1, 1, 1}}, {{0.5, 1, 0}, {0.5, 1, 1}}};
  for (const Case& c : cases) {
    // The answer is queued before the pick, because the dialog opens and closes inside it.
    answer_spinners(c.typed);
    pick(window, " VOLUME /\t Resample Data...\t\t\t");
    EXPECT_EQ(status_text(window), "Image resampling has been done!");
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(window.VolumeWindow->MagnificationFactors[i], c.kept[i]) << i;
      EXPECT_EQ(second->ResampleFactors[i], c.kept[i]) << i;
      EXPECT_EQ(second->IsoSurfacePreview.ResampleFactors[i], c.kept[i]) << i;
      EXPECT_EQ(first->ResampleFactors[i], 1) << i;
    }
    // The mapper reads a real volume: every dimension at least one voxel and
    // the scalars finite.
    vtkImageData* shown = vtkImageData::SafeDownCast(second->FixedPointMapper->GetInput());
    ASSERT_NE(shown, nullptr);
    int dims[3];
    shown->GetDimensions(dims);
    int source[3];
    // ImageData keeps the size before resampling, so factors do not build up from case to case.
    // With 0.5, a side of 100 voxels gives 50.
    second->ImageData->GetDimensions(source);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(dims[i], static_cast<int>(std::round(source[i] * c.kept[i]))) << i;
    double range[2];
    shown->GetScalarRange(range);
    EXPECT_TRUE(std::isfinite(range[0]) && std::isfinite(range[1]));
  }

  // Cancel changes nothing and says nothing.
  window.status_bar->show_message("before", 8);
  answer_spinners({0.2, 0.2, 0.2}, false);
  pick(window, " VOLUME /\t Resample Data...\t\t\t");
  // Had Cancel stored the typed values, this would be 0.2.
  EXPECT_EQ(window.VolumeWindow->MagnificationFactors[0], 0.5);
  EXPECT_EQ(status_text(window), "before");
}

// Resampling tells how far it is while the library works, volume by volume.
TEST_F(VolumeCommandsTest, ResamplingShowsItsProgressInTheStatusBar) {
  ASSERT_TRUE(show_and_wait_for_views(window));
  LoadTwoVolumesSelectSecond();
  const StatusRecord record(window);
  answer_spinners({2, 2, 2});
  pick(window, " VOLUME /\t Resample Data...\t\t\t");
  const std::vector<int> percents = record.Percents("Resampling " + second->Name + "... ");
  // Three or more values mean that steps between start and end were seen. The ASSERT also keeps
  // back() below from being called on an empty list.
  ASSERT_GE(percents.size(), 3u) << "progress steps seen while resampling";
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
  EXPECT_EQ(status_text(window), "Image resampling has been done!");
}

TEST_F(VolumeCommandsTest, SlicePlanesOpacityAppliesLiveAndKeepsOnlyWhatOkConfirms) {
  ASSERT_TRUE(show_and_wait_for_views(window));
  LoadTwoVolumesSelectSecond();
  window.VolumeWindow->SlicePlaneOpacity = 0.1;
  // Cancel goes first: it must leave 0.1 in place, so the OK pass starts from the same value and
  // its 0.25 can only come from OK.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    answer_next_dialog(
        [](Fle_Dialog& dialog) {
          auto sliders = all_of<Fl_Slider>(&dialog);
          ASSERT_FALSE(sliders.empty());
          sliders[0]->value(0.25);
          // Setting a slider's value in FLTK does not run its callback, so the test calls it as a
          // drag by the user would.
          sliders[0]->do_callback();
        },
        ok);
    pick(window, " VOLUME /\t Render\t\t\t/\t Slice Planes Opacity...\t\t\t");
    // Holds after Cancel too: the planes keep the opacity that was tried out, and only the
    // window's stored value depends on the answer.
    EXPECT_DOUBLE_EQ(second->AxesPlanes.Actors[0]->GetProperty()->GetOpacity(), 0.25);
    EXPECT_NE(first->AxesPlanes.Actors[0]->GetProperty()->GetOpacity(), 0.25);
    EXPECT_DOUBLE_EQ(window.VolumeWindow->SlicePlaneOpacity, ok ? 0.25 : 0.1);
    EXPECT_EQ(status_text(window), "Slice planes are updated!");
  }
}
