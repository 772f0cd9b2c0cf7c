// Times one DICOM import as the program does it, the whole road to the first
// render: fvkDicomLoader::Load (through the helper program), the conversion
// to vtkImageData, the image information with its scalar range and the
// default window and level from the histogram. Prints one line:
//   BENCH seconds=S self_kb=K helper_kb=H voxels=N
// where the peaks are this process's and the helper's maximum resident sizes.
#include "fvkDicomLoader.h"
#include "fvkVolumeData.h"

#include <vtkImageData.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: dicom_bench DICOM_FOLDER\n";
    return 2;
  }
  // The series' tag lines are not part of the figures.
  std::ostringstream console;
  std::streambuf* const standard_output = std::cout.rdbuf(console.rdbuf());

  const auto start = std::chrono::steady_clock::now();
  TVX::fvkDicomLoader loader;
  vtkImageData* image = loader.Load(argv[1]) ? TVX::convert_itk_to_vtk(loader.Image) : nullptr;
  loader.Image = nullptr;
  TVX::fvkVolumeData volume("bench", argv[1]);
  if (image) {
    image->Register(nullptr);
    volume.ImageData = image;
    volume.UpdateInfo();
    volume.ComputeWindowLevel(1, volume.DefaultWindow, volume.DefaultLevel);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::cout.rdbuf(standard_output);
  if (!image) {
    std::cerr << "import failed\n";
    return 1;
  }
  rusage self {}, helper {};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &helper);
  std::printf("BENCH seconds=%.3f self_kb=%ld helper_kb=%ld voxels=%lld\n", seconds, self.ru_maxrss,
              helper.ru_maxrss, static_cast<long long>(image->GetNumberOfPoints()));
  image->Delete();
  return 0;
}
