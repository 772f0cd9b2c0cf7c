// Times SURFACE / Decimate... (vtkDecimatePro with the program's settings)
// against vtkQuadricDecimation on the same extracted surface and the same
// reductions, and tells how far each result strays from the surface it
// came from (distance of its vertices to the nearest point of the original
// surface: mean and largest, in mm), so that speed is weighed against
// comparable results.
//   decimation_bench DICOM_FOLDER [ISO_VALUE] [REDUCTION_PERCENT...]
// Without an iso value the panel's starting one is taken; without
// reductions, 70 and 95.
#include "BenchKit.h"
#include "SurfaceDecimation.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkGenericCell.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkQuadricDecimation.h>
#include <vtkSmartPointer.h>
#include <vtkStaticCellLocator.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace TVX;
using namespace TVX::bench;

namespace {

struct Stray {
  double mean = 0;
  double largest = 0;
};

// Every 7th vertex of the original surface against the result's triangles:
// what the decimation lost of the shape.
Stray stray_from(vtkPolyData* original, vtkPolyData* result) {
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(result);
  locator->BuildLocator();
  vtkNew<vtkGenericCell> cell;
  Stray stray;
  long long samples = 0;
  for (vtkIdType i = 0; i < original->GetNumberOfPoints(); i += 7) {
    double p[3], closest[3], distance2;
    vtkIdType cellId;
    int subId;
    original->GetPoint(i, p);
    locator->FindClosestPoint(p, closest, cell, cellId, subId, distance2);
    const double d = std::sqrt(distance2);
    stray.mean += d;
    stray.largest = std::max(stray.largest, d);
    ++samples;
  }
  if (samples)
    stray.mean /= static_cast<double>(samples);
  return stray;
}

void print_row(const char* filter, double percent, double seconds, vtkPolyData* original,
               vtkPolyData* result) {
  const Stray stray = stray_from(original, result);
  const double reached =
      100.0 * (1.0 - double(result->GetNumberOfCells()) / double(original->GetNumberOfCells()));
  std::printf("%-22s %5.1f %%  %8.2f s  %10lld triangles (%.1f %% removed)  stray mean %.3f mm, "
              "largest %.2f mm\n",
              filter, percent, seconds, static_cast<long long>(result->GetNumberOfCells()),
              reached, stray.mean, stray.largest);
  std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: decimation_bench DICOM_FOLDER [ISO_VALUE] [REDUCTION_PERCENT...]\n";
    return 2;
  }
  double iso = argc > 2 ? std::stod(argv[2]) : -1;
  std::vector<double> reductions;
  for (int i = 3; i < argc; ++i)
    reductions.push_back(std::stod(argv[i]));
  if (reductions.empty())
    reductions = {70, 95};

  VolumeViewWindow window(300, "decimation_bench");
  fvkVolume* volume = add_dicom_quietly(window.View, argv[1]);
  if (!volume)
    return 1;
  if (iso < 0)
    iso = static_cast<int>((volume->ScalarRange[1] - volume->ScalarRange[0]) / 3.0 +
                           volume->ScalarRange[0]);
  std::ostringstream console;
  std::streambuf* const standard_output = std::cout.rdbuf(console.rdbuf());
  const double whole_box[6] = {0, 100, 0, 100, 0, 100};
  vtkSmartPointer<vtkPolyData> original;
  original.TakeReference(
      volume->IsoSurfacePreview.ExtractSurface(whole_box, static_cast<int>(iso), volume->ImageData));
  std::cout.rdbuf(standard_output);
  if (!original || original->GetNumberOfCells() == 0) {
    std::cerr << "no surface at iso " << iso << "\n";
    return 1;
  }
  const int* d = volume->Dimensions;
  std::printf("cores: %u; series %d x %d x %d; surface at iso %g: %lld triangles\n",
              std::thread::hardware_concurrency(), d[0], d[1], d[2], iso,
              static_cast<long long>(original->GetNumberOfCells()));

  for (double percent : reductions) {
    fvkSurface surface("bench", "");
    surface.PolyData->DeepCopy(original);
    auto start = Clock::now();
    decimate_surface(surface, 45, percent);
    print_row("vtkDecimatePro (ours)", percent, seconds_since(start), original, surface.PolyData);

    vtkNew<vtkPolyData> input;
    input->DeepCopy(original);
    start = Clock::now();
    vtkNew<vtkQuadricDecimation> quadric;
    quadric->SetInputData(input);
    quadric->SetTargetReduction(percent / 100);
    quadric->Update();
    print_row("vtkQuadricDecimation", percent, seconds_since(start), original, quadric->GetOutput());
  }
  return 0;
}
