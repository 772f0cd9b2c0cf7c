// Times the CPU ray caster's one-time passes over all voxels of a DICOM
// series, each alone, as the volume view's first frame needs them:
//   shading pass   the normals and gradient magnitudes (fresh buffers, as
//                  the mapper allocates them for a new volume), with each
//                  kernel this processor runs
//   leaping blocks the space-leaping blocks (lowest, highest value and
//                  steepest gradient of each 4x4x4 block) from the voxels
//                  and magnitudes: ours, and the library's filter as the
//                  mapper runs it in the frame (blocks and flags)
// Prints the median wall time and the CPU time of RUNS runs.
//   shading_bench DICOM_FOLDER [RUNS [portable|vector]]
#include "GradientEncoding.h"
#include "HugePages.h"
#include "ParallelFor.h"
#include "SpaceLeapingBlocks.h"
#include "fvkDicomLoader.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkSphericalDirectionEncoder.h>
#include <vtkVolumeRayCastSpaceLeapingImageFilter.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace TVX;

namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

struct Cost {
  double wall = 0, cpu = 0;
};

Cost cost_of(const std::function<void()>& work) {
  const double cpu = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), cpu_seconds() - cpu};
}

void report(const char* what, std::vector<Cost> costs) {
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  std::vector<double> wall, cpu;
  for (const Cost& c : costs) {
    wall.push_back(c.wall);
    cpu.push_back(c.cpu);
  }
  std::printf("%-28s %7.3f s wall %7.3f s CPU\n", what, median(wall), median(cpu));
}

vtkSmartPointer<vtkImageData> load(const std::string& folder) {
  std::ostringstream console;
  std::streambuf* const standard_output = std::cout.rdbuf(console.rdbuf());
  fvkDicomLoader loader;
  vtkSmartPointer<vtkImageData> image;
  if (loader.Load(folder))
    image.TakeReference(convert_itk_to_vtk(loader.Image));
  std::cout.rdbuf(standard_output);
  return image;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: shading_bench DICOM_FOLDER [RUNS [portable|vector]]\n";
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  vtkSmartPointer<vtkImageData> image = load(argv[1]);
  if (!image) {
    std::cerr << "the loader failed on " << argv[1] << "\n";
    return 1;
  }
  const int* dims = image->GetDimensions();

  const int bands = worker_count();
  std::printf("volume %d x %d x %d, %d threads\n", dims[0], dims[1], dims[2], bands);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  double range[2];
  scalars->GetRange(range, 0);
  vtkNew<vtkSphericalDirectionEncoder> encoder;
  const size_t slice = static_cast<size_t>(dims[0]) * dims[1];

  std::vector<unsigned char*> last_magnitudes;
  std::unique_ptr<unsigned char[]> kept_magnitudes;
  std::vector<GradientKernel> kernels = {GradientKernel::Portable};
  if (best_gradient_kernel() == GradientKernel::Vector)
    kernels.push_back(GradientKernel::Vector);
  if (argc > 3) // one kernel alone, e.g. for a profile
    kernels = {std::string(argv[3]) == "vector" ? best_gradient_kernel() : GradientKernel::Portable};
  for (GradientKernel kernel : kernels) {
    std::vector<Cost> shading;
    std::unique_ptr<unsigned char[]> magnitudes_of_last_run;
    std::vector<unsigned char*> magnitude_slices_of_last_run;
    for (int i = 0; i < runs; ++i) {
      // Fresh buffers each run, as for a new volume: their pages are made
      // by the pass.
      std::unique_ptr<unsigned short[]> normals(new unsigned short[slice * dims[2]]);
      std::unique_ptr<unsigned char[]> magnitudes(new unsigned char[slice * dims[2]]);
      advise_huge_pages(normals.get(), sizeof(unsigned short) * slice * dims[2]);
      advise_huge_pages(magnitudes.get(), slice * dims[2]);
      std::vector<unsigned short*> normal_slices;
      std::vector<unsigned char*> magnitude_slices;
      for (int z = 0; z < dims[2]; ++z) {
        normal_slices.push_back(normals.get() + z * slice);
        magnitude_slices.push_back(magnitudes.get() + z * slice);
      }
      shading.push_back(cost_of([&] {
        encode_gradients(scalars, range, dims, image->GetSpacing(), bands,
                         {normal_slices.data(), magnitude_slices.data()}, encoder, kernel);
      }));
      magnitudes_of_last_run = std::move(magnitudes);
      magnitude_slices_of_last_run = magnitude_slices;
    }
    report(kernel == GradientKernel::Vector ? "shading pass, vector kernel" : "shading pass, portable kernel",
           shading);
    kept_magnitudes = std::move(magnitudes_of_last_run);
    last_magnitudes = magnitude_slices_of_last_run;
  }

  std::vector<Cost> ours, theirs;
  for (int i = 0; i < runs; ++i) {
    ours.push_back(cost_of([&] {
      SpaceLeapingBlocks blocks;
      compute_space_leaping_blocks(scalars, range, dims, last_magnitudes.data(), blocks);
    }));
    // The library's filter as the mapper sets it up for a first frame.
    vtkNew<vtkVolumeRayCastSpaceLeapingImageFilter> filter;
    float shift[4] = {0, 0, 0, 0}, scale[4] = {1, 1, 1, 1};
    space_leaping_table_mapping(scalars->GetDataType(), range, shift[0], scale[0]);
    int size[4] = {static_cast<int>((range[1] - range[0]) * scale[0]) + 1, 0, 0, 0};
    std::vector<unsigned short> scalar_opacity(32768, 1), gradient_opacity(256, 1);
    filter->SetInputData(image);
    filter->SetCurrentScalars(scalars);
    filter->SetIndependentComponents(1);
    filter->SetComputeMinMax(1);
    filter->SetComputeGradientOpacity(1);
    filter->SetUpdateGradientOpacityFlags(1);
    filter->SetGradientMagnitude(last_magnitudes.data());
    filter->SetTableSize(size);
    filter->SetTableShift(shift);
    filter->SetTableScale(scale);
    filter->SetScalarOpacityTable(0, scalar_opacity.data());
    filter->SetGradientOpacityTable(0, gradient_opacity.data());
    theirs.push_back(cost_of([&] { filter->Update(); }));
  }
  report("leaping blocks, ours", ours);
  report("leaping blocks, library", theirs);
  return 0;
}
