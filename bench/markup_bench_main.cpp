// Times dragging a ruler's end point in the axial slice view with a large
// CT shown in the three slice views and the volume view (CPU ray caster),
// the ruler shown in all four. Each step is one mouse move delivered to the
// axial view's widget, timed until all four views have rendered a frame.
//   markup_bench DICOM_FOLDER [--moves N] [--screenshot-hold SECONDS]
// Prints one line per figure and a final "BENCH" line:
//   BENCH moves=N median=S slowest=S
#include "BenchKit.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkMarkupHost.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDistanceRepresentation.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorObserver.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkResliceCursorWidget.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::bench;

namespace {

// The volume view's renderer for the crosshair, the CT's bounds for its arms.
struct BenchHost : fvkMarkupHost {
  void ShowMarkupCoordinates(const double*) override {}
  void UpdateMarkupTree(fvkMarkupKind) override {}
  double GetCrosshairThickness() const override { return 1; }
  vtkRenderer* GetMarkupCrosshairRenderer() const override { return Renderer; }
  bool GetSelectedVolumeBoundsSize(double size[3]) const override {
    Volume->GetBoundsSize(size);
    return true;
  }
  vtkRenderer* Renderer = nullptr;
  fvkVolume* Volume = nullptr;
};

// What a still frame of each view costs, for scale.
void print_still_frames(const char* when, fvkSliceViews* views, fvkVolumeWindow* volumeView) {
  vtkRenderWindow* windows[4] = {views->GetView(0)->Viewer->GetRenderWindow(),
                                 views->GetView(1)->Viewer->GetRenderWindow(),
                                 views->GetView(2)->Viewer->GetRenderWindow(),
                                 volumeView->RenderWindow};
  const char* names[4] = {"sagittal", "coronal", "axial", "volume"};
  for (int i = 0; i < 4; ++i) {
    const auto start = Clock::now();
    for (int k = 0; k < 5; ++k)
      windows[i]->Render();
    std::printf("%s view %s: still frame %.4f s\n", names[i], when, seconds_since(start) / 5);
  }
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: markup_bench DICOM_FOLDER [--moves N] [--screenshot-hold S]\n";
    return 2;
  }
  const std::string folder = argv[1];
  int moves = 50;
  double hold = 0;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--moves") && i + 1 < argc)
      moves = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--screenshot-hold") && i + 1 < argc)
      hold = std::atof(argv[++i]);
  }

  constexpr int side = 480;
  Fl_Group::current(nullptr);
  Fl_Double_Window host(4 * side, side, "markup bench");
  auto* volumeView = new fvkVolumeWindow(side, side);
  auto* views = new fvkSliceViews;
  views->CreateAxialView(0, 0, side, side);
  views->CreateCoronalView(0, 0, side, side);
  views->CreateSagittalView(0, 0, side, side);
  host.end();
  volumeView->Interactor->Initialize();
  volumeView->Interactor->SetDesiredUpdateRate(40);
  volumeView->Interactor->position(0, 0);
  for (int i = 0; i < 3; ++i)
    views->GetView(i)->Interactor->position((i + 1) * side, 0);
  host.show();

  std::ostringstream console;
  std::streambuf* const standardOutput = std::cout.rdbuf(console.rdbuf());
  fvkVolume* volume = volumeView->AddDicomVolume("ct", folder);
  std::cout.rdbuf(standardOutput);
  if (!volume) {
    std::cerr << "import failed: " << folder << "\n";
    return 1;
  }
  volume->Selected = true;
  views->SetVolume(volume, volumeView);
  views->ResetViews(volume);
  volumeView->Renderer->ResetCamera();

  const auto ready = [&] {
    for (int i = 0; i < 3; ++i) {
      auto* window =
          vtkGenericOpenGLRenderWindow::SafeDownCast(views->GetView(i)->Viewer->GetRenderWindow());
      if (window && !window->GetReadyForRendering())
        return false;
    }
    return true;
  };
  if (!wait_until(ready, 2)) {
    for (int i = 0; i < 3; ++i)
      views->GetView(i)->Interactor->flush();
    volumeView->Interactor->flush();
  }
  if (!wait_until(ready, 30)) {
    std::cerr << "the views never drew\n";
    return 1;
  }

  // The ruler, registered in the four views as the main window does it.
  BenchHost markupHost;
  markupHost.Renderer = volumeView->Renderer;
  markupHost.Volume = volume;
  fvkDistanceWidget3DManager rulers(&markupHost);
  for (int i : {0, 1, 2})
    rulers.AddView(views->GetView(i)->Interactor,
                   views->GetView(i)->Viewer->GetResliceCursorWidget()->GetPriority() + 0.01);
  rulers.AddView(volumeView->Interactor, volumeView->Style->GetPriority() + 0.01);

  vtkRenderer* axialRenderer = views->Axial->Viewer->GetRenderer();
  vtkFlRenderWindowInteractor& axial = *views->Axial->Interactor;
  const double sliceZ = views->Axial->Viewer->GetResliceCursor()->GetCenter()[2];
  const auto world_at = [&](int x, int y, double p[3]) {
    vtkInteractorObserver::ComputeDisplayToWorld(axialRenderer, x, side - 1 - y, 0.5, p);
    p[2] = sliceZ;
  };
  double p1[3], p2[3];
  world_at(side / 2 - 120, side / 2 + 60, p1);
  world_at(side / 2 + 60, side / 2 - 40, p2);
  print_still_frames("without the ruler", views, volumeView);
  fvkMarkupGroup* ruler = rulers.CreateMarkupAt(p1, p2);
  print_still_frames("with the ruler", views, volumeView);
  views->Render();
  volumeView->RenderWindow->Render();
  Fl::flush();

  FrameCounter counter;
  for (int i = 0; i < 3; ++i)
    counter.watch(views->GetView(i)->Viewer->GetRenderWindow(), i);
  counter.watch(volumeView->RenderWindow, 3);

  std::printf("volume %d x %d x %d, views %d x %d\n", volume->Dimensions[0], volume->Dimensions[1],
              volume->Dimensions[2], side, side);

  // Press on the second end point, then the moves, each timed.
  double display[3];
  vtkInteractorObserver::ComputeWorldToDisplay(axialRenderer, p2[0], p2[1], p2[2], display);
  const int x0 = static_cast<int>(std::lround(display[0]));
  const int y0 = side - 1 - static_cast<int>(std::lround(display[1]));
  send_mouse(axial, FL_MOVE, x0, y0);
  send_mouse(axial, FL_PUSH, x0, y0);
  std::vector<double> times;
  for (int move = 1; move <= moves; ++move) {
    const std::array<int, 4> before = counter.frames();
    const auto start = Clock::now();
    send_mouse(axial, FL_DRAG, x0 + move * 2, y0 + move);
    const bool rendered = wait_until([&] { return counter.all_rendered_since(before); }, 30);
    times.push_back(seconds_since(start));
    if (!rendered) {
      std::cerr << "move " << move << ": a view did not render\n";
      return 1;
    }
  }
  send_mouse(axial, FL_RELEASE, x0 + moves * 2, y0 + moves);

  double moved[3];
  ruler->Get<fvkDistanceWidget3D>(3)->GetDistanceRepresentation()->GetPoint2WorldPosition(moved);
  std::printf("end point in the volume view: (%.1f, %.1f, %.1f) from (%.1f, %.1f, %.1f)\n",
              moved[0], moved[1], moved[2], p2[0], p2[1], p2[2]);
  const double middle = median(times);
  const double slowest = *std::max_element(times.begin(), times.end());
  const char* names[4] = {"sagittal", "coronal", "axial", "volume"};
  for (int i = 0; i < 4; ++i)
    std::printf("%s view: %d frames, %.4f s per frame\n", names[i], counter.windows[i].frames,
                counter.windows[i].frames ? counter.windows[i].seconds / counter.windows[i].frames
                                          : 0.0);
  std::printf("BENCH moves=%d median=%.4f slowest=%.4f\n", moves, middle, slowest);
  std::fflush(stdout);

  if (hold > 0) {
    const auto start = Clock::now();
    while (seconds_since(start) < hold)
      Fl::wait(0.05);
  }
  rulers.RemoveAll();
  host.hide();
  return 0;
}
