// The DICOM helper: series discovery, reading and writing for one folder in a
// process of its own, so that a file on which GDCM aborts ends only this
// process. It answers on descriptor 3 in frames (fvkDicomHelperChannel.h) and
// leaves a loaded volume's voxels in the shared memory file on descriptor 4:
//   ombrelis_dicom_helper load FOLDER          (decodes the folder's files while finding the series)
//   ombrelis_dicom_helper load-series FOLDER   (decodes the series' files only)
//   ombrelis_dicom_helper export FOLDER NAME AXIS
#include "fvkDicomHelperChannel.h"
#include "fvkDicomLoader.h"
#include "fvkSharedVoxelContainer.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <iostream>

using namespace TVX;
using namespace TVX::dicom_helper;

namespace {

const int Channel = ChannelDescriptor;

bool send_result(int64_t result) { return write_frame(Channel, Result, &result, sizeof(result)); }

// The voxels go to the program's shared memory file, sized here.
unsigned short* shared_voxels(size_t count) {
  if (::ftruncate(VoxelDescriptor, static_cast<off_t>(count * sizeof(unsigned short))) != 0)
    return nullptr;
  return map_shared_voxels(VoxelDescriptor, count, false);
}

bool send_volume(const DicomImage* image) {
  double header[VolumeHeaderValues];
  const auto size = image->GetLargestPossibleRegion().GetSize();
  for (unsigned j = 0; j < 3; ++j) {
    header[j] = static_cast<double>(size[j]);
    header[3 + j] = image->GetSpacing()[j];
    header[6 + j] = image->GetOrigin()[j];
    for (unsigned k = 0; k < 3; ++k)
      header[9 + 3 * j + k] = image->GetDirection()[j][k];
  }
  return write_frame(Channel, Volume, header, sizeof(header));
}

int load(const std::string& folder, bool read_ahead) {
  fvkDicomLoader loader;
  const bool loaded = loader.LoadInProcess(folder, shared_voxels, read_ahead);
  std::cout.flush();
  std::cerr.flush();
  const std::string names = join_all(loader.FileNames);
  std::string tags;
  for (const auto& [key, value] : loader.Tags)
    tags += join({key, value});
  bool sent = write_frame(Channel, FileNames, names.data(), names.size()) &&
              write_frame(Channel, Tags, tags.data(), tags.size());
  if (loaded) {
    loader.Reader = nullptr;
    sent = sent && send_volume(loader.Image);
  }
  return sent && send_result(loaded ? 1 : 0) ? 0 : 1;
}

int export_series(const std::string& folder, const std::string& name, const std::string& axis) {
  const int removed = export_without_overlapped_slices_in_process(folder, name, axis);
  std::cout.flush();
  std::cerr.flush();
  return send_result(removed) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  FrameStreamBuf output(Channel, StandardOutput);
  FrameStreamBuf errors(Channel, StandardError);
  std::streambuf* const console_output = std::cout.rdbuf(&output);
  std::streambuf* const console_errors = std::cerr.rdbuf(&errors);

  int status = 2;
  if (argc == 3 && std::strcmp(argv[1], "load") == 0)
    status = load(argv[2], true);
  else if (argc == 3 && std::strcmp(argv[1], "load-series") == 0)
    status = load(argv[2], false);
  else if (argc == 5 && std::strcmp(argv[1], "export") == 0)
    status = export_series(argv[2], argv[3], argv[4]);

  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(console_output);
  std::cerr.rdbuf(console_errors);
  return status;
}
