// The right panel's opacity, iso and preview controls, the surface
// extraction and the slice sliders, driven through the real widgets of a
// shown main window on real volumes.
#include "ShownWindowTestKit.h"
#include "FrameCount.h"
#include "ViewContext.h"
#include "Fle_InputSlider.h"
#include "SliderShown.h"
#include "Fle_MessageBox.h"
#include "fvkLayoutPlan.h"
#include "fvkObjectTree.h"
#include "fvkPanelCommands.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"

#include <vtkCallbackCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkCommand.h>
#include <vtkContourValues.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkPlaneCollection.h>
#include <vtkImageData.h>
#include <vtkImagePlaneWidget.h>
#include <vtkLODProp3D.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPolyData.h>
#include <vtkVolumeProperty.h>

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Value_Slider.H>

#include <chrono>
#include <string>
#include <vector>

#include "Fle_Tree.h" // last: FLTK's tree header brings in Xlib's macros

using namespace TVX;
using namespace TVX::testing;

namespace {

const char* const heart = "volumes/heart.vti";

// A knob dragged by the user: the slider moves, then its callback runs.
void drag_to(Fle_InputSlider* slider, int value) {
  slider->slider->value(value);
  slider->slider->do_callback();
}

// A knob and field set without running the callback.
void place(Fle_InputSlider* slider, int value) {
  slider->slider->value(value);
  slider->input->value(std::to_string(value).c_str());
}


// The thresholds a volume renders with: its opacity function's middle nodes.
std::pair<double, double> threshold(const fvkVolume& volume) {
  double lower[4], upper[4];
  volume.OpacityFunction->GetNodeValue(1, lower);
  volume.OpacityFunction->GetNodeValue(2, upper);
  return {lower[0], upper[0]};
}

// The information box on screen, or null.
Fle_MessageBox* shown_message_box() {
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
    if (auto* box = dynamic_cast<Fle_MessageBox*>(w); box && box->shown())
      return box;
  return nullptr;
}

std::string message_box_text(Fle_MessageBox& box) {
  for (int i = 0; i < box.children(); ++i)
    if (auto* view = dynamic_cast<Fl_Help_View*>(box.child(i)))
      return view->value() ? view->value() : "";
  return "";
}

class PanelCommands : public ShownWindowTest {
protected:
  void switch_preview(bool on) {
    window.PreviewCheck->value(on);
    window.PreviewCheck->do_callback();
  }
  // In the file's values, as the slider shows them.
  double preview_iso(const fvkVolume& volume) {
    return volume.Units.ToOwn(volume.IsoSurfacePreview.Property->GetIsoSurfaceValues()->GetValue(0));
  }
};

} // namespace

TEST_F(PanelCommands, ThresholdSlidersKeepLowerBelowUpperKnobAndField) {
  OMBRELIS_REQUIRE_DATA(heart);
  fvkVolume* volume = add_volume("heart", heart, "vti");
  ASSERT_NE(volume, nullptr);
  struct Case {
    const char* name;
    int otf1, otf2;   // before the drag
    bool drag_first;  // OTF1 dragged, else OTF2
    int dragged_to;
    Shown first, second;
  };
  const Case cases[] = {
      {"OTF1 up to OTF2", 70, 100, true, 100, {99, "99"}, {100, "100"}},
      {"OTF1 past OTF2", 70, 100, true, 150, {99, "99"}, {100, "100"}},
      {"OTF1 down freely", 70, 100, true, 50, {50, "50"}, {100, "100"}},
      {"OTF2 down to OTF1", 70, 100, false, 70, {70, "70"}, {71, "71"}},
      {"OTF2 past OTF1", 70, 100, false, 30, {70, "70"}, {71, "71"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place(window.Otf1Slider, c.otf1);
    place(window.Otf2Slider, c.otf2);
    drag_to(c.drag_first ? window.Otf1Slider : window.Otf2Slider, c.dragged_to);
    EXPECT_EQ(shown(window.Otf1Slider), c.first);
    EXPECT_EQ(shown(window.Otf2Slider), c.second);
    // The knobs are the file's values (0 to 255); the volume stores them
    // stretched.
    const auto [lower, upper] = threshold(*volume);
    EXPECT_NEAR(volume->Units.ToOwn(lower), c.first.knob, 1e-9);
    EXPECT_NEAR(volume->Units.ToOwn(upper), c.second.knob, 1e-9);
  }
}

TEST_F(PanelCommands, IsoSliderMovesTheShownPreviewOnlyWhileTheSwitchIsOn) {
  OMBRELIS_REQUIRE_DATA(heart);
  fvkVolume* volume = add_volume("heart", heart, "vti");
  ASSERT_NE(volume, nullptr);
  window.IsoSlider->value(80);
  switch_preview(true);
  ASSERT_TRUE(volume->IsoSurfacePreview.Shown);
  EXPECT_EQ(status(), "Live surface preview has turned on!");
  EXPECT_NEAR(preview_iso(*volume), 80, 1e-9);
  // The clip sliders cut the preview as they cut the volume.
  ASSERT_NE(volume->IsoSurfacePreview.Mapper->GetClippingPlanes(), nullptr);
  EXPECT_EQ(volume->IsoSurfacePreview.Mapper->GetClippingPlanes()->GetNumberOfItems(), 6);

  drag_to(window.IsoSlider, 100);
  EXPECT_NEAR(preview_iso(*volume), 100, 1e-9);
  window.PreviewCheck->value(0); // the switch alone, its callback not run
  drag_to(window.IsoSlider, 120);
  EXPECT_NEAR(preview_iso(*volume), 100, 1e-9);

  switch_preview(false);
  EXPECT_FALSE(volume->IsoSurfacePreview.IsBuilt());
  EXPECT_EQ(status(), "Live surface preview has turned off!");
}

// Has the view drawn anew, then runs the event loop until it has drawn no
// frame for a while (0.3 s, stretched like every bound); false if it never
// rests within 20 s. FLTK holds back every draw of a window it has mapped
// until the X server has exposed it, which a loaded server can take longer
// than the quiet time to do: only a frame shows that nothing is held back.
bool run_until_drawing_rests(vtkFlRenderWindowInteractor& widget) {
  using Clock = std::chrono::steady_clock;
  const std::chrono::duration<double> quiet(0.3 * wait_scale());
  FrameCount drawn(widget.GetRenderWindow());
  widget.redraw();
  int seen = drawn.frames;
  Clock::time_point last_frame = Clock::now();
  return run_until(
      [&] {
        if (drawn.frames != seen) {
          seen = drawn.frames;
          last_frame = Clock::now();
        }
        return drawn.frames > 0 && widget.damage() == 0 && Clock::now() - last_frame >= quiet;
      },
      20);
}

// Ticked or unticked, the preview switch has the volume view drawn once,
// with the change, before the command returns. It runs in a process of its
// own.
class PanelPreviewDrawing : public PanelCommands {
protected:
  // What decides whether the volume view draws, for a failure's message.
  std::string view_state() {
    vtkFlRenderWindowInteractor& widget = *window.VolumeWindow->Interactor;
    auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(widget.GetRenderWindow());
    return "view shown " + std::to_string(widget.shown()) + " visible " +
           std::to_string(widget.visible_r()) + " size " + std::to_string(widget.w()) + "x" +
           std::to_string(widget.h()) + " damage " + std::to_string(widget.damage()) +
           " ready " + std::to_string(generic && generic->GetReadyForRendering()) +
           " layout " + std::to_string(window.LayoutId);
  }
};

TEST_F(PanelPreviewDrawing, ThePreviewSwitchDrawsTheVolumeViewOnceAtOnce) {
  OMBRELIS_REQUIRE_DATA(heart);
  ASSERT_NE(add_volume("heart", heart, "vti"), nullptr);
  vtkRenderWindow* view = window.VolumeWindow->RenderWindow;
  ASSERT_TRUE(run_until([&] { return window.VolumeWindow->Interactor->GetInitialized(); }, 5));
  window.IsoSlider->value(400);
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    // Whatever the import (or the last switch) left to draw is drawn first;
    // a view without its context yet is made to draw, which gives it one.
    ASSERT_TRUE(run_until([&] { return has_context_or_draws(*window.VolumeWindow->Interactor); }, 20));
    ASSERT_TRUE(run_until_drawing_rests(*window.VolumeWindow->Interactor)) << view_state();
    // Whether each frame drawn shows the preview.
    struct Seen {
      const fvkVolume* volume;
      std::vector<bool> preview_in_frame;
    } seen{window.VolumeWindow->Volumes.GetFirstSelected(), {}};
    FrameCount frames(view);
    vtkNew<vtkCallbackCommand> record;
    record->SetClientData(&seen);
    record->SetCallback([](vtkObject*, unsigned long, void* data, void*) {
      auto* s = static_cast<Seen*>(data);
      s->preview_in_frame.push_back(s->volume->IsoSurfacePreview.Shown);
    });
    const unsigned long tag = view->AddObserver(vtkCommand::StartEvent, record);
    switch_preview(on);
    EXPECT_EQ(frames.frames, 1) << "drawn before the command returned; " << view_state();
    run_for(0.3);
    view->RemoveObserver(tag);
    EXPECT_EQ(frames.frames, 1) << "and not again";
    EXPECT_EQ(seen.preview_in_frame, std::vector<bool>(1, on));
  }
}

TEST_F(PanelCommands, PreviewSwitchGoesBackOffWithoutThreeDimensionalData) {
  OMBRELIS_REQUIRE_DATA("volumes/foot.mha");
  struct Case {
    const char* name;
    bool load_flat_volume;
    const char* message;
  };
  const Case cases[] = {
      {"no volume", false, "Couldn't find dicom or volume data!"},
      {"one-slice volume", true, "Couldn't find three-dimensional data!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.load_flat_volume) {
      ASSERT_NE(add_volume("foot", "volumes/foot.mha", "mhd"), nullptr);
    }
    switch_preview(true);
    EXPECT_FALSE(window.PreviewCheck->value());
    Fle_MessageBox* box = shown_message_box();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(message_box_text(*box).find(c.message), std::string::npos);
    Fle_MessageBox::ok_callback(nullptr, box);
    run_until([] { return shown_message_box() == nullptr; }, 2);
  }
}

TEST_F(PanelCommands, ExtractionNamesSurfacesByTheCounterAndSwitchesTheLayout) {
  OMBRELIS_REQUIRE_DATA(heart);
  fvkVolume* volume = add_volume("heart", heart, "vti");
  ASSERT_NE(volume, nullptr);
  fvkSurfaceList& surfaces = window.PolyWindow->Surfaces;

  EXPECT_EQ(window.LayoutId, LayoutConventional);

  // The first run without the preview, the second with it: the same surface
  // at the threshold shown.
  const int counter = extracted_surface_count();
  vtkIdType first_cells = 0;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    switch_preview(run == 1);
    extract_surface_cb(nullptr, &window);
    ASSERT_EQ(surfaces.size(), std::size_t(run + 1));
    fvkSurface* surface = surfaces.back();
    EXPECT_EQ(surface->Name, std::to_string(counter + run) + "-surface.stl");
    EXPECT_EQ(surface->Path, "PQ:/" + std::to_string(run) + "-surface.stl");
    EXPECT_TRUE(surface->Selected);
    EXPECT_EQ(surfaces.GetSelected().size(), 1u);
    EXPECT_TRUE(window.PolyWindow->Renderer->HasViewProp(surface->LodActor));
    EXPECT_FALSE(window.PreviewCheck->value());
    EXPECT_FALSE(volume->IsoSurfacePreview.Shown);
    EXPECT_EQ(window.LayoutId, LayoutSurfaceVolumeSlices);
    vtkPolyData* mesh = surface->PolyData;
    EXPECT_GT(mesh->GetNumberOfCells(), 100);
    if (run == 0)
      first_cells = mesh->GetNumberOfCells();
    EXPECT_EQ(mesh->GetNumberOfCells(), first_cells);
    EXPECT_EQ(status(), "Surfaces have been extracted! (" + std::to_string(mesh->GetNumberOfCells()) +
                            " triangles and " + std::to_string(mesh->GetNumberOfPoints()) +
                            " vertices are added to the renderer.");
  }
}

// A volume that fails after another was extracted ends the run, and the
// surface already made is listed and selected like any other.
TEST_F(PanelCommands, AFailingLaterVolumeLeavesTheEarlierSurfaceSelected) {
  OMBRELIS_REQUIRE_DATA(heart);
  fvkVolume* first = add_volume("first", heart, "vti");
  fvkVolume* second = add_volume("second", heart, "vti");
  ASSERT_TRUE(first && second);
  window.VolumeWindow->Volumes.SetAllSelected(true);
  switch_preview(true);
  second->ClipPercent[0][0] = second->ClipPercent[0][1] = 50; // a box without volume

  extract_surface_cb(nullptr, &window);
  fvkSurfaceList& surfaces = window.PolyWindow->Surfaces;
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_TRUE(surfaces.back()->Selected);
  EXPECT_EQ(window.LayoutId, LayoutSurfaceVolumeSlices);
  EXPECT_FALSE(window.PreviewCheck->value());
  EXPECT_EQ(status(), "Something went wrong, couldn't extract! (second)");
  Fl_Tree_Item* listed = find_tree_category(*window.ObjectTree, "Surface");
  ASSERT_NE(listed, nullptr);
  ASSERT_EQ(listed->children(), 1);
  EXPECT_EQ(std::string(listed->child(0)->label()), surfaces.back()->Name);
  EXPECT_TRUE(listed->child(0)->is_selected());
}

TEST_F(PanelCommands, SliceSlidersStepTheirViewsAndStopAtTheLastSlice) {
  OMBRELIS_REQUIRE_DATA(heart);
  fvkVolume* volume = add_volume("heart", heart, "vti");
  ASSERT_NE(volume, nullptr);
  struct Case {
    int axis;
    int view_step; // of the view's slice for two slices up on the slider
  };
  for (const Case& c : {Case{0, 2}, Case{1, -2}, Case{2, 2}}) {
    SCOPED_TRACE(c.axis);
    Fl_Value_Slider* slider = window.GetSliceSlider(c.axis);
    fvkResliceImageViewer* viewer = window.SliceViews->GetView(c.axis)->Viewer;
    const int index = volume->SliceIndex[c.axis];
    const int view_slice = viewer->GetSlice();

    slider->value(index + 2);
    slider->do_callback();
    EXPECT_EQ(volume->SliceIndex[c.axis], index + 2);
    EXPECT_EQ(viewer->GetSlice(), view_slice + c.view_step);
    EXPECT_EQ(volume->PlaneWidgets.Widgets[c.axis]->GetSliceIndex(), index + 2);

    const int last = volume->Dimensions[c.axis] - 1;
    slider->value(1000);
    slider->do_callback();
    EXPECT_EQ(volume->SliceIndex[c.axis], last);
    EXPECT_EQ(slider->value(), last);
    EXPECT_EQ(volume->PlaneWidgets.Widgets[c.axis]->GetSliceIndex(), last);
  }
}
