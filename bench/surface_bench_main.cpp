// Times SURFACE / Decimate... at 70 % on the surface the program extracts
// from a DICOM series, and one interactive frame of the volume view with that
// surface shown beside the volume (SURFACE / Render / Show In Volume View)
// against the same frame without it, for each mapper, with the surface as
// extracted and after decimation.
//   surface_bench DICOM_FOLDER [ISO_VALUE] [FRAMES]
// Without an iso value the panel's starting one is taken: a third of the way
// up the volume's range, which on the 420-slice CT is its skin
// (bench/run-surfaces passes its bone, 300 HU).
#include "BenchKit.h"
#include "RenderTimings.h"
#include "SurfaceDecimation.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include "vtkFlRenderWindowInteractor.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace TVX;
using namespace TVX::bench;

namespace {

struct FrameTimes {
  double slowest = 0;
  double median = 0;
};

// The frames drawn while the camera turns in small steps at the
// interactor's desired (interactive) update rate: the slowest (the target is
// about every frame) and the median.
FrameTimes interactive_frames(fvkVolumeWindow& view, int frames) {
  const std::vector<double> seconds = interactive_frame_times(view, frames);
  return {seconds.back(), median(seconds)};
}

struct FrameRow {
  const char* mapper;
  FrameTimes without_surface;
  FrameTimes with_surface;
};

// Each mapper's slowest frame without the surface, then with it.
std::vector<FrameRow> frame_rows(fvkVolumeWindow& view, fvkVolume& volume, fvkSurface& surface,
                                 int frames) {
  struct Mode {
    const char* name;
    void (fvkVolume::*set)(vtkImageData*);
  } modes[] = {{"CPU fixed point", &fvkVolume::SetMapperToFixedPoint},
               {"GPU ray cast", &fvkVolume::SetMapperToGPU}};
  std::vector<FrameRow> rows;
  for (const Mode& mode : modes) {
    (volume.*mode.set)(volume.ImageData);
    FrameRow row{mode.name, {}, {}};
    row.without_surface = interactive_frames(view, frames);
    // As SURFACE / Render / Show In Volume View shows it.
    surface.ShowInVolumeView(view.Renderer);
    render_with_draw_times(view.RenderWindow);
    row.with_surface = interactive_frames(view, frames);
    surface.RemoveFromVolumeView();
    rows.push_back(row);
  }
  return rows;
}

bool print_rows(const char* surface_name, const std::vector<FrameRow>& rows) {
  bool met = true;
  for (const FrameRow& row : rows) {
    const double ratio = row.with_surface.slowest / row.without_surface.slowest;
    met = met && ratio <= 1.5;
    std::printf("600 x 600 interactive frames, %-16s %-18s slowest %6.3f s without, %6.3f s "
                "with (x%.2f); median %6.3f s without, %6.3f s with\n",
                row.mapper, surface_name, row.without_surface.slowest, row.with_surface.slowest,
                ratio, row.without_surface.median, row.with_surface.median);
  }
  return met;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: surface_bench DICOM_FOLDER [ISO_VALUE] [FRAMES]\n";
    return 2;
  }
  double iso = argc > 2 ? std::stod(argv[2]) : -1;
  const int frames = argc > 3 ? std::stoi(argv[3]) : 10;

  VolumeViewWindow window(600, "surface_bench");
  fvkVolumeWindow& view = window.View;
  std::ostringstream console;
  std::streambuf* const standard_output = std::cout.rdbuf(console.rdbuf());
  fvkVolume* volume = add_dicom_quietly(view, argv[1]);
  if (!volume) {
    std::cout.rdbuf(standard_output);
    return 1;
  }
  if (iso < 0)
    iso = static_cast<int>((volume->ScalarRange[1] - volume->ScalarRange[0]) / 3.0 +
                           volume->ScalarRange[0]);
  const double whole_box[6] = {0, 100, 0, 100, 0, 100};
  // Extraction works on what the live preview shows, as in the program.
  fvkIsoSurfacePreview& preview = volume->IsoSurfacePreview;
  preview.Build(volume->ScalarRange, iso, volume->ImageData);
  preview.Shown = true;
  vtkSmartPointer<vtkPolyData> extracted;
  extracted.TakeReference(
      preview.ExtractSurface(whole_box, static_cast<int>(iso), volume->ImageData));
  preview.Clear();
  std::cout.rdbuf(standard_output);
  if (!extracted || extracted->GetNumberOfCells() == 0) {
    std::cerr << "no surface at iso " << iso << "\n";
    return 1;
  }

  // The surface as the extraction command leaves it in the surface view.
  fvkSurface surface("0-surface.stl", "");
  surface.PolyData->DeepCopy(extracted);
  extracted = nullptr;
  surface.Normals->Update();
  const int* d = volume->Dimensions;
  std::printf("cores: %u; series %d x %d x %d; surface at iso %g: %lld triangles, %lld vertices\n",
              std::thread::hardware_concurrency(), d[0], d[1], d[2], iso,
              static_cast<long long>(surface.PolyData->GetNumberOfCells()),
              static_cast<long long>(surface.PolyData->GetNumberOfPoints()));

  bool met = print_rows("extracted surface", frame_rows(view, *volume, surface, frames));

  if (argc > 4 && std::string(argv[4]) == "frames-only")
    return met ? 0 : 1;
  const auto start = Clock::now();
  decimate_surface(surface, 45, 70);
  const double decimation_seconds = seconds_since(start);
  std::printf("Decimate... at 70 %% (feature angle 45): %.2f s, %lld triangles and %lld vertices "
              "left\n",
              decimation_seconds, static_cast<long long>(surface.PolyData->GetNumberOfCells()),
              static_cast<long long>(surface.PolyData->GetNumberOfPoints()));

  met = print_rows("decimated surface", frame_rows(view, *volume, surface, frames)) && met;
  std::printf("%s (target: no frame slower than 1.5x the view without the surface)\n",
              met ? "target met" : "target missed");
  return met ? 0 : 1;
}
