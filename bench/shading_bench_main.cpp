// Times the CPU ray caster's one-time passes over all voxels of a DICOM
// series as the volume view's first frame needs them:
//   shading pass, as in the import
//                  the mapper's own encoding of a volume new to it (its
//                  fresh buffers made by the pass, its bands, the program's
//                  worker threads), started on its thread and waited for,
//                  with the space-leaping blocks it makes alongside
//   shading pass   the normals and gradient magnitudes alone, into fresh
//                  buffers, with the same bands, with each kernel this
//                  processor runs; checked byte for byte against the
//                  mapper's encoding
//   leaping blocks the space-leaping blocks (lowest, highest value and
//                  steepest gradient of each 4x4x4 block) from the voxels
//                  and magnitudes: ours, and the library's filter as the
//                  mapper runs it in the frame (blocks and flags)
// Prints the median wall time, CPU time and page faults of RUNS runs; fails
// when a kernel's bytes differ from the mapper's.
//   shading_bench DICOM_FOLDER [RUNS [portable|vector]]
#include "GradientEncoding.h"
#include "HugePages.h"
#include "ParallelFor.h"
#include "SpaceLeapingBlocks.h"
#include "fvkDicomLoader.h"
#include "fvkFixedPointVolumeRayCastMapper.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkSphericalDirectionEncoder.h>
#include <vtkVolumeProperty.h>
#include <vtkVolumeRayCastSpaceLeapingImageFilter.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace TVX;

namespace {

struct Cost {
  double wall = 0, cpu = 0, faults = 0;
};

Cost process_usage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {0,
          usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec),
          static_cast<double>(usage.ru_minflt + usage.ru_majflt)};
}

Cost cost_of(const std::function<void()>& work) {
  const Cost before = process_usage();
  const auto start = std::chrono::steady_clock::now();
  work();
  const Cost after = process_usage();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), after.cpu - before.cpu,
          after.faults - before.faults};
}

void report(const char* what, const std::vector<Cost>& costs) {
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  std::vector<double> wall, cpu, faults;
  for (const Cost& c : costs) {
    wall.push_back(c.wall);
    cpu.push_back(c.cpu);
    faults.push_back(c.faults);
  }
  std::printf("%-36s %7.3f s wall %7.3f s CPU %8.0f page faults\n", what, median(wall), median(cpu),
              median(faults));
}

// The mapper as the volume view sets it up for a new shaded volume.
vtkSmartPointer<fvkFixedPointVolumeRayCastMapper> mapper_of(vtkImageData* image, vtkVolumeProperty* property) {
  auto mapper = vtkSmartPointer<fvkFixedPointVolumeRayCastMapper>::New();
  mapper->SetInputData(image);
  property->ShadeOn();
  return mapper;
}

// Whether the slices hold the same bytes.
template <class T>
bool same_slices(T* const* a, T* const* b, int slices, size_t slice) {
  for (int z = 0; z < slices; ++z)
    if (std::memcmp(a[z], b[z], slice * sizeof(T)) != 0)
      return false;
  return true;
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

  vtkNew<vtkVolumeProperty> property;
  // The encoding the first frame of an import waits for: a mapper new to
  // the volume each run, as for a new volume.
  std::vector<Cost> in_import;
  std::vector<double> on_threads;
  vtkSmartPointer<fvkFixedPointVolumeRayCastMapper> mapper;
  for (int i = 0; i < runs; ++i) {
    mapper = nullptr;
    mapper = mapper_of(image, property);
    in_import.push_back(cost_of([&] {
      mapper->StartGradientEncoding(property);
      mapper->FinishGradientEncoding();
    }));
    on_threads.push_back(mapper->GetLastGradientEncodingSeconds());
  }
  const int bands = mapper->GetNumberOfThreads();
  std::printf("volume %d x %d x %d, %d worker threads, %d bands (the mapper's threads)\n", dims[0], dims[1],
              dims[2], worker_count(), bands);
  if (!mapper->GetGradientNormal()) {
    std::cerr << "the mapper encoded nothing\n";
    return 1;
  }
  report("shading pass, as in the import", in_import);
  std::sort(on_threads.begin(), on_threads.end());
  std::printf("%-36s %7.3f s wall\n", "  of it on its thread, with blocks", on_threads[on_threads.size() / 2]);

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
    std::unique_ptr<unsigned short[]> normals_of_last_run;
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
      normals_of_last_run = std::move(normals);
      magnitude_slices_of_last_run = magnitude_slices;
    }
    report(kernel == GradientKernel::Vector ? "shading pass alone, vector kernel" : "shading pass alone, portable kernel",
           shading);
    const size_t slice_size = slice;
    std::vector<unsigned short*> normal_slices;
    for (int z = 0; z < dims[2]; ++z)
      normal_slices.push_back(normals_of_last_run.get() + z * slice_size);
    if (!same_slices(magnitude_slices_of_last_run.data(), mapper->GetGradientMagnitude(), dims[2], slice_size) ||
        !same_slices(normal_slices.data(), mapper->GetGradientNormal(), dims[2], slice_size)) {
      std::cerr << "this kernel's bytes differ from the mapper's encoding\n";
      return 1;
    }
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
