// Times wheel stepping in the axial slice view with a large CT shown in the
// three slice views and the volume view (CPU ray caster), as the program
// shows an imported series. Each step is one wheel notch delivered to the
// axial view's widget, timed until all four views have rendered a frame.
//   slice_bench DICOM_FOLDER [--steps N] [--oblique] [--screenshot-hold SECONDS]
// With --screenshot-hold the program then drags the cursor centre in the
// axial view and window and level in the coronal view, as a user would, and
// keeps the window up for that long so the screen can be captured.
// Prints one line per figure and a final "BENCH" line:
//   BENCH steps=N median=S slowest=S load=S
#include "BenchKit.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderWindow.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include <algorithm>
#include <array>
#include <chrono>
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

void drag(Fl_Widget& widget, int x0, int y0, int x1, int y1) {
  send_mouse(widget, FL_MOVE, x0, y0);
  send_mouse(widget, FL_PUSH, x0, y0);
  for (int i = 1; i <= 8; ++i)
    send_mouse(widget, FL_DRAG, x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8);
  send_mouse(widget, FL_RELEASE, x1, y1);
}

void send_wheel(Fl_Widget& widget, int dy) {
  Fl::e_x = widget.w() / 2;
  Fl::e_y = widget.h() / 2;
  Fl::e_x_root = widget.x() + Fl::e_x;
  Fl::e_y_root = widget.y() + Fl::e_y;
  Fl::e_dx = 0;
  Fl::e_dy = dy;
  Fl::e_state = 0;
  widget.handle(FL_MOUSEWHEEL);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: slice_bench DICOM_FOLDER [--steps N] [--oblique] [--screenshot-hold S]\n";
    return 2;
  }
  const std::string folder = argv[1];
  int steps = 50;
  int oblique = 0;
  double hold = 0;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--steps") && i + 1 < argc)
      steps = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--oblique"))
      oblique = 1;
    else if (!std::strcmp(argv[i], "--screenshot-hold") && i + 1 < argc)
      hold = std::atof(argv[++i]);
  }

  constexpr int side = 480;
  Fl_Group::current(nullptr);
  Fl_Double_Window host(4 * side, side, "slice bench");
  auto* volumeView = new fvkVolumeWindow(side, side);
  auto* views = new fvkSliceViews;
  views->Oblique = oblique;
  views->CreateAxialView(0, 0, side, side);
  views->CreateCoronalView(0, 0, side, side);
  views->CreateSagittalView(0, 0, side, side);
  host.end();
  volumeView->Interactor->position(0, 0);
  for (int i = 0; i < 3; ++i)
    views->GetView(i)->Interactor->position((i + 1) * side, 0);
  host.show();

  // The series' tag lines are not part of the figures.
  std::ostringstream console;
  std::streambuf* const standardOutput = std::cout.rdbuf(console.rdbuf());
  const auto loadStart = Clock::now();
  fvkVolume* volume = volumeView->AddDicomVolume("ct", folder);
  const double loadSeconds = seconds_since(loadStart);
  std::cout.rdbuf(standardOutput);
  if (!volume) {
    std::cerr << "import failed: " << folder << "\n";
    return 1;
  }
  volume->Selected = true;
  views->SetVolume(volume, volumeView);
  views->ResetViews(volume);

  FrameCounter counter;
  // Counted from the first step on.
  for (int i = 0; i < 3; ++i)
    counter.watch(views->GetView(i)->Viewer->GetRenderWindow(), i);
  counter.watch(volumeView->RenderWindow, 3);

  // Every view drawn once, so each step below is a frame of a live view.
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
  views->Render();
  volumeView->RenderWindow->Render();
  Fl::flush();

  std::printf("volume %d x %d x %d, %s reslicing, views %d x %d, load %.2f s\n",
              volume->Dimensions[0], volume->Dimensions[1], volume->Dimensions[2],
              oblique ? "oblique" : "axis-aligned", side, side, loadSeconds);

  // Half the steps toward the head and half back, from the middle slice.
  vtkFlRenderWindowInteractor& axial = *views->Axial->Interactor;
  for (auto& window : counter.windows) {
    window.frames = 0;
    window.seconds = 0;
  }
  std::vector<double> times;
  for (int step = 0; step < steps; ++step) {
    const std::array<int, 4> before = counter.frames();
    const auto start = Clock::now();
    send_wheel(axial, step < steps / 2 ? -1 : 1);
    const bool rendered = wait_until([&] { return counter.all_rendered_since(before); }, 30);
    times.push_back(seconds_since(start));
    if (!rendered) {
      std::cerr << "step " << step << ": a view did not render\n";
      return 1;
    }
  }
  const double middle = median(times);
  const double slowest = *std::max_element(times.begin(), times.end());
  std::printf("axial slice after the steps: %d\n", volume->SliceIndex[2]);
  const char* names[4] = {"sagittal", "coronal", "axial", "volume"};
  for (int i = 0; i < 4; ++i)
    std::printf("%s view: %d frames, %.4f s per frame\n", names[i], counter.windows[i].frames,
                counter.windows[i].frames ? counter.windows[i].seconds / counter.windows[i].frames
                                          : 0.0);
  std::printf("BENCH steps=%d median=%.4f slowest=%.4f load=%.2f\n", steps, middle, slowest,
              loadSeconds);

  if (hold > 0) {
    const int middle = views->Axial->Interactor->w() / 2;
    drag(*views->Axial->Interactor, middle, middle, middle + 60, middle + 40);
    drag(*views->Coronal->Interactor, 40, 60, 70, 30);
    std::printf("after the drags: slices %d %d %d, window %.1f level %.1f\n", volume->SliceIndex[0],
                volume->SliceIndex[1], volume->SliceIndex[2],
                views->Sagittal->Viewer->GetColorWindow(), views->Sagittal->Viewer->GetColorLevel());
    std::fflush(stdout);
    const auto start = Clock::now();
    while (seconds_since(start) < hold)
      Fl::wait(0.05);
  }
  host.hide();
  return 0;
}
