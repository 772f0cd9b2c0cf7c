// Times the iso-surface extraction and one interactive frame of the volume
// view on a DICOM series loaded as the program loads it (16-bit unsigned
// voxels rescaled over the series' range to 0..65535):
//   (A) fvkIsoSurfacePreview::ExtractSurface over the whole box,
//   (B) a plain vtkMarchingCubes on the same image at the same value, as the
//       extraction ran before it was made at flying-edges speed,
//   (C) vtkFlyingEdges3D on it, for reference,
//   (D) the command's extraction up to the new surface holding the mesh, and
//   (E) the same as it was done before: marching cubes, then a deep copy,
// each with its triangle count and the peak memory it added (targets: A
// within 1.5 times C's time, A's and D's peaks no higher than B's and E's), then one
// interactive frame of a 600 x 600 volume view with each mapper, set up as the
// program sets it up at its first start, and of the iso-surface preview.
//   volume_bench DICOM_FOLDER [ISO_VALUE] [RUNS]
#include "BenchKit.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkCamera.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkLODProp3D.h>
#include <vtkMarchingCubes.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include "vtkFlRenderWindowInteractor.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace TVX;
using namespace TVX::bench;

namespace {

// A memory figure of this process from /proc, in KiB: VmRSS now, VmHWM its
// peak since the last reset.
long status_kib(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0)
      return std::stol(line.substr(std::string(key).size()));
  return 0;
}
void reset_peak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

struct Measure {
  double seconds = 0;
  long triangles = 0;
  double added_mib = 0;
};

// Runs the step, timing it and the resident memory it added at its peak.
Measure measure(const std::function<vtkSmartPointer<vtkPolyData>()>& step) {
  reset_peak();
  const long before = status_kib("VmRSS:");
  const auto start = Clock::now();
  vtkSmartPointer<vtkPolyData> mesh = step();
  Measure m;
  m.seconds = seconds_since(start);
  m.added_mib = (status_kib("VmHWM:") - before) / 1024.0;
  m.triangles = mesh ? mesh->GetNumberOfPolys() : 0;
  return m;
}

Measure median_of(int runs, const std::function<vtkSmartPointer<vtkPolyData>()>& step) {
  std::vector<Measure> all;
  for (int i = 0; i < runs; ++i)
    all.push_back(measure(step));
  std::vector<double> seconds;
  for (const Measure& m : all)
    seconds.push_back(m.seconds);
  Measure result = all.front();
  result.seconds = median(seconds);
  for (const Measure& m : all)
    result.added_mib = std::max(result.added_mib, m.added_mib);
  return result;
}

void print(const char* label, const Measure& m) {
  std::printf("%-44s %7.3f s  %9ld triangles  peak +%6.0f MiB\n", label, m.seconds, m.triangles,
              m.added_mib);
}

// One frame as the view draws it while the user turns the camera: the
// median of a few.
double interactive_frame_seconds(fvkVolumeWindow& view, int frames) {
  return median(interactive_frame_times(view, frames));
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: volume_bench DICOM_FOLDER [ISO_VALUE] [RUNS]\n";
    return 2;
  }
  const double iso = argc > 2 ? std::stod(argv[2]) : 300.0;
  const int runs = argc > 3 ? std::stoi(argv[3]) : 3;

  VolumeViewWindow window(600, "volume_bench");
  fvkVolumeWindow& view = window.View;

  // The loader's console notes are not part of the figures.
  std::ostringstream console;
  std::streambuf* const standard_output = std::cout.rdbuf(console.rdbuf());
  const auto load_start = Clock::now();
  fvkVolume* volume = add_dicom_quietly(view, argv[1]);
  const double load_seconds = seconds_since(load_start);
  if (!volume) {
    std::cout.rdbuf(standard_output);
    return 1;
  }
  vtkImageData* image = volume->ImageData;
  const int* d = volume->Dimensions;
  std::printf("cores: %u; series: %d x %d x %d voxels, 16-bit unsigned 0..65535 (the loader's "
              "rescale of the series' range); loaded and put in the scene in %.2f s\n",
              std::thread::hardware_concurrency(), d[0], d[1], d[2], load_seconds);
  std::printf("iso value %g in those units; median of %d runs; peak = resident memory added "
              "at the step's peak\n",
              iso, runs);

  fvkIsoSurfacePreview& preview = volume->IsoSurfacePreview;
  preview.Build(volume->ScalarRange, iso, image);
  preview.Shown = true;
  const double whole_box[6] = {0, 100, 0, 100, 0, 100};
  const Measure a = median_of(runs, [&] {
    vtkSmartPointer<vtkPolyData> mesh;
    mesh.TakeReference(preview.ExtractSurface(whole_box, static_cast<int>(iso), image));
    return mesh;
  });
  // Marching cubes as the extraction command ran it before flying edges.
  const auto marching_cubes_mesh = [&] {
    vtkNew<vtkMarchingCubes> marching_cubes;
    marching_cubes->SetInputData(image);
    marching_cubes->SetValue(0, iso);
    marching_cubes->ComputeNormalsOn();
    marching_cubes->ComputeScalarsOff();
    marching_cubes->Update();
    return vtkSmartPointer<vtkPolyData>(marching_cubes->GetOutput());
  };
  const Measure b = median_of(runs, marching_cubes_mesh);
  const Measure c = median_of(runs, [&] {
    vtkNew<vtkFlyingEdges3D> flying_edges;
    flying_edges->SetInputData(image);
    flying_edges->SetValue(0, iso);
    flying_edges->ComputeNormalsOn();
    flying_edges->ComputeScalarsOff();
    flying_edges->Update();
    return vtkSmartPointer<vtkPolyData>(flying_edges->GetOutput());
  });
  std::cout.rdbuf(standard_output);
  print("(A) ExtractSurface, whole box", a);
  print("(B) vtkMarchingCubes", b);
  print("(C) vtkFlyingEdges3D (reference)", c);
  const double ratio = a.seconds / c.seconds;
  std::printf("A/C %.2f (target <= 1.5); A/B %.2f; peak A %.0f MiB vs B %.0f MiB (target A <= B)\n",
              ratio, a.seconds / b.seconds, a.added_mib, b.added_mib);
  // The extraction as the command runs it, up to the new surface holding the
  // mesh: now the surface takes over the extracted arrays; before, marching
  // cubes' mesh was deep-copied into it.
  std::cout.rdbuf(console.rdbuf());
  const Measure command_now = median_of(runs, [&] {
    vtkSmartPointer<vtkPolyData> mesh;
    mesh.TakeReference(preview.ExtractSurface(whole_box, static_cast<int>(iso), image));
    fvkSurface surface("0-surface.stl", "PQ:/0-surface.stl");
    surface.PolyData->ShallowCopy(mesh);
    return vtkSmartPointer<vtkPolyData>(surface.PolyData);
  });
  const Measure command_before = median_of(runs, [&] {
    const vtkSmartPointer<vtkPolyData> mesh = marching_cubes_mesh();
    fvkSurface surface("0-surface.stl", "PQ:/0-surface.stl");
    surface.PolyData->DeepCopy(mesh);
    return vtkSmartPointer<vtkPolyData>(surface.PolyData);
  });
  std::cout.rdbuf(standard_output);
  print("(D) command: extraction into a new surface", command_now);
  print("(E) the same with marching cubes, deep copy", command_before);
  preview.Clear();

  struct Mode {
    const char* name;
    void (fvkVolume::*set)(vtkImageData*);
  } modes[] = {{"CPU fixed point", &fvkVolume::SetMapperToFixedPoint},
               {"GPU ray cast", &fvkVolume::SetMapperToGPU},
               {"HR fixed point (three levels)", &fvkVolume::SetMapperToHRFixedPoint}};
  double cpu_frame = 0;
  for (const Mode& mode : modes) {
    (volume->*mode.set)(image);
    const double seconds = interactive_frame_seconds(view, 5);
    if (mode.set == &fvkVolume::SetMapperToFixedPoint)
      cpu_frame = seconds;
    std::printf("600 x 600 interactive frame, %-30s %6.3f s\n", mode.name, seconds);
  }
  view.Volumes.ShowIsoSurfacePreview(true, iso, view.Renderer);
  volume->LodProp->VisibilityOff();
  std::printf("600 x 600 interactive frame, %-30s %6.3f s\n", "iso-surface preview (GPU)",
              interactive_frame_seconds(view, 5));
  view.Volumes.ShowIsoSurfacePreview(false, iso, view.Renderer);
  volume->LodProp->VisibilityOn();
  std::printf("CPU frame %.3f s (target <= 0.15)\n", cpu_frame);
  const bool met = ratio <= 1.5 && a.added_mib <= b.added_mib &&
                   command_now.added_mib <= command_before.added_mib && cpu_frame <= 0.15;
  std::printf("%s\n", met ? "targets met" : "targets missed");
  return met ? 0 : 1;
}
