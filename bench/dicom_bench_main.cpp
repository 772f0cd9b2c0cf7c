// Times one DICOM import as the program does it, the whole road to the first
// render: fvkDicomLoader::Load (through the helper program), then taking its
// volume as the import command does (conversion to vtkImageData, the image
// information with its scalar range, the default window and level from the
// histogram). Prints one line:
//   BENCH seconds=S self_kb=K helper_kb=H voxels=N load=L take=T
// where the peaks are this process's and the helper's maximum resident sizes
// and the last two the seconds of each step.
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

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto mark = start;
  const auto lap = [&mark] {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return seconds;
  };
  double steps[2] = {0, 0};
  TVX::fvkVolumeData volume("bench", argv[1]);
  const bool loaded = volume.DicomLoader.Load(argv[1]);
  steps[0] = lap();
  const bool taken = loaded && volume.TakeDicomImage();
  steps[1] = lap();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::cout.rdbuf(standard_output);
  if (!taken) {
    std::cerr << "import failed\n";
    return 1;
  }
  rusage self {}, helper {};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &helper);
  std::printf("BENCH seconds=%.3f self_kb=%ld helper_kb=%ld voxels=%lld load=%.3f take=%.3f\n", seconds,
              self.ru_maxrss, helper.ru_maxrss, static_cast<long long>(volume.NumberOfVoxels), steps[0], steps[1]);
  return 0;
}
