/*
 * Checks the 3-D surface view and the saving of its picture to a file. Some tests inspect an
 * fvkPolyWindow that is never shown: its construction, its camera and clipping operations, and its
 * refusal to render or save. The others use ShownSurfaceView, which puts the view into a host
 * window: load() adds a mesh to the scene, show() waits for the Interactor, and on_screen() reads
 * back the pixels. The screenshot tests compare the written file with those pixels, then make
 * saving fail in several ways and check that nothing is left behind or lost.
 */
#include "Screenshot.h"
#include "fvkPolyWindow.h"
#include "fvkSurface.h"
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"
#include "SmallDisk.h"
#include "TestData.h"

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkFollower.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkLODActor.h>
#include <vtkLegendScaleActor.h>
#include <vtkNew.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include <FL/x.H> // last: its X11 macros break other headers

using namespace TVX;
using namespace TVX::testing;

namespace {

// The surface view in a window of its own, away from the window's origin.
struct ShownSurfaceView {
  // The offsets are not zero, so code that mixes up view and window coordinates reads the wrong
  // pixels. The host is 460 by 340, leaving a margin of 30 at each side and 20 above and below.
  static constexpr int left = 30, top = 20, width = 400, height = 300;

  // Each test takes its own place at the bottom right of the screen, away
  // from the origin where other test processes show their windows.
  explicit ShownSurfaceView(int place) {
    Fl_Group::current(nullptr);
    host = std::make_unique<Fl_Double_Window>(width + 60, height + 40, "surface view");
    host->end();
    // Places run leftward in steps of the host's width plus 10. On a screen 1920 wide, place 0
    // starts at x = 1450 and place 3 at x = 40.
    host->position(Fl::w() - (place + 1) * (host->w() + 10), Fl::h() - host->h() - 10);
    view = std::make_unique<fvkPolyWindow>();
    // The view was built with no group open, so it has to be added by hand; the resize then places
    // it relative to the host.
    host->add(view->Interactor);
    view->Interactor->resize(left, top, width, height);
  }

  // Returns null if the file cannot be loaded, so callers assert on the result before going on.
  // The clipping range is set last because it starts from the near distance that ResetCamera
  // leaves.
  fvkSurface* load(const std::string& relative) {
    fvkSurface* surface = view->Surfaces.Add(relative, test_data_path(relative));
    if (!surface->Load())
      return nullptr;
    view->Renderer->AddActor(surface->LodActor);
    view->Renderer->ResetCamera();
    view->ResetClippingRange(1000);
    return surface;
  }

  bool show() {
    host->show();
    return run_until([&] { return view->Interactor->GetInitialized() != 0; }, 10);
  }

  // What the view shows on screen, read back from X.
  cv::Mat on_screen() {
    // Redraw only marks the widget as damaged; the flush makes FLTK draw it before the pixels are
    // read.
    view->Interactor->redraw();
    Fl::flush();
    const cv::Mat window = read_window(*host);
    // The crop shares the buffer of the whole window's picture; clone() gives the caller a
    // separate copy of just the view.
    return window(cv::Rect(left, top, width, height)).clone();
  }

  // Declared first, destroyed last: the view leaves the window before it goes.
  std::unique_ptr<Fl_Double_Window> host;
  std::unique_ptr<fvkPolyWindow> view;
};

int distinct_colours(const cv::Mat& rgb) {
  std::set<int> colours;
  for (int y = 0; y < rgb.rows; ++y)
    for (int x = 0; x < rgb.cols; ++x) {
      const Pixel p = pixel_at(rgb, x, y);
      // Packs the three channels into one 24-bit key, so different colours never collide: (74, 84,
      // 89) becomes 0x4A5459.
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  return static_cast<int>(colours.size());
}

bool near(const Pixel& a, const Pixel& b, int tolerance) {
  // The tolerance is inclusive and applies to each channel separately.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// A warm, mesh-coloured pixel: the surface colour (232, 202, 142) under light.
bool is_mesh_colour(const Pixel& p) {
  // At full light the red-blue gap is 232 - 142 = 90. It shrinks with the light: at half light it
  // is 45 and still passes, while below about 44 % the pixel no longer counts as mesh.
  return p.r > p.g && p.g > p.b && p.r - p.b > 40;
}

} // namespace

TEST(FvkPolyWindow, IsBuiltAsTheSurfaceView) {
  fvkPolyWindow view;
  EXPECT_STREQ(view.RenderWindow->GetWindowName(), "PolyWin");
  EXPECT_EQ(view.Interactor->GetDesiredUpdateRate(), 40);
  EXPECT_EQ(view.Interactor->GetStillUpdateRate(), 0.0001);
  EXPECT_EQ(view.Interactor->GetInteractorStyle(), view.Style);
  EXPECT_EQ(view.Style->GetDefaultRenderer(), view.Renderer);
  EXPECT_TRUE(view.Renderer->GetGradientBackground());
  EXPECT_TRUE(view.AxesMarker->MarkerWidget->GetEnabled());
  EXPECT_FALSE(view.AxesMarker->MarkerWidget->GetInteractive());

  // The ruler waits outside the renderer; the scene box and its labels are
  // inside but hidden.
  EXPECT_FALSE(view.Renderer->HasViewProp(view.Ruler));
  EXPECT_FALSE(view.Ruler->GetVisibility());
  EXPECT_TRUE(view.Renderer->HasViewProp(view.SceneBox.Actor));
  EXPECT_FALSE(view.SceneBox.Actor->GetVisibility());
  // A follower turns toward the camera it was given, so each label needs the renderer's active one
  // even while hidden.
  for (vtkFollower* label : view.SceneBox.FaceLabels.Followers) {
    EXPECT_TRUE(view.Renderer->HasViewProp(label));
    EXPECT_FALSE(label->GetVisibility());
    EXPECT_EQ(label->GetCamera(), view.Renderer->GetActiveCamera());
  }
  EXPECT_EQ(view.ClipPercent[4], 0);
  EXPECT_EQ(view.ClipPercent[5], 100);

  // The base class is built directly to show what differs: its desired update rate is 1 where the
  // surface view has 40. The render window already has the widget's size before anything is shown.
  fvkRenderingWindow base(0, 0, 50, 40, "VolWin");
  EXPECT_EQ(base.Interactor->GetDesiredUpdateRate(), 1);
  EXPECT_EQ(base.Interactor->w(), 50);
  EXPECT_EQ(base.RenderWindow->GetSize()[0], 50);
  EXPECT_EQ(base.RenderWindow->GetSize()[1], 40);
}

TEST(FvkRenderingWindow, CameraAndClippingOperations) {
  fvkPolyWindow view;
  vtkNew<vtkCubeSource> cube;
  // The box is off centre along z, so a camera reset to the scene has a focal point at z = 40,
  // which cannot be mistaken for the origin.
  cube->SetBounds(-10, 10, -20, 20, 30, 50);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(cube->GetOutputPort());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  view.Renderer->AddActor(actor);

  vtkCamera* camera = view.Renderer->GetActiveCamera();
  // Starts with an unusual near distance and a far distance much too short. The call must keep the
  // first and replace the second with 2.5 + 30 + 50 + 1000 = 1082.5, where 30 and 50 are the
  // cube's z bounds.
  camera->SetClippingRange(2.5, 3);
  view.ResetClippingRange(1000);
  EXPECT_EQ(camera->GetClippingRange()[0], 2.5) << "the near distance is kept";
  EXPECT_NEAR(camera->GetClippingRange()[1], 2.5 + 30 + 50 + 1000, 1e-9);

  // SetCameraView replaces the camera object, so settings such as parallel projection have to be
  // carried over, and labels must be pointed at the new camera or they would go on facing the old
  // one.
  camera->ParallelProjectionOn();
  view.SetCameraView(nullptr, 10000);
  vtkCamera* fresh = view.Renderer->GetActiveCamera();
  EXPECT_NE(fresh, camera);
  EXPECT_TRUE(fresh->GetParallelProjection());
  EXPECT_NEAR(fresh->GetFocalPoint()[2], 40, 1e-9) << "reset to the scene";
  EXPECT_EQ(view.SceneBox.FaceLabels.Followers[0]->GetCamera(), fresh);

  vtkNew<vtkTransform> turn;
  // A quarter turn about y moves the viewing direction from the z axis to the x axis. Only the
  // absolute value is compared, so either direction along x is accepted.
  turn->RotateY(90);
  view.SetCameraView(turn, 10000);
  const double* direction = view.Renderer->GetActiveCamera()->GetDirectionOfProjection();
  EXPECT_NEAR(std::fabs(direction[0]), 1, 1e-9) << "the transform turns the new camera";

  view.FitBoundingBoxToScene();
  double fitted[6];
  view.SceneBox.LastBounds.GetBounds(fitted);
  EXPECT_EQ(fitted[4], 30);
  EXPECT_EQ(fitted[5], 50);

  // This surface is only listed, never loaded; its box labels must still be given the active
  // camera.
  fvkSurface* surface = view.Surfaces.Add("cube", "");
  view.UpdateLabelCameras();
  EXPECT_EQ(surface->CornerBoundingBox.FaceLabels.Followers[5]->GetCamera(),
            view.Renderer->GetActiveCamera());

  view.RemoveAllViewProps();
  EXPECT_EQ(view.Renderer->GetViewProps()->GetNumberOfItems(), 0);
}

TEST(FvkPolyWindow, ShowsAMeshWithItsDecorations) {
  OMBRELIS_REQUIRE_DATA("meshes/Wuson.stl");
  ShownSurfaceView shown(0);
  ASSERT_NE(shown.load("meshes/Wuson.stl"), nullptr);
  ASSERT_TRUE(shown.show());
  const cv::Mat view = shown.on_screen();
  const int w = ShownSurfaceView::width, h = ShownSurfaceView::height;

  // Gradient background: the interface colour at the top, black at the bottom.
  EXPECT_TRUE(near(pixel_at(view, w - 3, 0), Pixel{74, 84, 89}, 3)) << pixel_at(view, w - 3, 0);
  // Both samples come from a column near the right edge, clear of the mesh in the middle and of
  // the marker at the lower left.
  EXPECT_TRUE(near(pixel_at(view, w - 3, h - 1), Pixel{0, 0, 0}, 3)) << pixel_at(view, w - 3, h - 1);

  // The mesh fills the middle, Phong-shaded: many tones of its colour.
  const cv::Mat middle = view(cv::Rect(w / 3, h / 3, w / 3, h / 3));
  int mesh_pixels = 0;
  std::set<int> tones;
  for (int y = 0; y < middle.rows; ++y)
    for (int x = 0; x < middle.cols; ++x) {
      const Pixel p = pixel_at(middle, x, y);
      if (is_mesh_colour(p)) {
        ++mesh_pixels;
        tones.insert(p.r);
      }
    }
  // The middle is 133 by 100 pixels, so more than 3325 of its 13300 must have the mesh colour.
  EXPECT_GT(mesh_pixels, middle.rows * middle.cols / 4);
  EXPECT_GT(tones.size(), 40u) << "smooth shading, not flat facets";

  // The orientation marker covers the lower-left 17 % of the view: strongly
  // coloured (red, green, blue or cyan) pixels there and nowhere else.
  const int corner_w = static_cast<int>(0.17 * w), corner_h = static_cast<int>(0.17 * h);
  int marker_inside = 0, marker_outside = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Pixel p = pixel_at(view, x, y);
      const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
      // The background, at most 89 in any channel, is too dark to count as vivid, and mesh pixels
      // are excluded explicitly, so what remains is the marker.
      const bool vivid = high > 150 && high - low > 100 && !is_mesh_colour(p);
      if (!vivid)
        continue;
      const bool in_corner = x < corner_w + 2 && y >= h - corner_h - 2;
      (in_corner ? marker_inside : marker_outside)++;
    }
  EXPECT_GT(marker_inside, 100);
  EXPECT_EQ(marker_outside, 0);
}

TEST(SaveScreenshot, WritesWhatTheViewShows) {
  OMBRELIS_REQUIRE_DATA("meshes/Spider_binary.stl");
  ShownSurfaceView shown(1);
  ASSERT_NE(shown.load("meshes/Spider_binary.stl"), nullptr);
  ASSERT_TRUE(shown.show());
  // Taken before saving, as the reference the file is compared with.
  const cv::Mat view = shown.on_screen();

  TempDir dir;
  // Kept for a look when asked for: OMBRELIS_KEEP_SCREENSHOT=path.
  const char* keep = std::getenv("OMBRELIS_KEEP_SCREENSHOT");
  const std::string path = keep ? std::string(keep) : dir.file("Surface_View.png");
  ASSERT_TRUE(save_screenshot(path, shown.view->RenderWindow));

  cv::Mat written = cv::imread(path, cv::IMREAD_COLOR);
  ASSERT_FALSE(written.empty());
  // OpenCV reads files as BGR, while the reference picture is RGB; without the swap, red and blue
  // would differ.
  cv::cvtColor(written, written, cv::COLOR_BGR2RGB);
  ASSERT_EQ(written.cols, ShownSurfaceView::width);
  ASSERT_EQ(written.rows, ShownSurfaceView::height);
  // Two blank pictures would also match each other, so the file must first prove that it has
  // content.
  EXPECT_GT(distinct_colours(written), 500) << "not blank";
  cv::Mat difference;
  cv::absdiff(written, view, difference);
  // The infinity norm is the largest difference of any channel at any pixel, so a single wrong
  // pixel is enough to fail.
  EXPECT_LE(cv::norm(difference, cv::NORM_INF), 2) << "the file holds what the view shows";
}

TEST(SaveScreenshot, ReportsFailureAndLeavesNoFile) {
  TempDir dir;
  ShownSurfaceView shown(2);
  // The view is really shown, because a view that was never shown is refused as well. This way the
  // path or the null window is what makes each call fail.
  ASSERT_TRUE(shown.show());

  EXPECT_FALSE(save_screenshot("", shown.view->RenderWindow));
  EXPECT_FALSE(save_screenshot(dir.file("no_window.png"), nullptr));
  EXPECT_FALSE(std::filesystem::exists(dir.file("no_window.png")));

  // A folder that cannot exist, whoever runs the test: its parent is a file.
  std::ofstream(dir.file("a_file")) << "x";
  const std::string unwritable = dir.file("a_file/shot.png");
  EXPECT_FALSE(save_screenshot(unwritable, shown.view->RenderWindow));
  EXPECT_FALSE(std::filesystem::exists(unwritable));
  EXPECT_FALSE(save_screenshot(dir.file("missing_folder/shot.png"), shown.view->RenderWindow));
  // Counts every entry in the folder, so a leftover temporary file or a newly created
  // missing_folder would show up as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "nothing written beside the file made here";
}

// A screenshot that cannot be finished never costs the file it replaces,
// nor a device a link under that name leads to.
TEST(SaveScreenshot, AFullDiskOrADeviceKeepsWhatWasThere) {
  OMBRELIS_REQUIRE_DATA("meshes/Spider_binary.stl");
  ShownSurfaceView shown(3);
  ASSERT_NE(shown.load("meshes/Spider_binary.stl"), nullptr);
  ASSERT_TRUE(shown.show());
  TempDir dir;
  // Declared after the folder it sits on, so it is destroyed before that folder is.
  TVX::testing::SmallDisk disk(dir.path(), 1 << 20);
  OMBRELIS_REQUIRE_SMALL_DISK(disk);
  std::ofstream(dir.file("shot.png")) << "an older picture";
  // The old picture is written first, while there is room. Only 4096 of the 1048576 bytes are then
  // left, too few for the new picture.
  disk.fill_leaving(4 << 10);
  EXPECT_FALSE(save_screenshot(dir.file("shot.png"), shown.view->RenderWindow));
  std::ifstream old(dir.file("shot.png"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "an older picture");
  // A partly written file under another name would make this three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
            2)
      << "the old file and the filler only";

  std::filesystem::create_symlink("/dev/null", dir.file("device.png"));
  EXPECT_FALSE(save_screenshot(dir.file("device.png"), shown.view->RenderWindow));
  // is_symlink looks at the link itself, so this fails if the link was replaced by a regular file.
  // The next check looks at the device behind it.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("device.png")));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Layouts leave some views off screen, yet commands render every view and
// "All Views" saves each of them.
TEST(FvkPolyWindow, AViewNeverShownRendersNoWindowAndSavesNoScreenshot) {
  TempDir dir;
  fvkPolyWindow view;
  // The process id makes the title unique, so the search cannot find a window of another test
  // process.
  const std::string name = "unshown surface view " + std::to_string(getpid());
  view.RenderWindow->SetWindowName(name.c_str());
  // Rendering is requested through both the render window and the interactor, and neither may open
  // a top-level window of its own.
  view.RenderWindow->Render();
  view.Interactor->Render();
  EXPECT_FALSE(top_level_window_named(name.c_str()));
  EXPECT_FALSE(save_screenshot(dir.file("hidden.png"), view.RenderWindow));
  EXPECT_FALSE(std::filesystem::exists(dir.file("hidden.png")));
}
