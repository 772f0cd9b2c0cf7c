// The right-hand panel, the status readouts and the panel's sync with the
// current volume.
#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_InputSlider.h"
#include "SliderShown.h"
#include "Fle_StatusBar.h"
#include "Fle_ToolBar.h"
#include "FltkTestKit.h"
#include "NumberText.h"
#include "ScratchHome.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"
#include "fvkResliceCursorLineRepresentation.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImagePlaneWidget.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPiecewiseFunction.h>

#include <gtest/gtest.h>

#include <cmath>

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Value_Slider.H>

#include <cstdint>
#include <limits>
#include <string>

#include "Fle_Tree.h" // last: FLTK's tree header brings in Xlib's macros

using namespace TVX;
using namespace TVX::testing;

namespace {

// The scratch home is a member, so it exists before SetUp and outlasts the main window that a test
// body creates as a local. SetUp applies the look and feel before the body runs, so every window
// is built with it already in place.
class RightPanelTest : public ::testing::Test {
protected:
  void SetUp() override { apply_look_and_feel(); }
  ScratchHome home;
};

struct Range {
  double min, max;
};

// An input slider is a compound widget whose range lives in its inner slider, while the slice
// sliders are plain FLTK value sliders. The two overloads let the tests compare both kinds against
// one Range.
Range bounds(const Fle_InputSlider* s) { return {s->slider->minimum(), s->slider->maximum()}; }
Range bounds(const Fl_Value_Slider* s) { return {s->minimum(), s->maximum()}; }
// The comparison is exact, without a tolerance, because the bounds expected here are whole
// numbers. Together with the stream operator it lets EXPECT_EQ compare two ranges and print them
// when they differ.
bool operator==(const Range& a, const Range& b) { return a.min == b.min && a.max == b.max; }
std::ostream& operator<<(std::ostream& out, const Range& r) {
  return out << r.min << " to " << r.max;
}

} // namespace

TEST_F(RightPanelTest, StartsWithTheTreeAndEveryControlAtItsStartValue) {
  fvkMainWindow window(0, nullptr, 1200, 900);
  // FLTK adds each new widget to the current group. A constructor that left a group open would
  // make the next widget created anywhere a child of this window, so the current group must be
  // null again.
  EXPECT_EQ(Fl_Group::current(), nullptr);
  EXPECT_TRUE(window.right_bar->visible());
  EXPECT_EQ(window.right_bar->w(), 250);

  ASSERT_NE(window.ObjectTree, nullptr);
  EXPECT_TRUE(window.right_bar->contains(window.ObjectTree));
  EXPECT_FALSE(window.ObjectTree->showroot());
  EXPECT_EQ(window.ObjectTree->selectmode(), FL_TREE_SELECT_SINGLE);
  EXPECT_EQ(window.ObjectTree->when(), FL_WHEN_CHANGED);
  EXPECT_EQ(window.ObjectTree->user_data(), &window);

  struct Expected {
    Fle_InputSlider* slider;
    int value;
    int maximum;
  };
  // Before any volume is shown the thresholds span the whole scale. The clip sliders come in
  // pairs, with even entries starting at 0 and odd ones at 100, so at the start nothing is clipped
  // away.
  const Expected controls[] = {
      {window.Otf1Slider, 0, 65536},        {window.Otf2Slider, 65536, 65536},
      {window.IsoSlider, 0, 65536},         {window.TransparencySlider, 0, 100},
      {window.ClipSliders[0], 0, 100},      {window.ClipSliders[1], 100, 100},
      {window.ClipSliders[2], 0, 100},      {window.ClipSliders[3], 100, 100},
      {window.ClipSliders[4], 0, 100},      {window.ClipSliders[5], 100, 100},
  };
  for (const Expected& c : controls) {
    ASSERT_NE(c.slider, nullptr);
    EXPECT_TRUE(window.right_bar->contains(c.slider));
    // Both halves of the control are compared, the knob's value and the text in the number field,
    // so a start value that reaches only one of them fails.
    EXPECT_EQ(shown(c.slider), (Shown{c.value, std::to_string(c.value)}));
    EXPECT_EQ(bounds(c.slider), (Range{0, double(c.maximum)}));
    EXPECT_EQ(c.slider->user_data, &window) << "the panel's commands get the main window";
  }
  EXPECT_STREQ(window.ClipSliders[3]->slider->tooltip(), "Adjust the clip plane along +Y axis.");
  EXPECT_STREQ(window.IsoSlider->input->tooltip(),
               "Specify the desired Iso value to\nextract surface from the volume.");

  ASSERT_NE(window.PreviewCheck, nullptr);
  EXPECT_FALSE(window.PreviewCheck->value());
  ASSERT_NE(window.ExtractButton, nullptr);
  EXPECT_EQ(window.ExtractButton->parent(), window.PreviewCheck->parent());
  EXPECT_STREQ(window.ExtractButton->label(), "Extract Surface");
  EXPECT_EQ(window.ExtractButton->user_data(), &window);
  // The switch is named, and its row holds both labels whole at the font.
  EXPECT_STREQ(window.PreviewCheck->label(), "Preview");
  int w = 0, h = 0;
  window.PreviewCheck->measure_label(w, h);
  EXPECT_GE(window.PreviewCheck->w(), 22 + w);
  window.ExtractButton->measure_label(w, h);
  EXPECT_GE(window.ExtractButton->w(), w + 8);
  Fl_Group* row = window.PreviewCheck->parent();
  // The sum runs over all children of the row, so a widget added there later also counts against
  // the row's width.
  int used = 0;
  for (int i = 0; i < row->children(); ++i)
    used += row->child(i)->w();
  EXPECT_LE(used, row->w());
}

TEST_F(RightPanelTest, ReadoutsShowTheirTextsUntilTheNextOneAndOutliveMessages) {
  fvkMainWindow window(0, nullptr, 1200, 900);
  window.ShowCoordinates(1, 2.5, -3);
  EXPECT_EQ(window.CoordinateBox->text, "XYZ : 1.000, 2.500, -3.000");
  // Rounding to three decimals keeps the sign of a small negative: -0.0004 reads -0.000, while
  // 1234.56789 rounds up to 1234.568.
  window.ShowCoordinates(-0.0004, 0, 1234.56789);
  EXPECT_EQ(window.CoordinateBox->text, "XYZ : -0.000, 0.000, 1234.568");
  window.ShowWindowLevel(400, 40);
  EXPECT_EQ(window.WindowLevelBox->text, "Window, Level : 400.0, 40.0 ");
  // One decimal is kept, so 65535.04 drops to 65535.0 and -1023.96 rounds to -1024.0. The trailing
  // space belongs to the expected text.
  window.ShowWindowLevel(65535.04, -1023.96);
  EXPECT_EQ(window.WindowLevelBox->text, "Window, Level : 65535.0, -1024.0 ");

  // The message has to expire on its own. Only once its box is empty are the readouts compared,
  // which shows that neither posting nor clearing a message touches their boxes.
  window.status_bar->show_message("Importing!", 1);
  ASSERT_TRUE(run_until([&] { return window.status_bar->message_box->text.empty(); }, 10));
  EXPECT_EQ(window.CoordinateBox->text, "XYZ : -0.000, 0.000, 1234.568");
  EXPECT_EQ(window.WindowLevelBox->text, "Window, Level : 65535.0, -1024.0 ");
}

TEST(NumberText, FixedDecimalsAndIndices) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // The awkward rows pin the rounding rules. 2.675 gives 2.67 because the nearest double lies just
  // below it, negative zero keeps its sign, a negative number of decimals counts as none (7.25
  // with -2 gives 7), and infinity becomes a word instead of digits.
  const Case cases[] = {
      {2.5, 3, "2.500"},      {-0.04, 1, "-0.0"},    {-0.0004, 3, "-0.000"},
      {-0.0, 2, "-0.00"},     {0.0, 0, "0"},         {1.23456, 2, "1.23"},
      {1.5, 0, "2"},          {2.675, 2, "2.67"},    {-1234.5678, 1, "-1234.6"},
      {1e15, 1, "1000000000000000.0"},               {7.25, -2, "7"},
      {std::numeric_limits<double>::infinity(), 2, "inf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(to_string_fixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;

  EXPECT_EQ(index_to_string(0), "0");
  EXPECT_EQ(index_to_string(12), "12");
  // This is 2^64 - 1, which no signed 64-bit integer can hold, so an index converted through a
  // signed type would fail here.
  EXPECT_EQ(index_to_string(UINT64_MAX), "18446744073709551615");
}

TEST_F(RightPanelTest, SliceSlidersTakeTheMiddleSlicesAndTheVolumesBounds) {
  fvkMainWindow window(0, nullptr, 1200, 900);
  fvkVolume volume("ct", "");
  {
    // The image's own reference ends with this block, so everything checked below comes from what
    // the volume kept. The voxels are never filled in, since only the dimensions matter to the
    // sliders.
    vtkNew<vtkImageData> image;
    image->SetDimensions(512, 512, 120);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    volume.KeepImageCopy(image, VTK_UNSIGNED_CHAR);
  }
  // The middle slice is half the count and the last index is one less than the count: 120 slices
  // give index 60 and a slider from 0 to 119.
  window.UpdateSliceSliders(&volume);
  EXPECT_EQ(volume.Dimensions[0], 512);
  EXPECT_EQ(volume.Dimensions[2], 120);
  EXPECT_EQ(volume.SliceIndex[0], 256);
  EXPECT_EQ(volume.SliceIndex[1], 256);
  EXPECT_EQ(volume.SliceIndex[2], 60);
  EXPECT_EQ(window.SagittalSlider->value(), 256);
  EXPECT_EQ(window.CoronalSlider->value(), 256);
  EXPECT_EQ(window.AxialSlider->value(), 60);
  EXPECT_EQ(bounds(window.SagittalSlider), (Range{0, 511}));
  EXPECT_EQ(bounds(window.CoronalSlider), (Range{0, 511}));
  EXPECT_EQ(bounds(window.AxialSlider), (Range{0, 119}));
}

namespace {

// The panel's opacity commands keep the lower threshold below the upper
// one by moving the slider just set; these stand in for them here.
void keep_lower_below_upper(int, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  // With the upper slider at 125, a lower value of 125 is pulled back to 124, while 124 stays. If
  // this ran against an upper value left from the previous volume, a new lower value of 200 would
  // also be cut to 124, which is the kind of leftover the import test looks for.
  if (window->Otf2Slider->value() - 1 < window->Otf1Slider->value())
    window->Otf1Slider->value(window->Otf2Slider->value() - 1);
}

void keep_upper_above_lower(int, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  // The mirror case moves the upper slider: with the lower at 125, an upper value of 125 is pushed
  // to 126.
  if (window->Otf2Slider->value() < window->Otf1Slider->value() + 1)
    window->Otf2Slider->value(window->Otf1Slider->value() + 1);
}

// The opacity threshold a volume renders with: its second and third nodes.
Range panel_threshold(const fvkVolume& volume) {
  // VTK fills four numbers for each node, the first being its position on the scalar axis. Node
  // indices start at 0, so 1 and 2 are the second and third nodes, and the function needs at least
  // three.
  double lower[4], upper[4];
  volume.OpacityFunction->GetNodeValue(1, lower);
  volume.OpacityFunction->GetNodeValue(2, upper);
  return {lower[0], upper[0]};
}

} // namespace

TEST_F(RightPanelTest, EachImportSetsThePanelFromItsOwnRangeWhateverCameBefore) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  fvkMainWindow window(0, nullptr, 1200, 900);
  window.show();
  ASSERT_TRUE(run_until([&] { return window.visible() != 0; }, 5));
  // Both callbacks are in place before the first import, so each panel update below runs with them
  // attached.
  window.Otf1Slider->callback = keep_lower_below_upper;
  window.Otf2Slider->callback = keep_upper_above_lower;
  fvkVolumeWindow& view = *window.GetVolumeWindow();

  struct Import {
    const char* name;
    fvkVolume* (*add)(fvkVolumeWindow&);
    int otf1, otf2, iso, maximum;
  };
  // The lower threshold and the iso value are a third of the maximum and the upper threshold is
  // half of it, with fractions dropped: 65534 / 3 is 21844.67 and gives 21844, and 250 / 3 gives
  // 83. The narrow range comes back after the wide one, so values left over from either direction
  // would show.
  const Import imports[] = {
      {"8-bit brain (0 to 250)",
       [](fvkVolumeWindow& v) {
         return v.AddImageFileVolume("brain", test_data_path("volumes/BrainProtonDensity3Slices.mha"),
                                     "mhd");
       },
       83, 125, 83, 250},
      {"DICOM CT rescaled to 0 to 65534",
       [](fvkVolumeWindow& v) {
         return v.AddDicomVolume("ct", test_data_path("dicom/philips_ct_ax8"));
       },
       21844, 32767, 21844, 65534},
      {"8-bit brain again",
       [](fvkVolumeWindow& v) {
         return v.AddImageFileVolume("brain 2",
                                     test_data_path("volumes/BrainProtonDensity3Slices.mha"), "mhd");
       },
       83, 125, 83, 250},
  };
  for (const Import& import : imports) {
    SCOPED_TRACE(import.name);
    fvkVolume* volume = import.add(view);
    ASSERT_NE(volume, nullptr);
    ASSERT_EQ(volume->ScalarRange[0], 0);
    ASSERT_EQ(volume->ScalarRange[1], import.maximum);
    // The plane widgets are compared right after this call, before the views and the panel are
    // updated, so they must already agree with the volume's slice indices by then.
    window.UpdateSliceSliders(volume);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_EQ(volume->PlaneWidgets.Widgets[axis]->GetSliceIndex(), volume->SliceIndex[axis]);
    window.UpdateSliceViewsAndPanel(volume);
    window.UpdateOpacitySliders(volume);

    // The table holds stored values; the panel shows them in the image's
    // own units (HU for the CT, the file's values for the 8-bit brain).
    const ValueUnits& units = volume->Units;
    // The sliders show whole numbers, so a stored value is converted to the image's units first
    // and rounded afterwards.
    const auto own = [&](double stored) { return static_cast<int>(std::lround(units.ToOwn(stored))); };
    EXPECT_EQ(shown(window.Otf1Slider), (Shown{own(import.otf1), std::to_string(own(import.otf1))}));
    EXPECT_EQ(shown(window.Otf2Slider), (Shown{own(import.otf2), std::to_string(own(import.otf2))}));
    EXPECT_EQ(shown(window.IsoSlider), (Shown{own(import.iso), std::to_string(own(import.iso))}));
    // The ends are widened with floor and ceil instead of rounded, so the whole scalar range stays
    // reachable. A lower end of -1023.4 would become -1024, where rounding would give -1023 and
    // cut off the lowest values.
    for (const Fle_InputSlider* s : {window.Otf1Slider, window.Otf2Slider, window.IsoSlider})
      EXPECT_EQ(bounds(s), (Range{std::floor(units.ToOwn(0)), std::ceil(units.ToOwn(import.maximum))}));
    // The opacity nodes must sit at the rounded value the slider shows, not at the unrounded one
    // behind it, so that what is drawn agrees with the number on the panel.
    const Range drawn = panel_threshold(*volume);
    EXPECT_NEAR(units.ToOwn(drawn.min), own(import.otf1), 1e-6);
    EXPECT_NEAR(units.ToOwn(drawn.max), own(import.otf2), 1e-6);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(shown(window.ClipSliders[i]).knob, i % 2 ? 100 : 0);
  }
}

namespace {

bool slice_views_ready(const fvkMainWindow& window) {
  for (int i = 0; i < 3; ++i) {
    const fvkSliceWindow* view = window.SliceViews->GetView(i);
    // A render window of another type makes the cast return null, which counts as not ready, so a
    // caller polling this keeps waiting instead of dereferencing null.
    auto* render_window = vtkGenericOpenGLRenderWindow::SafeDownCast(view->Viewer->GetRenderWindow());
    if (!render_window || !render_window->GetReadyForRendering())
      return false;
  }
  return true;
}

} // namespace

// The slice views post to the status bar's boxes while the cursor is dragged
// (it shows in oblique reslicing) and while window and level change.
TEST_F(RightPanelTest, SliceViewsPostCoordinatesAndWindowLevelToTheStatusBar) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  fvkMainWindow window(0, nullptr, 1400, 900);
  window.LoadSettings();
  window.show();
  fvkVolume* ct =
      window.GetVolumeWindow()->AddDicomVolume("ct", test_data_path("dicom/philips_ct_ax8"));
  ASSERT_NE(ct, nullptr);
  // The mode is set on the member directly, ahead of the three updates, so that they already run
  // with oblique reslicing chosen.
  window.SliceViews->Oblique = 1;
  window.UpdateSliceSliders(ct);
  window.UpdateSliceViewsAndPanel(ct);
  window.UpdateOpacitySliders(ct);
  // The views get a short time to be drawn by the event loop. If that is not enough, each one is
  // flushed directly, and the longer wait after it decides whether the test can go on.
  if (!run_until([&] { return slice_views_ready(window); }, 2))
    for (int i = 0; i < 3; ++i)
      window.SliceViews->GetView(i)->Interactor->flush();
  ASSERT_TRUE(run_until([&] { return slice_views_ready(window); }, 10));
  window.SliceViews->Render();
  Fl::flush();

  Fl_Widget& axial = *window.SliceViews->Axial->Interactor;
  const int cx = axial.w() / 2, cy = axial.h() / 2;
  // This drag starts in the middle of the view, where it takes hold of the cursor. The later ones
  // start near the corner, away from it, and change window and level instead.
  send_drag(axial, cx, cy, cx + 40, cy + 30);
  // The views post each plane's centre in turn, the axial one last.
  double centre[3];
  // The centre is read after the drag and formatted with the same three decimals, so the box must
  // hold the position where the drag ended, not one from an earlier step.
  window.SliceViews->Axial->Viewer->GetCursorRepresentation()->GetPlaneSource()->GetCenter(centre);
  EXPECT_EQ(window.CoordinateBox->text, "XYZ : " + to_string_fixed(centre[0], 3) + ", " +
                                            to_string_fixed(centre[1], 3) + ", " +
                                            to_string_fixed(centre[2], 3));

  send_drag(axial, 30, 40, 90, 10);
  const std::string window_level = window.WindowLevelBox->text;
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(window_level.rfind("Window, Level : ", 0), 0u) << window_level;
  // The second drag goes by (30, 20) where the first went by (60, -30), so the readout must change
  // if it follows each drag.
  send_drag(axial, 30, 40, 60, 60);
  EXPECT_NE(window.WindowLevelBox->text, window_level);
  EXPECT_EQ(window.CoordinateBox->text.rfind("XYZ : ", 0), 0u) << "window and level leave it";
}
