// The SURFACE menu and the panel's transparency slider on real meshes.
#include "CommandTestKit.h"
#include "Fle_InputSlider.h"
#include "ScratchHome.h"
#include "SurfaceDecimation.h"
#include "fvkEditCommands.h"
#include "fvkLayoutPlan.h"
#include "fvkLookAndFeel.h"
#include "fvkPolyWindow.h"
#include "fvkSurface.h"
#include "fvkSurfaceCommands.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkLODActor.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Preferences.H>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

// The tabs and spaces are part of the path itself, so picking an entry and asking for its mark
// must spell it the same way. Building both strings here keeps them equal.
std::string render_entry(const char* name) {
  return std::string(" SURFACE /\t Render\t\t\t/    ") + name + "\t\t\t";
}
std::string interpolation_entry(const char* name) {
  return std::string(" SURFACE /\t Interpolation\t\t\t/    ") + name + "\t\t\t";
}
const std::string decimate = " SURFACE /\t Decimate...\t\t\t";

// Each test gets a fresh main window with no surfaces in it. Tests add meshes directly to the
// surface view, then drive the commands by menu path and read the result from the surface, the
// menu mark and the status bar.
class SurfaceCommandsTest : public ::testing::Test {
protected:
  // Runs after the fixture's members are built, so the window already exists when the look is
  // applied.
  void SetUp() override { apply_look_and_feel(); }

  // A surface in the surface view, as an import leaves it.
  fvkSurface* AddSurface(const std::string& name, vtkPolyData* mesh) {
    fvkSurface* surface = window.PolyWindow->Surfaces.Add(name, "");
    // The copy fills the surface's own PolyData object instead of replacing it, so whatever
    // already reads from that object keeps its input, and the caller's mesh may go away.
    surface->PolyData->DeepCopy(mesh);
    window.PolyWindow->Renderer->AddActor(surface->LodActor);
    return surface;
  }
  // Unlike AddSurface, the mesh comes from a file through Load. The check is an EXPECT because
  // gtest's ASSERT macros return without a value and so cannot stand in a function that returns a
  // pointer.
  fvkSurface* AddMeshFile(const std::string& name, const std::string& relative) {
    fvkSurface* surface = window.PolyWindow->Surfaces.Add(name, test_data_path(relative));
    EXPECT_TRUE(surface->Load());
    window.PolyWindow->Renderer->AddActor(surface->LodActor);
    return surface;
  }

  // Declared before the window so that it is built first and destroyed last; the window lives
  // entirely within it.
  ScratchHome home;
  fvkMainWindow window{0, nullptr, 1200, 900};
};

using SurfacePoint = std::array<double, 3>;

// With resolution n in both directions VTK makes 2n(n-2) triangles: 6960 for 60, 1680 for 30 and
// 318400 for 400. Tests choose the resolution for the amount of work they want.
vtkSmartPointer<vtkPolyData> sphere(int resolution) {
  vtkNew<vtkSphereSource> source;
  source->SetThetaResolution(resolution);
  source->SetPhiResolution(resolution);
  source->Update();
  // The output belongs to the source, which dies on return; the smart pointer holds a reference
  // that keeps the mesh alive for the caller.
  vtkSmartPointer<vtkPolyData> mesh = source->GetOutput();
  return mesh;
}

// A unit square cut along the diagonal from point 0 to point 2. All four points lie on the
// outline, which leaves a decimation nothing inside to remove.
vtkSmartPointer<vtkPolyData> two_triangles() {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
    points->InsertNextPoint(p.data());
  vtkNew<vtkCellArray> triangles;
  const vtkIdType a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
  triangles->InsertNextCell(3, a);
  triangles->InsertNextCell(3, b);
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  return mesh;
}

} // namespace

// Both selected meshes lose about 70 % of their triangles; the report sums
// what is left, the tiny mesh is kept as it was and counted, and the dialog
// remembers its values.
TEST_F(SurfaceCommandsTest, DecimateThinsEverySelectedMeshAndReportsTheTotals) {
  OMBRELIS_REQUIRE_DATA("meshes/sphereWithHole.stl");
  fvkSurface* scanned = AddMeshFile("scanned", "meshes/sphereWithHole.stl");
  fvkSurface* made = AddSurface("made", sphere(60));
  fvkSurface* tiny = AddSurface("tiny", two_triangles());
  fvkSurface* unselected = AddSurface("unselected", sphere(30));
  // The other surfaces are never marked as selected by the test: a newly added surface starts out
  // selected, so only the exception has to be set.
  unselected->Selected = false;
  // Counted now because the command changes the meshes in place and the old figures are gone
  // afterwards.
  const vtkIdType scanned_before = scanned->PolyData->GetNumberOfCells();
  const vtkIdType made_before = made->PolyData->GetNumberOfCells();
  const vtkIdType unselected_before = unselected->PolyData->GetNumberOfCells();
  ASSERT_GT(scanned_before, 100);

  std::vector<double> offered;
  // The answer must be queued before the menu is picked, since the dialog opens inside that call.
  // The lambda works on the open dialog, and the final argument confirms it (true) or cancels it
  // (false).
  answer_next_dialog(
      [&](Fle_Dialog& dialog) {
        for (Fl_Spinner* spinner : all_of<Fl_Spinner>(&dialog))
          offered.push_back(spinner->value());
        // The second spinner is the percentage to remove. The first is moved from the offered 45
        // to 60, so that the later opening can tell remembered values from the initial ones.
        all_of<Fl_Spinner>(&dialog)[1]->value(70);
        all_of<Fl_Spinner>(&dialog)[0]->value(60);
      },
      true);
  pick(window, decimate);
  EXPECT_EQ(offered, (std::vector<double>{45, 70})) << "the values offered the first time";

  for (auto [surface, before] : {std::pair{scanned, scanned_before}, {made, made_before}}) {
    SCOPED_TRACE(surface->Name);
    // The share of triangles left. For the made sphere, 6960 triangles less 70 % is 2088, and the
    // tolerance accepts roughly 1740 to 2436, as a decimation need not hit its target exactly.
    const double kept = double(surface->PolyData->GetNumberOfCells()) / before;
    EXPECT_NEAR(kept, 0.30, 0.05);
    // The thinned mesh must end up in the same PolyData object the normals filter reads. If a new
    // object took its place, the filter would go on feeding the old mesh to the view.
    EXPECT_EQ(surface->Normals->GetInput(), surface->PolyData.Get());
  }
  EXPECT_EQ(tiny->PolyData->GetNumberOfCells(), 2);
  EXPECT_EQ(tiny->PolyData->GetNumberOfPoints(), 4);
  EXPECT_EQ(unselected->PolyData->GetNumberOfCells(), unselected_before);

  // The expected totals include the tiny mesh with its 2 triangles and 4 points, although it was
  // not thinned, and leave out the unselected sphere.
  vtkIdType triangles = 0, vertices = 0;
  for (fvkSurface* surface : {scanned, made, tiny}) {
    triangles += surface->PolyData->GetNumberOfCells();
    vertices += surface->PolyData->GetNumberOfPoints();
  }
  EXPECT_EQ(status_text(window), "Decimated surface has " + std::to_string(triangles) +
                                     " triangles and " + std::to_string(vertices) +
                                     " vertices.");

  // The lambda appends, so without clearing, the values from the first opening would still be in
  // front of the new ones.
  offered.clear();
  answer_next_dialog(
      [&](Fle_Dialog& dialog) {
        for (Fl_Spinner* spinner : all_of<Fl_Spinner>(&dialog))
          offered.push_back(spinner->value());
      },
      false);
  pick(window, decimate);
  EXPECT_EQ(offered, (std::vector<double>{60, 70})) << "the values confirmed last time";
  EXPECT_EQ(status_text(window), "Decimation was not performed!");
}

// A long decimation tells how far it is, in the status bar, while it runs:
// the event loop runs at each step, so the bar is drawn as the figure moves.
TEST_F(SurfaceCommandsTest, DecimationShowsItsProgressInTheStatusBarWhileItRuns) {
  // At 318400 triangles the decimation has enough work to report several steps.
  AddSurface("big", sphere(400));
  // The check handler is a plain function pointer, so its lambda cannot capture; a static is
  // reachable without that. It outlives the test body, hence the clearing before use.
  static std::vector<std::string> seen;
  seen.clear();
  // Stores the status text only when it differs from the last one stored, so the list holds the
  // sequence of changes and not one entry per pass of the event loop.
  const Fl_Timeout_Handler record = [](void* data) {
    const std::string text = status_text(*static_cast<fvkMainWindow*>(data));
    if (seen.empty() || seen.back() != text)
      seen.push_back(text);
  };
  // FLTK calls a check on each pass of its event loop, so texts are collected only if the loop
  // really runs during the decimation.
  Fl::add_check(record, &window);
  answer_spinners({45, 90});
  pick(window, decimate);
  // The handler holds a pointer to this test's window and would be called with a dangling one in
  // later tests if it stayed registered.
  Fl::remove_check(record, &window);

  std::vector<int> percents;
  const std::string prefix = "Decimating big... ";
  // Keeps the progress texts and takes their number: from "Decimating big... 37%" the substring is
  // "37%", and stoi stops at the percent sign and gives 37. A text that matches the prefix cannot
  // be empty, so back() is valid.
  for (const std::string& text : seen)
    if (text.rfind(prefix, 0) == 0 && text.back() == '%')
      percents.push_back(std::stoi(text.substr(prefix.size())));
  // Fatal on purpose: front() and back() below need a list that is not empty.
  ASSERT_GE(percents.size(), 5u) << "progress steps seen while decimating";
  // Equal neighbours are allowed; only a figure that goes back fails.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  EXPECT_EQ(status_text(window).rfind("Decimated surface has ", 0), 0u);
}

// Follows one representation value through three picks: wireframe, then points, which replaces it
// and takes its mark, then points again, which returns to a plain surface.
TEST_F(SurfaceCommandsTest, WireframeAndPointsExcludeEachOther) {
  fvkSurface* surface = AddSurface("sphere", sphere(20));
  pick(window, render_entry("Wireframe"));
  EXPECT_EQ(surface->Property->GetRepresentation(), VTK_WIREFRAME);
  EXPECT_EQ(status_text(window), "Wireframe rendering has turned on!");

  pick(window, render_entry("Points"));
  EXPECT_EQ(surface->Property->GetRepresentation(), VTK_POINTS);
  EXPECT_TRUE(marked(window, render_entry("Points")));
  EXPECT_FALSE(marked(window, render_entry("Wireframe")));

  pick(window, render_entry("Points"));
  EXPECT_EQ(surface->Property->GetRepresentation(), VTK_SURFACE);
  EXPECT_EQ(status_text(window), "Point rendering has turned off!");
}

// Opacity is the complement of the slider value, 1 - value / 100, so 25 gives 0.75 and 100 makes
// the surface vanish. The unselected one must stay at 1.0 throughout.
TEST_F(SurfaceCommandsTest, TransparencySliderSetsTheSelectedSurfacesOpacity) {
  fvkSurface* selected = AddSurface("selected", sphere(10));
  fvkSurface* other = AddSurface("other", sphere(12));
  other->Selected = false;
  const std::pair<int, double> table[] = {{0, 1.0}, {25, 0.75}, {100, 0.0}};
  for (auto [value, opacity] : table) {
    // Setting the value from code must be enough to reach the surfaces; no callback is called by
    // hand.
    window.TransparencySlider->value(value);
    EXPECT_DOUBLE_EQ(selected->Property->GetOpacity(), opacity) << value;
    EXPECT_DOUBLE_EQ(other->Property->GetOpacity(), 1.0) << value;
  }
}

TEST_F(SurfaceCommandsTest, ShownInTheVolumeViewOnlySelectedOnesAndEveryOneLeaves) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkSurface* first = AddSurface("first", sphere(10));
  fvkSurface* second = AddSurface("second", sphere(12));
  fvkSurface* unselected = AddSurface("unselected", sphere(14));
  unselected->Selected = false;
  vtkRenderer* volume_renderer = window.VolumeWindow->Renderer;
  const std::string show = render_entry("Show In Volume View");

  // No volume yet: nothing to show them with.
  pick(window, show);
  // A refused command must not leave its toggle marked, or the next pick would be taken as
  // switching off.
  EXPECT_FALSE(marked(window, show));
  EXPECT_EQ(status_text(window), "Couldn't find dicom or volume data!");

  window.ActivateImportedVolume(window.VolumeWindow->AddImageFileVolume(
      "heart", test_data_path("volumes/heart.vti"), "vti"));
  // The first pick hides both selected surfaces. With first deselected, the second pick brings
  // back only second. So first is hidden and second visible when both are shown in the volume
  // view, which tests both cases of the visibility copy.
  pick(window, render_entry("Visibility")); // hidden before it is shown there
  first->Selected = false;
  pick(window, render_entry("Visibility"));
  first->Selected = true;
  pick(window, show);
  for (fvkSurface* surface : {first, second}) {
    SCOPED_TRACE(surface->Name);
    // A view of its own: another actor and mapper, the same mesh and look.
    vtkLODActor* actor = surface->VolumeViewActor;
    // Fatal, because the lines below dereference the actor.
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(volume_renderer->HasViewProp(actor));
    EXPECT_FALSE(volume_renderer->HasViewProp(surface->LodActor));
    EXPECT_TRUE(window.PolyWindow->Renderer->HasViewProp(surface->LodActor));
    // The two actors need separate mappers because each view draws with its own OpenGL context,
    // and a mapper keeps resources of the context it draws in.
    EXPECT_NE(actor->GetMapper(), static_cast<vtkMapper*>(surface->Mapper));
    // Both mappers are fed from the same normals output, so a changed mesh reaches both views
    // without copying.
    EXPECT_EQ(actor->GetMapper()->GetInputConnection(0, 0), surface->Normals->GetOutputPort());
    EXPECT_EQ(actor->GetProperty(), surface->Property.Get());
    EXPECT_EQ(actor->GetVisibility(), surface->LodActor->GetVisibility());
  }
  EXPECT_FALSE(first->VolumeViewActor->GetVisibility()) << "hidden surfaces stay hidden";
  EXPECT_EQ(unselected->VolumeViewActor, nullptr);
  EXPECT_EQ(status_text(window), "Surfaces are added to Volume renderer.");

  // From here on first stays unselected. The toggles below must therefore act on both actors of
  // second alone, and the later removal is tried with one surface that is not selected.
  first->Selected = false;
  pick(window, render_entry("Visibility"));
  EXPECT_FALSE(second->VolumeViewActor->GetVisibility() || second->LodActor->GetVisibility())
      << "hidden in both views";
  pick(window, render_entry("Visibility"));
  EXPECT_TRUE(second->VolumeViewActor->GetVisibility() && second->LodActor->GetVisibility())
      << "shown in both views";

  // Picking the marked entry removes the surfaces. Selection decides which surfaces enter the
  // volume view, but not which ones leave it.
  pick(window, show);
  for (fvkSurface* surface : {first, second}) {
    EXPECT_FALSE(surface->IsShownInVolumeView()) << surface->Name << ": unselected, yet it leaves";
    EXPECT_EQ(surface->VolumeViewActor, nullptr) << surface->Name;
  }
  EXPECT_EQ(status_text(window), "Surfaces are removed from Volume renderer.");
}

TEST_F(SurfaceCommandsTest, WithoutSurfacesEveryCommandReportsItAndLeavesNoMark) {
  for (const std::string& path :
       {render_entry("Show In Volume View"), render_entry("Visibility"), render_entry("Wireframe"),
        render_entry("Points"), render_entry("Bounding Box"), render_entry("Corner Bounding Box"),
        interpolation_entry("Flat"), interpolation_entry("Phong"), decimate}) {
    SCOPED_TRACE(path);
    // All the commands give the same message, so an old one left in the bar would make the next
    // entry pass without reporting anything.
    window.status_bar->show_message("", 8);
    pick(window, path);
    EXPECT_FALSE(marked(window, path));
    EXPECT_EQ(status_text(window), "Could not find any mesh surface!");
  }
  // Asked again after Phong was picked, in case a failing interpolation command moves the mark to
  // its neighbour.
  EXPECT_FALSE(marked(window, interpolation_entry("Flat")));
  window.TransparencySlider->value(50); // nothing to act on, nothing happens
}

TEST_F(SurfaceCommandsTest, ToggleTableActsOnSelectedSurfacesOnly) {
  fvkSurface* selected = AddSurface("selected", sphere(10));
  fvkSurface* other = AddSurface("other", sphere(12));
  other->Selected = false;
  vtkRenderer* renderer = window.PolyWindow->Renderer;
  // A box counts as shown only if its actor is in the renderer and also visible, so the test holds
  // whether the command adds and removes the actor or switches its visibility.
  const auto shown = [&](vtkActor* actor) {
    return renderer->HasViewProp(actor) && actor->GetVisibility();
  };
  // Pairs a menu entry with a way to read its state from the surface itself, which is then
  // compared with the mark in the menu.
  struct Case {
    const char* entry;
    std::function<bool(fvkSurface&)> state;
  };
  const Case cases[] = {
      {"Visibility", [&](fvkSurface& s) { return s.LodActor->GetVisibility() != 0; }},
      {"Bounding Box", [&](fvkSurface& s) { return shown(s.BoundingBox.Actor); }},
      {"Corner Bounding Box", [&](fvkSurface& s) { return shown(s.CornerBoundingBox.Actor); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const bool other_before = c.state(*other);
    // Two picks cover switching on and off and bring the surface back to where it started. The
    // mark is compared with the state each time, so the starting state need not be known.
    for (int flip = 0; flip < 2; ++flip) {
      pick(window, render_entry(c.entry));
      EXPECT_EQ(c.state(*selected), marked(window, render_entry(c.entry)));
      EXPECT_EQ(c.state(*other), other_before);
    }
  }
  pick(window, interpolation_entry("Flat"));
  EXPECT_EQ(selected->Property->GetInterpolation(), VTK_FLAT);
  EXPECT_EQ(other->Property->GetInterpolation(), VTK_PHONG);
  EXPECT_EQ(status_text(window), "Flat interpolation has selected!");
}

namespace {

// Pixels of a colour family, so that shading and highlights do not matter.
int count_where(const cv::Mat& rgb, const std::function<bool(int r, int g, int b)>& is) {
  int count = 0;
  for (int y = 0; y < rgb.rows; ++y)
    for (int x = 0; x < rgb.cols; ++x) {
      const cv::Vec3b& p = rgb.at<cv::Vec3b>(y, x);
      count += is(p[0], p[1], p[2]) ? 1 : 0;
    }
  return count;
}
// Green must lead both other channels by more than 50. A shaded (10, 90, 10) counts; a white
// highlight or a grey does not, as its channels are about equal.
int greens(const cv::Mat& rgb) {
  return count_where(rgb, [](int r, int g, int b) { return g > r + 50 && g > b + 50; });
}
// Red and blue must both lead green, so a purely red or purely blue pixel does not count.
int magentas(const cv::Mat& rgb) {
  return count_where(rgb, [](int r, int g, int b) { return r > g + 50 && b > g + 50; });
}

// Reads back the X screen: runs alone, with no other window over the views.
// The heart beside a green and a magenta sphere, both 3-D views side by side
// as importing surfaces next to a volume leaves them.
// Show In Volume View draws the volume view before it returns, framed with
// the surfaces from its first frame on, and leaves nothing to draw after.
TEST_F(SurfaceCommandsTest, ShowInVolumeViewDrawsTheViewFramedAtOnce) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  ASSERT_TRUE(show_and_wait_for_views(window));
  fvkVolume* heart = window.VolumeWindow->AddImageFileVolume(
      "heart", test_data_path("volumes/heart.vti"), "vti");
  ASSERT_NE(heart, nullptr);
  window.ActivateImportedVolume(heart);
  // The heart has to be drawn before the recording starts, or its own first frames would be
  // counted.
  ASSERT_TRUE(run_until([&] { return views_drawn(window); }, 20));
  // Far beside the heart: the camera must move out to show it.
  vtkSmartPointer<vtkPolyData> far = sphere(20);
  vtkNew<vtkTransform> shift;
  shift->Translate(500, 0, 0);
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetInputData(far);
  moved->SetTransform(shift);
  moved->Update();
  AddSurface("far", moved->GetOutput());
  ASSERT_TRUE(run_until_views_rest(window));

  // The observer callback is a plain function without captures, so the camera and the list of
  // positions travel together through its client data.
  struct Frames {
    vtkCamera* camera;
    std::vector<SurfacePoint> positions;
  } frames{window.VolumeWindow->Renderer->GetActiveCamera(), {}};
  vtkNew<vtkCallbackCommand> record;
  record->SetClientData(&frames);
  // Fires as each render of the volume view starts and notes where the camera stands for that
  // frame. The slot is appended first so that GetPosition can write its three numbers straight
  // into it.
  record->SetCallback([](vtkObject*, unsigned long, void* data, void*) {
    auto* f = static_cast<Frames*>(data);
    f->positions.emplace_back();
    f->camera->GetPosition(f->positions.back().data());
  });
  vtkRenderWindow* view = window.VolumeWindow->RenderWindow;
  const unsigned long tag = view->AddObserver(vtkCommand::StartEvent, record);
  pick(window, render_entry("Show In Volume View"));
  // Counted before the event loop runs again, so it holds only the frames drawn inside the command
  // itself. The short run that follows gives any postponed redraw time to appear.
  const std::size_t drawn = frames.positions.size();
  run_for(0.3);
  // The callback points to a local variable, while the window outlives this test body, so the
  // observer has to go first.
  view->RemoveObserver(tag);
  ASSERT_GE(drawn, 1u) << "drawn before the command returned";
  EXPECT_EQ(frames.positions.size(), drawn) << "nothing left to draw after it";
  SurfacePoint now;
  frames.camera->GetPosition(now.data());
  // The comparison can be exact because the camera should not move after the first frame. A frame
  // drawn before the camera moved out to the far sphere would have another position.
  for (const SurfacePoint& p : frames.positions)
    EXPECT_EQ(p, now) << "a frame drawn before the view was framed";
}

// Shows the window with the heart and two coloured spheres and judges the result by counting
// pixels on the screen. The colour counts taken before the spheres exist serve as baselines for
// the later comparisons.
class OnScreenSurfaceCommands : public SurfaceCommandsTest {
protected:
  void SetUp() override {
    SurfaceCommandsTest::SetUp();
    OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
    ASSERT_TRUE(show_and_wait_for_views(window));
    fvkVolume* heart = window.VolumeWindow->AddImageFileVolume(
        "heart", test_data_path("volumes/heart.vti"), "vti");
    ASSERT_NE(heart, nullptr);
    window.ActivateImportedVolume(heart);
    window.SetLayout(LayoutSurfaceVolumeSlices);
    ASSERT_TRUE(run_until([&] { return views_drawn(window); }, 20));
    // The orientation marker has a green arrow.
    surface_greens = greens(SurfaceView());
    volume_greens = greens(VolumeView());
    volume_magentas = magentas(VolumeView());

    double bounds[6];
    heart->ImageData->GetBounds(bounds);
    green = AddSphereBeside("green", bounds, +1, 0.1, 0.9, 0.1);
    magenta = AddSphereBeside("magenta", bounds, -1, 0.9, 0.1, 0.9);
    // Makes sure both spheres are visible in the surface view first. A fatal failure in SetUp
    // keeps gtest from running the test body.
    ASSERT_TRUE(GreenIn(SurfaceView(), surface_greens));
    ASSERT_GT(magentas(SurfaceView()), enough);
  }

  fvkSurface* AddSphereBeside(const char* name, const double bounds[6], int side, double r,
                              double g, double b) {
    // With the heart from x = 0 to 90 the radius is 30. Side +1 puts the centre at 135, spanning
    // 105 to 165, and side -1 puts it at -45, spanning -75 to -15. Half a radius stays free, so
    // neither sphere touches the volume.
    const double radius = (bounds[1] - bounds[0]) / 3;
    vtkNew<vtkSphereSource> source;
    source->SetThetaResolution(40);
    source->SetPhiResolution(40);
    source->SetRadius(radius);
    source->SetCenter(side < 0 ? bounds[0] - 1.5 * radius : bounds[1] + 1.5 * radius,
                      (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2);
    source->Update();
    fvkSurface* surface = window.PolyWindow->Surfaces.Add(name, "");
    surface->PolyData->DeepCopy(source->GetOutput());
    surface->Property->SetColor(r, g, b);
    window.PolyWindow->AddSurfaceToScene(surface);
    return surface;
  }

  cv::Mat SurfaceView() { return view_on_screen(window, *window.PolyWindow->Interactor); }
  cv::Mat VolumeView() { return view_on_screen(window, *window.VolumeWindow->Interactor); }
  // Presence needs more than 300 pixels above the baseline and absence fewer than 20. With a
  // baseline of 40, more than 340 is green and fewer than 60 is none; anything between fails both
  // checks, so a half-drawn sphere is not accepted.
  static bool GreenIn(const cv::Mat& view, int baseline) { return greens(view) > baseline + enough; }
  static bool NoGreenIn(const cv::Mat& view, int baseline) { return greens(view) < baseline + 20; }
  bool MagentaInVolumeView() { return magentas(VolumeView()) > volume_magentas + enough; }

  static constexpr int enough = 300;
  int surface_greens = 0, volume_greens = 0, volume_magentas = 0;
  fvkSurface* green = nullptr;
  fvkSurface* magenta = nullptr;
  ModalWatchdog watchdog{60};
};

} // namespace

// Each view draws a surface through its own OpenGL context: showing it in
// the volume view must not take it from the surface view, a change of its
// look shows in both, and once deleted it is gone from both while the other
// surface stays in both.
TEST_F(OnScreenSurfaceCommands, ASurfaceShownInTheVolumeViewIsDrawnByBothViewsUntilDeleted) {
  pick(window, render_entry("Show In Volume View"));
  // The views are read alternately and then once more, so a view that loses the surface when the
  // other one draws is caught in the second round.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(GreenIn(VolumeView(), volume_greens));
    EXPECT_TRUE(MagentaInVolumeView());
    EXPECT_TRUE(GreenIn(SurfaceView(), surface_greens)) << "the surface view keeps drawing it";
    EXPECT_GT(magentas(SurfaceView()), enough);
  }

  // Leaves green as the only selected surface, so the slider acts on it alone and magenta serves
  // as the control.
  magenta->Selected = false;
  window.TransparencySlider->value(100);
  EXPECT_TRUE(NoGreenIn(SurfaceView(), surface_greens)) << "fully transparent";
  EXPECT_TRUE(NoGreenIn(VolumeView(), volume_greens)) << "fully transparent";
  EXPECT_TRUE(MagentaInVolumeView()) << "unselected, unchanged";
  // Made opaque again first, so that the missing green below can only come from the new colour.
  // That blue passes neither the green nor the magenta test.
  window.TransparencySlider->value(0);
  green->Property->SetColor(0.1, 0.1, 0.9); // both views share its look
  EXPECT_TRUE(NoGreenIn(SurfaceView(), surface_greens)) << "blue now";
  EXPECT_TRUE(NoGreenIn(VolumeView(), volume_greens)) << "blue now";
  green->Property->SetColor(0.1, 0.9, 0.1);
  EXPECT_TRUE(GreenIn(SurfaceView(), surface_greens));
  EXPECT_TRUE(GreenIn(VolumeView(), volume_greens));

  // The delete callback gets only the window, so the surface to delete is named through these two
  // fields, which must be set before the call.
  window.ClickedCategory = "Surface";
  window.ClickedLabel = "green";
  answer_next_dialog([](Fle_Dialog&) {}, true);
  surface_delete_cb(nullptr, &window);
  ASSERT_EQ(window.PolyWindow->Surfaces.size(), 1u);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(NoGreenIn(SurfaceView(), surface_greens)) << "deleted";
    EXPECT_TRUE(NoGreenIn(VolumeView(), volume_greens)) << "deleted";
    EXPECT_GT(magentas(SurfaceView()), enough) << "the other surface stays";
    EXPECT_TRUE(MagentaInVolumeView()) << "the other surface stays";
  }

  // Magenta is still unselected here, so this also shows that clearing the surface view ignores
  // the selection and empties the volume view of surfaces too.
  answer_next_dialog([](Fle_Dialog&) {}, true);
  clear_surface_view_cb(nullptr, &window);
  EXPECT_LT(magentas(SurfaceView()), 20);
  EXPECT_FALSE(MagentaInVolumeView());
}

// Taking the surfaces out of the volume view, by the menu or by clearing
// the volume view, leaves them drawn in the surface view, and they can be
// shown there again.
TEST_F(OnScreenSurfaceCommands, SurfacesLeavingTheVolumeViewStayInTheSurfaceView) {
  const std::string show = render_entry("Show In Volume View");
  pick(window, show);
  ASSERT_TRUE(GreenIn(VolumeView(), volume_greens));
  // The same entry toggles, so this second pick takes the surfaces out again.
  pick(window, show);
  EXPECT_TRUE(NoGreenIn(VolumeView(), volume_greens));
  EXPECT_TRUE(GreenIn(SurfaceView(), surface_greens));

  pick(window, show);
  ASSERT_TRUE(GreenIn(VolumeView(), volume_greens)) << "shown again";
  answer_next_dialog([](Fle_Dialog&) {}, true);
  // Removes the surfaces by a way other than their own menu entry; the surface view must keep them
  // all the same.
  clear_volume_view_cb(nullptr, &window);
  EXPECT_TRUE(NoGreenIn(VolumeView(), volume_greens));
  EXPECT_TRUE(GreenIn(SurfaceView(), surface_greens));
  EXPECT_GT(magentas(SurfaceView()), enough);
  // The mark has to follow although the entry was not picked, or the next pick would try to remove
  // surfaces that are already gone.
  EXPECT_FALSE(marked(window, show)) << "nothing is shown there any more";
}
