// Markups placed, dragged and removed with real mouse events in the three
// slice views and the volume view, with a real CT shown in all four, as the
// main window registers them with the managers.
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMainWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"
#include "ScratchHome.h"
#include "TestData.h"
#include "VolumeHits.h"

#include <vtkActor.h>
#include <vtkAngleRepresentation3D.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkCamera.h>
#include <vtkDistanceRepresentation3D.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkLODProp3D.h>
#include <vtkInteractorObserver.h>
#include <vtkInteractorStyle.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkLineRepresentation.h>
#include <vtkNew.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkSeedRepresentation.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Value_Slider.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

constexpr int view_size = 260;
const char* const placement_ct_folder = "dicom/philips_ct_ax8";
enum View { Sagittal = 0, Coronal = 1, Axial = 2, Volume = 3 };

using PlacedPoint = std::array<double, 3>;

::testing::AssertionResult near(const PlacedPoint& a, const PlacedPoint& b, double tolerance = 1e-6) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance)
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2]
                                           << ") is not (" << b[0] << ", " << b[1] << ", "
                                           << b[2] << ")";
  return ::testing::AssertionSuccess();
}

// What the main window gives the observers, recorded.
struct RecordingHost : fvkMarkupHost {
  void ShowMarkupCoordinates(const double p[3]) override { Readouts.push_back({p[0], p[1], p[2]}); }
  void ClearMarkupCoordinates() override { ++ReadoutClears; }
  void UpdateMarkupTree(fvkMarkupKind kind) override { Trees.push_back(kind); }
  double GetCrosshairThickness() const override { return 3; }
  vtkRenderer* GetMarkupCrosshairRenderer() const override { return Renderer; }
  bool GetSelectedVolumeBoundsSize(double size[3]) const override {
    const fvkVolume* volume = Volumes ? Volumes->Volumes.GetFirstSelected() : nullptr;
    if (volume)
      volume->GetBoundsSize(size);
    return volume != nullptr;
  }
  void ShowMarkupMessage(const std::string& text) override { Messages.push_back(text); }
  std::vector<PlacedPoint> Readouts;
  int ReadoutClears = 0;
  std::vector<fvkMarkupKind> Trees;
  std::vector<std::string> Messages;
  vtkRenderer* Renderer = nullptr;
  fvkVolumeWindow* Volumes = nullptr;
};

// The frames each of the four views renders, each with the desired update
// rate of its render window then (the still rate is a full-quality frame).
class FrameLog {
public:
  FrameLog(const std::array<vtkRenderWindow*, 4>& windows) {
    for (int i = 0; i < 4; ++i) {
      Entries[i] = {this, windows[i], i};
      vtkNew<vtkCallbackCommand> command;
      command->SetCallback(&FrameLog::OnStart);
      command->SetClientData(&Entries[i]);
      Tags[i] = windows[i]->AddObserver(vtkCommand::StartEvent, command);
    }
  }
  ~FrameLog() {
    for (const Entry& entry : Entries)
      entry.Window->RemoveObserver(Tags[entry.View]);
  }
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  std::array<std::size_t, 4> Counts() const {
    return {Rates[0].size(), Rates[1].size(), Rates[2].size(), Rates[3].size()};
  }
  std::array<std::vector<double>, 4> Rates;

private:
  struct Entry {
    FrameLog* Log;
    vtkRenderWindow* Window;
    int View;
  };
  static void OnStart(vtkObject*, unsigned long, void* data, void*) {
    auto* entry = static_cast<Entry*>(data);
    entry->Log->Rates[entry->View].push_back(entry->Window->GetDesiredUpdateRate());
  }
  std::array<Entry, 4> Entries{};
  std::array<unsigned long, 4> Tags{};
};

struct MarkupViews : ::testing::Test {
  void SetUp() override {
    Fl_Group::current(nullptr);
    main = std::make_unique<fvkMainWindow>(0, nullptr, 800, 600);
    Fl_Group::current(nullptr);
    for (auto** slider : {&main->SagittalSlider, &main->CoronalSlider, &main->AxialSlider})
      *slider = new Fl_Value_Slider(0, 0, 22, view_size);

    window = std::make_unique<Fl_Double_Window>(4 * view_size, view_size, "markups");
    // The main window's own views stand aside while these take their place;
    // they are handed back for the main window to delete.
    volume_view = new fvkVolumeWindow(view_size, view_size);
    main_volume_view = std::exchange(main->VolumeWindow, std::unique_ptr<fvkVolumeWindow>(volume_view));
    views = new fvkSliceViews;
    main_views = std::exchange(main->SliceViews, std::unique_ptr<fvkSliceViews>(views));
    views->CreateAxialView(0, 0, view_size, view_size);
    views->CreateCoronalView(0, 0, view_size, view_size);
    views->CreateSagittalView(0, 0, view_size, view_size);
    window->end();
    volume_view->Interactor->Initialize();
    volume_view->Interactor->position(3 * view_size, 0);
    for (int i = 0; i < 3; ++i)
      widget(i).position(i * view_size, 0);
    window->show();
    ASSERT_TRUE(run_until([&] { return widget(Axial).shown() && widget(Axial).visible(); }, 5));

    host.Renderer = volume_view->Renderer;
    host.Volumes = volume_view;
    // Registered as the main window registers its own views.
    for (const fvkMarkupView& view : main->MarkupViews())
      for (auto add : {&Register<fvkFiducialWidgetManager>, &Register<fvkDistanceWidget3DManager>,
                       &Register<fvkAngleWidget3DManager>, &Register<fvkLineWidgetManager>})
        add(*this, view);
  }

  template <class Manager>
  static void Register(MarkupViews& self, const fvkMarkupView& view) {
    std::get<std::unique_ptr<Manager>>(self.managers)->AddView(view.Interactor, view.Priority);
  }

  void TearDown() override {
    managers = {};
    // The main window takes its own views back; the test's go now.
    main->VolumeWindow.swap(main_volume_view);
    main->SliceViews.swap(main_views);
    main_views.reset();
    main_volume_view.reset();
    window.reset();
    for (auto* slider : {main->SagittalSlider, main->CoronalSlider, main->AxialSlider})
      delete slider;
    main.reset();
  }

  fvkFiducialWidgetManager& fiducials() { return *std::get<0>(managers); }
  fvkDistanceWidget3DManager& rulers() { return *std::get<1>(managers); }
  fvkAngleWidget3DManager& angles() { return *std::get<2>(managers); }
  fvkLineWidgetManager& lines() { return *std::get<3>(managers); }

  vtkFlRenderWindowInteractor& widget(int view) {
    return view == Volume ? *volume_view->Interactor : *views->GetView(view)->Interactor;
  }
  std::array<vtkRenderWindow*, 4> RenderWindows() {
    return {renderer(0)->GetRenderWindow(), renderer(1)->GetRenderWindow(),
            renderer(2)->GetRenderWindow(), renderer(3)->GetRenderWindow()};
  }
  vtkRenderer* renderer(int view) {
    return view == Volume ? volume_view->Renderer.Get() : views->GetView(view)->Viewer->GetRenderer();
  }

  // The CT, alone selected, in the three slice views and the volume view.
  void ShowCt() {
    ct = volume_view->AddDicomVolume("ct", test_data_path(placement_ct_folder));
    ASSERT_NE(ct, nullptr);
    ct->Selected = true;
    for (int axis = 0; axis < 3; ++axis) {
      main->GetSliceSlider(axis)->bounds(0, ct->Dimensions[axis] - 1);
      main->GetSliceSlider(axis)->value(ct->Dimensions[axis] / 2);
    }
    views->SetVolume(ct, volume_view);
    views->ResetViews(ct);
    volume_view->Renderer->ResetCamera();
    if (!run_until([&] { return AllReady(); }, 1))
      for (int i = 0; i < 4; ++i)
        widget(i).flush();
    ASSERT_TRUE(run_until([&] { return AllReady(); }, 10));
    views->Render();
    volume_view->RenderWindow->Render();
  }
  bool AllReady() {
    for (int i = 0; i < 4; ++i) {
      auto* rw = vtkGenericOpenGLRenderWindow::SafeDownCast(renderer(i)->GetRenderWindow());
      if (rw && !rw->GetReadyForRendering())
        return false;
    }
    return true;
  }

  // FLTK coordinates of a world point in a view.
  std::array<int, 2> ScreenOf(int view, const PlacedPoint& p) {
    double display[3];
    vtkInteractorObserver::ComputeWorldToDisplay(renderer(view), p[0], p[1], p[2], display);
    return {static_cast<int>(std::lround(display[0])),
            widget(view).h() - 1 - static_cast<int>(std::lround(display[1]))};
  }

  void Click(int view, int x, int y) { send_pointed_click(widget(view), x, y); }
  // Press, moves and release; check runs after each move.
  void Drag(int view, std::array<int, 2> from, std::array<int, 2> to,
            const std::function<void()>& after_move = {}) {
    send_drag(widget(view), from[0], from[1], to[0], to[1], FL_LEFT_MOUSE, after_move);
  }

  template <class Observer>
  bool CrosshairShown(Observer& observer) {
    return volume_view->Renderer->GetViewProps()->IsItemPresent(observer.Crosshair.Axes->XAxis) &&
           observer.Crosshair.Axes->XAxis->GetVisibility();
  }

  std::vector<std::array<int, 2>> VolumeHits(std::size_t count) {
    return volume_hits(renderer(Volume), view_size, view_size, count);
  }

  PlacedPoint CursorCentre() {
    double* c = views->Axial->Viewer->GetResliceCursor()->GetCenter();
    return {c[0], c[1], c[2]};
  }

  ScratchHome home;
  std::unique_ptr<fvkMainWindow> main;
  std::unique_ptr<Fl_Double_Window> window;
  fvkVolumeWindow* volume_view = nullptr;
  fvkSliceViews* views = nullptr;
  std::unique_ptr<fvkVolumeWindow> main_volume_view;
  std::unique_ptr<fvkSliceViews> main_views;
  fvkVolume* ct = nullptr;
  RecordingHost host;
  std::tuple<std::unique_ptr<fvkFiducialWidgetManager>, std::unique_ptr<fvkDistanceWidget3DManager>,
             std::unique_ptr<fvkAngleWidget3DManager>, std::unique_ptr<fvkLineWidgetManager>>
      managers{std::make_unique<fvkFiducialWidgetManager>(&host),
               std::make_unique<fvkDistanceWidget3DManager>(&host),
               std::make_unique<fvkAngleWidget3DManager>(&host),
               std::make_unique<fvkLineWidgetManager>(&host)};
};

PlacedPoint seed_of(fvkFiducialWidget* widget) {
  PlacedPoint p{};
  widget->GetHandleRepresentation()->GetWorldPosition(p.data());
  return p;
}

template <class Representation>
std::array<PlacedPoint, 3> points_of(Representation* r) {
  std::array<PlacedPoint, 3> p{};
  r->GetPoint1WorldPosition(p[0].data());
  r->GetPoint2WorldPosition(p[1].data());
  if constexpr (std::is_base_of_v<vtkAngleRepresentation, Representation>)
    r->GetCenterWorldPosition(p[2].data());
  return p;
}

// Clicks in one view place a markup of each kind complete in all four
// views, on the same points; the object tree and the readout are told.
TEST_F(MarkupViews, ClicksInASliceViewOrTheVolumeViewPlaceEachKindInAllFour) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  const int c = view_size / 2;
  for (int view : {Axial, Volume}) {
    SCOPED_TRACE(view == Axial ? "axial view" : "volume view");
    host.Trees.clear();
    // The fiducial, the ruler's two points and the angle's three.
    const std::vector<std::array<int, 2>> at =
        view == Axial ? std::vector<std::array<int, 2>>{{c - 40, c - 30}, {c - 50, c + 20},
                                                        {c + 30, c + 40}, {c - 60, c},
                                                        {c, c - 50}, {c + 60, c}}
                      : VolumeHits(6);

    fvkMarkupGroup* fiducial = fiducials().CreateMarkup();
    Click(view, at[0][0], at[0][1]);
    for (std::size_t i = 0; i < 4; ++i) {
      auto* w = fiducial->Get<fvkFiducialWidget>(i);
      ASSERT_NE(w->GetHandleRepresentation(), nullptr) << "view " << i;
      EXPECT_TRUE(near(seed_of(w), seed_of(fiducial->Get<fvkFiducialWidget>(0))));
      EXPECT_EQ(w->GetWidgetState(), vtkSeedWidget::PlacedSeeds);
    }
    // The picker hit the CT (the slice image, the rendered volume): the
    // seed went to the hit, which the readout shows.
    EXPECT_TRUE(near(host.Readouts.back(), seed_of(fiducial->Get<fvkFiducialWidget>(0))));
    EXPECT_FALSE(near(host.Readouts.back(), PlacedPoint{}, 1));

    fvkMarkupGroup* ruler = rulers().CreateMarkup();
    Click(view, at[1][0], at[1][1]);
    send_mouse(widget(view), FL_MOVE, at[2][0], at[2][1]);
    Click(view, at[2][0], at[2][1]);
    auto* placed = ruler->Get<fvkDistanceWidget3D>(view);
    for (std::size_t i = 0; i < 4; ++i) {
      auto* w = ruler->Get<fvkDistanceWidget3D>(i);
      EXPECT_EQ(w->GetWidgetState(), vtkDistanceWidget::Manipulate) << "view " << i;
      const auto mine = points_of(w->GetDistanceRepresentation());
      const auto theirs = points_of(placed->GetDistanceRepresentation());
      EXPECT_TRUE(near(mine[0], theirs[0]));
      EXPECT_TRUE(near(mine[1], theirs[1]));
    }
    EXPECT_GT(placed->GetDistanceRepresentation()->GetDistance(), 1);
    EXPECT_TRUE(near(host.Readouts.back(), points_of(placed->GetDistanceRepresentation())[1]));

    fvkMarkupGroup* angle = angles().CreateMarkup();
    Click(view, at[3][0], at[3][1]);
    send_mouse(widget(view), FL_MOVE, at[4][0], at[4][1]);
    Click(view, at[4][0], at[4][1]);
    send_mouse(widget(view), FL_MOVE, at[5][0], at[5][1]);
    Click(view, at[5][0], at[5][1]);
    auto* clicked = angle->Get<fvkAngleWidget3D>(view);
    for (std::size_t i = 0; i < 4; ++i) {
      auto* w = angle->Get<fvkAngleWidget3D>(i);
      EXPECT_EQ(w->GetWidgetState(), vtkAngleWidget::Manipulate) << "view " << i;
      auto* r = w->GetAngleRepresentation();
      EXPECT_TRUE(r->GetRay1Visibility() && r->GetRay2Visibility() && r->GetArcVisibility())
          << "view " << i;
      const auto mine = points_of(vtkAngleRepresentation3D::SafeDownCast(r));
      const auto theirs =
          points_of(vtkAngleRepresentation3D::SafeDownCast(clicked->GetAngleRepresentation()));
      for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(near(mine[k], theirs[k])) << "view " << i << " point " << k;
    }
    const double degrees = clicked->GetAngleRepresentation()->GetAngle() * 180 / M_PI;
    EXPECT_GT(degrees, 1);
    EXPECT_LT(degrees, 179);
    EXPECT_TRUE(near(host.Readouts.back(),
                     points_of(vtkAngleRepresentation3D::SafeDownCast(
                         clicked->GetAngleRepresentation()))[1]));

    EXPECT_EQ(host.Trees, (std::vector<fvkMarkupKind>{fvkMarkupKind::Fiducial, fvkMarkupKind::Ruler,
                                                      fvkMarkupKind::Angle}));
  }
}

// In the volume view a point goes on what the user sees: a click beside the
// volume places nothing, says so, and the markup keeps waiting for its
// click, which then lands on the volume. In a slice view the same click
// places the point in the slice plane, without a word.
TEST_F(MarkupViews, AClickThatHitsNothingInTheVolumeViewPlacesNoPointAndSaysSo) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  const int beside = 4; // a corner of the view, off the volume
  const std::vector<std::array<int, 2>> on_ct = VolumeHits(6);
  double bounds[6];
  ct->ImageData->GetBounds(bounds);
  const auto on_volume = [&](const PlacedPoint& p) {
    for (int i = 0; i < 3; ++i)
      if (p[i] < bounds[2 * i] - 1 || p[i] > bounds[2 * i + 1] + 1)
        return false;
    return true;
  };

  fvkMarkupGroup* fiducial = fiducials().CreateMarkup();
  auto* volume_fiducial = fiducial->Get<fvkFiducialWidget>(Volume);
  Click(Volume, beside, beside);
  EXPECT_EQ(volume_fiducial->GetHandleRepresentation(), nullptr);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_NE(host.Messages[0].find("Nothing under the mouse"), std::string::npos);
  EXPECT_TRUE(host.Trees.empty());
  Click(Volume, on_ct[0][0], on_ct[0][1]);
  ASSERT_NE(volume_fiducial->GetHandleRepresentation(), nullptr);
  EXPECT_TRUE(on_volume(seed_of(volume_fiducial)));
  EXPECT_EQ(host.Messages.size(), 1u);

  // A ruler and an angle refuse a missed click at each of their points.
  fvkMarkupGroup* ruler = rulers().CreateMarkup();
  auto* volume_ruler = ruler->Get<fvkDistanceWidget3D>(Volume);
  for (auto [x, y] : {std::array<int, 2>{beside, beside}, on_ct[1],
                      {beside, view_size - beside}, on_ct[2]}) {
    send_mouse(widget(Volume), FL_MOVE, x, y);
    Click(Volume, x, y);
    EXPECT_FALSE(CrosshairShown(*rulers().Observer)) << "while the ruler is placed";
  }
  EXPECT_EQ(volume_ruler->GetWidgetState(), vtkDistanceWidget::Manipulate);
  EXPECT_EQ(host.Messages.size(), 3u);
  const auto ends = points_of(volume_ruler->GetDistanceRepresentation());
  EXPECT_TRUE(on_volume(ends[0]) && on_volume(ends[1]));
  EXPECT_GT(volume_ruler->GetDistanceRepresentation()->GetDistance(), 5);
  // On the surface seen: near the top of the CT, as the camera looks down.
  EXPECT_NEAR(ends[0][2], bounds[5], 2);

  fvkMarkupGroup* angle = angles().CreateMarkup();
  auto* volume_angle = angle->Get<fvkAngleWidget3D>(Volume);
  for (auto [x, y] :
       {on_ct[3], std::array<int, 2>{view_size - beside, beside}, on_ct[4], on_ct[5]}) {
    send_mouse(widget(Volume), FL_MOVE, x, y);
    Click(Volume, x, y);
  }
  EXPECT_EQ(volume_angle->GetWidgetState(), vtkAngleWidget::Manipulate);
  EXPECT_EQ(host.Messages.size(), 4u);
  for (const PlacedPoint& p :
       points_of(vtkAngleRepresentation3D::SafeDownCast(volume_angle->GetAngleRepresentation())))
    EXPECT_TRUE(on_volume(p));
  for (auto* observer : std::initializer_list<fvkMarkupObserver*>{
           fiducials().Observer.Get(), rulers().Observer.Get(), angles().Observer.Get()})
    EXPECT_FALSE(CrosshairShown(*observer));

  fvkMarkupGroup* in_slice = fiducials().CreateMarkup();
  Click(Axial, beside, beside);
  EXPECT_NE(in_slice->Get<fvkFiducialWidget>(Axial)->GetHandleRepresentation(), nullptr);
  EXPECT_EQ(host.Messages.size(), 4u);
}

// The click that places a fiducial is spent there: the reslice cursor does
// not move, and the volume view's camera does not start turning when the
// next fiducial is placed there.
TEST_F(MarkupViews, ThePlacingClickReachesNothingElse) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  const int c = view_size / 2;
  const PlacedPoint centre = CursorCentre();
  fvkMarkupGroup* first = fiducials().CreateMarkup();
  Drag(Axial, {c, c}, {c + 40, c + 30}); // on the cursor centre
  EXPECT_TRUE(near(CursorCentre(), centre));
  EXPECT_NE(fiducials().GetFirstWidget(first)->GetHandleRepresentation(), nullptr);
  fvkMarkupGroup* second = fiducials().CreateMarkup();

  vtkCamera* camera = volume_view->Renderer->GetActiveCamera();
  double before[3];
  camera->GetPosition(before);
  // On the CT, away from the first fiducial, which lies at the centre of
  // this view too.
  const std::array<int, 2> on_ct = VolumeHits(2)[1];
  send_mouse(widget(Volume), FL_MOVE, on_ct[0], on_ct[1]);
  send_mouse(widget(Volume), FL_PUSH, on_ct[0], on_ct[1]);
  EXPECT_EQ(volume_view->Style->GetState(), VTKIS_NONE);
  send_mouse(widget(Volume), FL_DRAG, on_ct[0] + 30, on_ct[1]);
  send_mouse(widget(Volume), FL_RELEASE, on_ct[0] + 30, on_ct[1]);
  double after[3];
  camera->GetPosition(after);
  EXPECT_TRUE(near({after[0], after[1], after[2]}, {before[0], before[1], before[2]}));
  EXPECT_NE(fiducials().GetFirstWidget(first)->GetHandleRepresentation(), nullptr);
  EXPECT_NE(fiducials().GetFirstWidget(second)->GetHandleRepresentation(), nullptr);

  // Placed, a fiducial takes no second seed.
  Click(Axial, c + 50, c + 50);
  EXPECT_EQ(fiducials().GetFirstWidget(first)->GetSeedRepresentation()->GetNumberOfSeeds(), 1);
}

// While the second point of a new ruler follows the mouse, the readout
// follows that point, not the first one.
TEST_F(MarkupViews, TheRulerReadoutFollowsTheSecondPointWhileItIsDrawnOut) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  const int c = view_size / 2;
  fvkMarkupGroup* ruler = rulers().CreateMarkup();
  auto* axial = ruler->Get<fvkDistanceWidget3D>(Axial);
  Click(Axial, c - 50, c);
  const PlacedPoint first = points_of(axial->GetDistanceRepresentation())[0];
  send_mouse(widget(Axial), FL_MOVE, c + 20, c + 10);
  const PlacedPoint moving = points_of(axial->GetDistanceRepresentation())[1];
  ASSERT_FALSE(host.Readouts.empty());
  EXPECT_TRUE(near(host.Readouts.back(), moving));
  EXPECT_FALSE(near(host.Readouts.back(), first, 1));
  // ... and the other views follow it already.
  EXPECT_TRUE(near(points_of(ruler->Get<fvkDistanceWidget3D>(Coronal)->GetDistanceRepresentation())[1],
                   moving));
}

// Dragging an end point in one view moves it in the other three after each
// move, with the markup's crosshair at it in the volume view until the
// button is released.
TEST_F(MarkupViews, ADraggedEndPointMovesInEveryViewWithTheCrosshairDuringTheDrag) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  const int c = view_size / 2;
  fvkMarkupGroup* ruler = rulers().CreateMarkup();
  Click(Axial, c - 50, c);
  send_mouse(widget(Axial), FL_MOVE, c + 40, c + 20);
  Click(Axial, c + 40, c + 20);
  auto* axial = ruler->Get<fvkDistanceWidget3D>(Axial);
  const PlacedPoint end = points_of(axial->GetDistanceRepresentation())[1];
  EXPECT_FALSE(CrosshairShown(*rulers().Observer));

  int moves = 0;
  Drag(Axial, ScreenOf(Axial, end), {c + 70, c - 40}, [&] {
    ++moves;
    const PlacedPoint now = points_of(axial->GetDistanceRepresentation())[1];
    for (int view : {Sagittal, Coronal, Volume})
      EXPECT_TRUE(near(points_of(ruler->Get<fvkDistanceWidget3D>(view)->GetDistanceRepresentation())[1],
                       now))
          << "view " << view << " after move " << moves;
    EXPECT_TRUE(CrosshairShown(*rulers().Observer)) << "move " << moves;
    EXPECT_TRUE(near({rulers().Observer->Crosshair.Axes->Position[0],
                      rulers().Observer->Crosshair.Axes->Position[1],
                      rulers().Observer->Crosshair.Axes->Position[2]},
                     now));
  });
  EXPECT_FALSE(near(points_of(axial->GetDistanceRepresentation())[1], end, 1)) << "not dragged";
  EXPECT_FALSE(CrosshairShown(*rulers().Observer));
  // Arms of the CT's bounds diagonal over 1.7, in the set line width.
  double size[3];
  ct->GetBoundsSize(size);
  EXPECT_DOUBLE_EQ(rulers().Observer->Crosshair.Axes->AxisLength[0],
                   std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]) / 1.7);
}

// A drag draws each of the four views once a move, the volume view at its
// interactor's interactive rate (as VTK's own interactors draw motion), and
// each once more at full quality when the button is released; whichever
// view the drag is in and whatever the markup's kind.
TEST_F(MarkupViews, ADragDrawsEachViewOncePerMoveAndAtFullQualityAfterTheRelease) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  // The program's own interactive rate of the volume view.
  volume_view->Interactor->SetDesiredUpdateRate(40);
  const int c = view_size / 2;
  double a[3], b[3], d[3];
  vtkInteractorObserver::ComputeDisplayToWorld(renderer(Axial), c - 60, c, 0.5, a);
  vtkInteractorObserver::ComputeDisplayToWorld(renderer(Axial), c + 50, c + 30, 0.5, b);
  vtkInteractorObserver::ComputeDisplayToWorld(renderer(Axial), c, c - 50, 0.5, d);
  a[2] = b[2] = d[2] = CursorCentre()[2];

  // Each kind, made with the point it is dragged by; where that point is.
  struct Kind {
    const char* name;
    std::function<void()> make;
    std::function<PlacedPoint()> dragged;
  };
  const std::vector<Kind> kinds{
      {"ruler", [&] { rulers().CreateMarkupAt(a, b); },
       [&] {
         return points_of(rulers().GetFirstWidget(rulers().Markups[0])->GetDistanceRepresentation())[1];
       }},
      {"angle", [&] { angles().CreateMarkupAt(a, b, d); },
       [&] {
         return points_of(vtkAngleRepresentation3D::SafeDownCast(
             angles().GetFirstWidget(angles().Markups[0])->GetAngleRepresentation()))[1];
       }},
      {"line",
       [&] {
         lines().CreateMarkupAt(d, b);
         lines().SetDragable(1);
       },
       [&] { return points_of(lines().GetFirstWidget(lines().Markups[0])->Representation.Get())[1]; }},
      {"fiducial", [&] { fiducials().CreateMarkupAt(b); },
       [&] { return seed_of(fiducials().GetFirstWidget(fiducials().Markups[0])); }},
  };
  for (const Kind& kind : kinds)
    for (int view : {Axial, Volume}) {
      SCOPED_TRACE(std::string(kind.name) + (view == Axial ? " in the axial" : " in the volume"));
      kind.make();
      views->Render();
      volume_view->RenderWindow->Render();
      const PlacedPoint before = kind.dragged();
      FrameLog log(RenderWindows());
      const std::array<int, 2> from = ScreenOf(view, before);
      vtkFlRenderWindowInteractor& w = widget(view);
      send_mouse(w, FL_MOVE, from[0], from[1]);
      std::array<std::size_t, 4> counts = log.Counts();
      send_mouse(w, FL_PUSH, from[0], from[1]);
      for (int i = 0; i < 4; ++i)
        EXPECT_GT(log.Rates[i].size(), counts[i]) << "view " << i << " after the press";
      counts = log.Counts();
      for (int move = 1; move <= 3; ++move) {
        send_mouse(w, FL_DRAG, from[0] + 10 * move, from[1] + 7 * move);
        for (int i = 0; i < 4; ++i)
          EXPECT_EQ(log.Rates[i].size(), counts[i] + 1) << "view " << i << " after move " << move;
        if (log.Rates[Volume].size() > counts[Volume]) {
          EXPECT_EQ(log.Rates[Volume].back(), 40) << "move " << move;
        }
        counts = log.Counts();
      }
      send_mouse(w, FL_RELEASE, from[0] + 30, from[1] + 21);
      EXPECT_FALSE(near(kind.dragged(), before, 1)) << "not dragged";
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log.Rates[i].size(), counts[i] + 1) << "view " << i << " after the release";
        if (!log.Rates[i].empty()) {
          EXPECT_EQ(log.Rates[i].back(), widget(i).GetStillUpdateRate()) << "view " << i;
        }
      }
      fiducials().RemoveAll();
      rulers().RemoveAll();
      angles().RemoveAll();
      lines().RemoveAll();
    }
}

// A line shows no crosshair and does not move while its end points take no
// events; made draggable, its end point drags in all views with the
// crosshair.
TEST_F(MarkupViews, ALineDragsWithTheCrosshairOnlyOnceDraggable) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  const int c = view_size / 2;
  double a[3], b[3];
  vtkInteractorObserver::ComputeDisplayToWorld(renderer(Axial), c - 60, c, 0.5, a);
  vtkInteractorObserver::ComputeDisplayToWorld(renderer(Axial), c + 60, c + 30, 0.5, b);
  a[2] = b[2] = CursorCentre()[2];
  fvkMarkupGroup* line = lines().CreateMarkupAt(a, b);
  auto* axial = line->Get<fvkLineWidget>(Axial);
  const PlacedPoint start{a[0], a[1], a[2]};

  bool shown = false;
  Drag(Axial, ScreenOf(Axial, start), {c - 20, c - 50},
       [&] { shown = shown || CrosshairShown(*lines().Observer); });
  EXPECT_FALSE(shown);
  EXPECT_TRUE(near(points_of(axial->Representation.Get())[0], start));

  lines().SetDragable(1);
  int moves = 0;
  Drag(Axial, ScreenOf(Axial, start), {c - 20, c - 50}, [&] {
    ++moves;
    shown = CrosshairShown(*lines().Observer);
    EXPECT_TRUE(shown) << "move " << moves;
    const PlacedPoint now = points_of(axial->Representation.Get())[0];
    for (int view : {Sagittal, Coronal, Volume})
      EXPECT_TRUE(near(points_of(line->Get<fvkLineWidget>(view)->Representation.Get())[0], now))
          << "view " << view << " after move " << moves;
  });
  EXPECT_FALSE(near(points_of(axial->Representation.Get())[0], start, 1)) << "not dragged";
  EXPECT_FALSE(CrosshairShown(*lines().Observer));
}

// A fiducial click beside the image picks nothing: the readout is emptied,
// never left showing the previous pick as if it were this one.
TEST_F(MarkupViews, AFiducialClickThatMissesEmptiesTheReadout) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  const int c = view_size / 2;
  for (int view : {Axial, Volume}) {
    SCOPED_TRACE(view == Axial ? "axial view" : "volume view");
    fiducials().CreateMarkup();
    Click(view, c, c);
    ASSERT_FALSE(host.Readouts.empty());
    const std::size_t shown = host.Readouts.size();
    const int clears = host.ReadoutClears;

    fiducials().CreateMarkup();
    Click(view, 3, 3); // a corner the CT does not reach
    EXPECT_EQ(host.Readouts.size(), shown) << "no coordinates posted for the miss";
    EXPECT_EQ(host.ReadoutClears, clears + 1);
  }
}

// A fiducial hidden and shown again before its click can still be placed;
// a placed one shown again takes no second seed.
TEST_F(MarkupViews, ShowingAWaitingFiducialAgainLeavesItWaitingForItsClick) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  const int c = view_size / 2;
  const double at[3] = {0, 0, CursorCentre()[2]};
  fvkMarkupGroup* placed = fiducials().CreateMarkupAt(at);
  fvkMarkupGroup* waiting = fiducials().CreateMarkup();
  fiducials().SetVisibility(0);
  fiducials().SetVisibility(1);
  Click(Axial, c + 30, c + 30);
  EXPECT_NE(fiducials().GetFirstWidget(waiting)->GetHandleRepresentation(), nullptr);
  EXPECT_EQ(fiducials().GetFirstWidget(placed)->GetSeedRepresentation()->GetNumberOfSeeds(), 1);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(placed->Get<fvkFiducialWidget>(i)->GetWidgetState(), vtkSeedWidget::PlacedSeeds);
}

// RemoveAll takes every kind's markups out of all four views; each widget
// is released once (the sanitizer build would see a second release).
TEST_F(MarkupViews, RemoveAllEmptiesTheViewsAndReleasesEachWidgetOnce) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  const int c = view_size / 2;
  const auto props = [&] {
    int count = 0;
    for (int i = 0; i < 4; ++i)
      count += renderer(i)->GetViewProps()->GetNumberOfItems();
    return count;
  };
  const int empty = props();
  fiducials().CreateMarkup();
  Click(Axial, c, c + 40);
  const double a[3] = {0, 0, 0}, b[3] = {20, 0, 0}, d[3] = {0, 20, 0};
  fiducials().CreateMarkupAt(b);
  rulers().CreateMarkupAt(a, b);
  angles().CreateMarkupAt(a, b, d);
  lines().CreateMarkupAt(a, d);
  rulers().CreateMarkup();
  EXPECT_GT(props(), empty);

  fiducials().RemoveAll();
  rulers().RemoveAll();
  angles().RemoveAll();
  lines().RemoveAll();
  EXPECT_EQ(props(), empty);
  views->Render();
  volume_view->RenderWindow->Render();
  // The managers are still in working order.
  EXPECT_NE(rulers().CreateMarkupAt(a, b), nullptr);
}


// The click that completes a markup draws each of the four views once, at
// full quality: completing it in the other views draws nothing by itself
// (a large volume's still frame takes seconds).
TEST_F(MarkupViews, TheCompletingClickDrawsEachViewOnceAtFullQuality) {
  OMBRELIS_REQUIRE_DATA(placement_ct_folder);
  ShowCt();
  const int c = view_size / 2;
  // Where each view is clicked: in the volume view, on the CT.
  const std::vector<std::array<int, 2>> volume_hits = VolumeHits(3);
  const auto at = [&](int view, int i) {
    const std::array<int, 2> fixed[] = {{c - 60, c}, {c, c - 50}, {c + 40, c + 20}};
    return view == Volume ? volume_hits[i] : fixed[i];
  };
  const auto click = [&](int view, int i) { Click(view, at(view, i)[0], at(view, i)[1]); };
  // Each kind waiting for its clicks, with the clicks before the last.
  const std::vector<std::pair<const char*, std::function<void(int view)>>> kinds{
      {"ruler",
       [&](int view) {
         rulers().CreateMarkup();
         click(view, 0);
       }},
      {"angle",
       [&](int view) {
         angles().CreateMarkup();
         click(view, 0);
         click(view, 1);
       }},
      {"fiducial", [&](int) { fiducials().CreateMarkup(); }},
  };
  for (const auto& [name, first_clicks] : kinds)
    for (int view : {Axial, Volume}) {
      SCOPED_TRACE(std::string(name) + (view == Axial ? " in the axial" : " in the volume"));
      first_clicks(view);
      const std::array<int, 2> last = at(view, 2);
      send_mouse(widget(view), FL_MOVE, last[0], last[1]);
      FrameLog log(RenderWindows());
      send_mouse(widget(view), FL_PUSH, last[0], last[1]);
      send_mouse(widget(view), FL_RELEASE, last[0], last[1]);
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log.Rates[i].size(), 1u) << "view " << i;
        if (!log.Rates[i].empty()) {
          EXPECT_EQ(log.Rates[i].back(), widget(i).GetStillUpdateRate()) << "view " << i;
        }
      }
      fiducials().RemoveAll();
      rulers().RemoveAll();
      angles().RemoveAll();
    }
}

} // namespace
