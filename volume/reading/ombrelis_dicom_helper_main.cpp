// The DICOM helper: series discovery, reading and writing for one folder in a
// process of its own, so that a file on which GDCM aborts or hangs ends only
// this process. It answers on descriptor 3 in frames (fvkDicomHelperChannel.h)
// and leaves a loaded volume's voxels in the shared memory file on
// descriptor 4. Its data memory is capped first (--memory BYTES):
//   ombrelis_dicom_helper [--memory BYTES] load FOLDER [LEFT_OUT_NAME...]
//   ombrelis_dicom_helper [--memory BYTES] check FOLDER AFTER_NAME [LEFT_OUT_NAME...]
//   ombrelis_dicom_helper [--memory BYTES] export FOLDER NAME AXIS
// "check" reads the folder's files one by one, after AFTER_NAME (empty: from
// the first), naming each before it is read.
// It links no VTK: it starts sooner and stays smaller without it.
#include "DicomFileCheck.h"
#include "FolderFiles.h"
#include "HelperProcess.h"
#include "fvkDicomHelperChannel.h"
#include "fvkDicomLoader.h"
#include "fvkSharedVoxelContainer.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

using namespace TVX;
using namespace TVX::dicom_helper;

namespace {

const int Channel = ChannelDescriptor;

// The voxels go to the program's shared memory file, sized here.
unsigned short* shared_voxels(size_t count) {
  if (::ftruncate(VoxelDescriptor, static_cast<off_t>(count * sizeof(unsigned short))) != 0)
    return nullptr;
  unsigned short* voxels = map_shared_voxels(VoxelDescriptor, count, false);
  if (voxels)
    make_pages_for_writing(voxels, count * sizeof(unsigned short));
  return voxels;
}

bool send_volume(const fvkDicomLoader& loader) {
  const DicomImage* image = loader.Image;
  double header[VolumeHeaderValues];
  const auto size = image->GetLargestPossibleRegion().GetSize();
  for (unsigned j = 0; j < 3; ++j) {
    header[j] = static_cast<double>(size[j]);
    header[3 + j] = image->GetSpacing()[j];
    header[6 + j] = image->GetOrigin()[j];
    for (unsigned k = 0; k < 3; ++k)
      header[9 + 3 * j + k] = image->GetDirection()[j][k];
  }
  header[18] = loader.OwnRange[0];
  header[19] = loader.OwnRange[1];
  return write_frame(Channel, Volume, header, sizeof(header));
}

int load(const std::string& folder, const std::vector<std::string>& left_out) {
  fvkDicomLoader loader;
  loader.LeftOut = left_out;
  const bool loaded = loader.LoadInProcess(folder, shared_voxels);
  std::cout.flush();
  std::cerr.flush();
  std::vector<std::string> tags;
  for (const auto& [key, value] : loader.Tags) {
    tags.push_back(key);
    tags.push_back(value);
  }
  bool sent = send_texts(FileNames, loader.FileNames) && send_texts(Tags, tags) && send_texts(Notes, loader.Notes);
  if (loaded) {
    loader.Reader = nullptr;
    sent = sent && send_volume(loader);
    if (loader.ValueCounts.size() == ValueCountEntries)
      sent = sent && write_frame(Channel, ValueCounts, loader.ValueCounts.data(),
                                 loader.ValueCounts.size() * sizeof(int64_t));
  }
  return sent && send_result(loaded ? 1 : 0) ? 0 : 1;
}

int check(const std::string& folder, const std::string& after, const std::vector<std::string>& left_out) {
  std::vector<std::string> files;
  for (const std::string& file : files_directly_in(folder)) {
    const std::string name = file_name_of(file);
    if ((after.empty() || name > after) && std::find(left_out.begin(), left_out.end(), name) == left_out.end())
      files.push_back(file);
  }
  read_dicom_files_one_by_one(files, [](const std::string& file) {
    write_frame(Channel, Checking, file.data(), file.size());
  });
  return send_result(1) ? 0 : 1;
}

int export_series(const std::string& folder, const std::string& name, const std::string& axis) {
  const int removed = export_without_overlapped_slices_in_process(folder, name, axis);
  std::cout.flush();
  std::cerr.flush();
  return send_result(removed) ? 0 : 1;
}

int run(const std::vector<std::string>& words) {
  if (words.size() >= 2 && words[0] == "load")
    return load(words[1], {words.begin() + 2, words.end()});
  if (words.size() >= 3 && words[0] == "check")
    return check(words[1], words[2], {words.begin() + 3, words.end()});
  if (words.size() == 4 && words[0] == "export")
    return export_series(words[1], words[2], words[3]);
  return 2;
}

} // namespace

int main(int argc, char** argv) { return run_helper_command(argc, argv, run); }
