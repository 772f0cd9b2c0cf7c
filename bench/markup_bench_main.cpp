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

#include <vtkDistanceRepresentation.h>
#include <vtkInteractorObserver.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkResliceCursorWidget.h>

#include <FL/Fl.H>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::bench;

namespace {

// The volume view's renderer for the crosshair, the CT's bounds for its arms.
struct BenchHost : fvkMarkupHost {
  void ShowMarkupCoordinates(const double*) override {}
  void ClearMarkupCoordinates() override {}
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
void print_still_frames(const char* when, const FourViews& four) {
  const std::array<vtkRenderWindow*, 4> windows = four.RenderWindows();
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
  FourViews four(side, "markup bench", false);
  fvkVolume* volume = four.ShowDicom(folder);
  if (!volume)
    return 1;
  fvkSliceViews* views = four.Views.get();
  fvkVolumeWindow* volumeView = four.VolumeView.get();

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
  print_still_frames("without the ruler", four);
  fvkMarkupGroup* ruler = rulers.CreateMarkupAt(p1, p2);
  print_still_frames("with the ruler", four);
  views->Render();
  volumeView->RenderWindow->Render();
  Fl::flush();

  FrameCounter counter;
  four.Watch(counter);
  std::printf("volume %d x %d x %d, views %d x %d\n", volume->Dimensions[0], volume->Dimensions[1],
              volume->Dimensions[2], side, side);

  // Press on the second end point, then the moves, each timed.
  double display[3];
  vtkInteractorObserver::ComputeWorldToDisplay(axialRenderer, p2[0], p2[1], p2[2], display);
  const int x0 = static_cast<int>(std::lround(display[0]));
  const int y0 = side - 1 - static_cast<int>(std::lround(display[1]));
  const MouseDrag drag{axial, x0, y0, x0 + 2 * moves, y0 + moves, moves};
  drag.press();
  std::vector<double> times;
  if (!time_steps(counter, moves, [&](int move) { drag.move(move); }, times))
    return 1;
  drag.release();

  double moved[3];
  ruler->Get<fvkDistanceWidget3D>(3)->GetDistanceRepresentation()->GetPoint2WorldPosition(moved);
  std::printf("end point in the volume view: (%.1f, %.1f, %.1f) from (%.1f, %.1f, %.1f)\n",
              moved[0], moved[1], moved[2], p2[0], p2[1], p2[2]);
  print_frame_costs(counter);
  std::printf("BENCH moves=%d median=%.4f slowest=%.4f\n", moves, median(times),
              *std::max_element(times.begin(), times.end()));
  std::fflush(stdout);

  if (hold > 0) {
    const auto start = Clock::now();
    while (seconds_since(start) < hold)
      Fl::wait(0.05);
  }
  rulers.RemoveAll();
  return 0;
}
