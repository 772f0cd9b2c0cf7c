// Times wheel stepping in the axial slice view with a large CT shown in the
// three slice views and the volume view (CPU ray caster), as the program
// shows an imported series. Each step is one wheel notch delivered to the
// axial view's widget, timed until the views it changes have rendered a
// frame: the three slice views, and the volume view where it shows the slice
// planes (--slice-planes; hidden, as at the program's start, otherwise).
//   slice_bench DICOM_FOLDER [--steps N] [--oblique] [--slice-planes]
//               [--screenshot-hold SECONDS]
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

#include <vtkImagePlaneWidget.h>
#include <vtkRenderWindow.h>

#include <FL/Fl.H>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::bench;

namespace {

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
    std::cerr << "usage: slice_bench DICOM_FOLDER [--steps N] [--oblique] [--slice-planes] "
                 "[--screenshot-hold S]\n";
    return 2;
  }
  const std::string folder = argv[1];
  int steps = 50;
  int oblique = 0;
  bool slice_planes = false;
  double hold = 0;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--steps") && i + 1 < argc)
      steps = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--oblique"))
      oblique = 1;
    else if (!std::strcmp(argv[i], "--slice-planes"))
      slice_planes = true;
    else if (!std::strcmp(argv[i], "--screenshot-hold") && i + 1 < argc)
      hold = std::atof(argv[++i]);
  }

  constexpr int side = 480;
  FourViews four(side, "slice bench", oblique != 0);
  const auto loadStart = Clock::now();
  fvkVolume* volume = add_dicom_quietly(*four.VolumeView, folder);
  const double loadSeconds = seconds_since(loadStart);
  if (!four.Show(volume))
    return 1;
  fvkSliceViews* views = four.Views.get();
  if (slice_planes) {
    // As VOLUME / Render / Slice Planes shows them.
    for (vtkImagePlaneWidget* plane : volume->PlaneWidgets.Widgets) {
      plane->SetEnabled(1);
      plane->InteractionOff();
      plane->SetTextureVisibility(1);
    }
    four.VolumeView->RenderWindow->Render();
  }
  // Counted from the first step on.
  FrameCounter counter;
  four.Watch(counter);

  std::printf("volume %d x %d x %d, %s reslicing, views %d x %d, load %.2f s\n",
              volume->Dimensions[0], volume->Dimensions[1], volume->Dimensions[2],
              oblique ? "oblique" : "axis-aligned", side, side, loadSeconds);

  // Half the steps toward the head and half back, from the middle slice.
  // The volume view's picture changes with the slice only where it shows
  // the slice planes.
  vtkFlRenderWindowInteractor& axial = *views->Axial->Interactor;
  std::vector<double> times;
  const bool volume_view_changes = volume->ShowsSlicePositions();
  std::printf("slice planes in the volume view: %s\n", volume_view_changes ? "shown" : "hidden");
  if (!time_steps(counter, steps, [&](int step) { send_wheel(axial, step <= steps / 2 ? -1 : 1); },
                  times, {true, true, true, volume_view_changes}))
    return 1;
  const double middle = median(times);
  const double slowest = *std::max_element(times.begin(), times.end());
  std::printf("axial slice after the steps: %d\n", volume->SliceIndex[2]);
  print_frame_costs(counter);
  std::printf("BENCH steps=%d median=%.4f slowest=%.4f load=%.2f\n", steps, middle, slowest,
              loadSeconds);

  if (hold > 0) {
    const int middle = views->Axial->Interactor->w() / 2;
    MouseDrag{*views->Axial->Interactor, middle, middle, middle + 60, middle + 40, 8}.run();
    MouseDrag{*views->Coronal->Interactor, 40, 60, 70, 30, 8}.run();
    std::printf("after the drags: slices %d %d %d, window %.1f level %.1f\n", volume->SliceIndex[0],
                volume->SliceIndex[1], volume->SliceIndex[2],
                views->Sagittal->Viewer->GetColorWindow(), views->Sagittal->Viewer->GetColorLevel());
    std::fflush(stdout);
    const auto start = Clock::now();
    while (seconds_since(start) < hold)
      Fl::wait(0.05);
  }
  return 0;
}
