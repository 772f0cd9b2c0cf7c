// The DICOM helper: series discovery, reading and writing for one folder in a
// process of its own, so that a file on which GDCM aborts or hangs ends only
// this process. It answers on descriptor 3 in frames (fvkDicomHelperChannel.h)
// and leaves a loaded volume's voxels in the shared memory file on
// descriptor 4. Its data memory is capped first (--memory BYTES):
//   ombrelis_dicom_helper [--memory BYTES] load FOLDER [LEFT_OUT_NAME...]
//   ombrelis_dicom_helper [--memory BYTES] check FOLDER AFTER_NAME [LEFT_OUT_NAME...]
//   ombrelis_dicom_helper [--memory BYTES] export FOLDER NAME AXIS
//   ombrelis_dicom_helper [--memory BYTES] read-volume FILE vti|mhd
//   ombrelis_dicom_helper [--memory BYTES] read-mesh FILE stl|ply|obj
// The last two read any outside file the program opens, with VTK's readers,
// and leave its arrays in the shared memory file on descriptor 4.
// "check" reads the folder's files one by one, after AFTER_NAME (empty: from
// the first), naming each before it is read.
#include "DicomFileCheck.h"
#include "FolderFiles.h"
#include "ImageFileReading.h"
#include "MeshReaders.h"
#include "SharedArrays.h"
#include "fvkDicomHelperChannel.h"
#include "fvkDicomLoader.h"
#include "fvkSharedVoxelContainer.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

using namespace TVX;
using namespace TVX::dicom_helper;

namespace {

const int Channel = ChannelDescriptor;

bool send_result(int64_t result) { return write_frame(Channel, Result, &result, sizeof(result)); }

bool send_texts(Frame kind, const std::vector<std::string>& texts) {
  const std::string joined = join_all(texts);
  return write_frame(Channel, kind, joined.data(), joined.size());
}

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
    sent = sent && send_volume(loader.Image);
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

int answer_problem(const std::string& problem) {
  return send_texts(Problem, {problem}) && send_result(0) ? 0 : 1;
}

int read_volume(const std::string& path, const std::string& extension) {
  std::string problem;
  vtkSmartPointer<vtkImageData> image = read_image_file_in_process(path, extension, problem);
  if (!image)
    return answer_problem(problem);
  ImageAnswer answer;
  image->GetDimensions(answer.Dimensions);
  image->GetSpacing(answer.Spacing);
  image->GetOrigin(answer.Origin);
  SharedArrayWriter writer(VoxelDescriptor);
  answer.Scalars = writer.Add(image->GetPointData()->GetScalars());
  if (!writer.ok())
    return answer_problem("its voxels do not fit in memory");
  image = nullptr;
  return write_frame(Channel, ImageHeader, &answer, sizeof(answer)) && send_result(1) ? 0 : 1;
}

int read_mesh(const std::string& path, const std::string& extension) {
  MeshFormat format;
  if (!mesh_format_of(extension, format))
    return answer_problem("it is not a mesh file");
  vtkSmartPointer<vtkPolyData> mesh;
  mesh.TakeReference(read_mesh_in_process(path, format));
  if (!mesh)
    return answer_problem("it holds no complete mesh");
  MeshAnswer answer;
  SharedArrayWriter writer(VoxelDescriptor);
  answer.Arrays[0] = writer.Add(mesh->GetPoints() ? mesh->GetPoints()->GetData() : nullptr);
  answer.Arrays[1] = writer.Add(mesh->GetPointData()->GetNormals());
  vtkCellArray* cells[4] = {mesh->GetVerts(), mesh->GetLines(), mesh->GetPolys(), mesh->GetStrips()};
  for (int k = 0; k < 4; ++k) {
    const bool some = cells[k] && cells[k]->GetNumberOfCells() > 0;
    answer.Arrays[2 + 2 * k] = writer.Add(some ? cells[k]->GetOffsetsArray() : nullptr);
    answer.Arrays[3 + 2 * k] = writer.Add(some ? cells[k]->GetConnectivityArray() : nullptr);
  }
  if (!writer.ok())
    return answer_problem("the mesh does not fit in memory");
  mesh = nullptr;
  return write_frame(Channel, MeshHeader, &answer, sizeof(answer)) && send_result(1) ? 0 : 1;
}

int export_series(const std::string& folder, const std::string& name, const std::string& axis) {
  const int removed = export_without_overlapped_slices_in_process(folder, name, axis);
  std::cout.flush();
  std::cerr.flush();
  return send_result(removed) ? 0 : 1;
}

// Caps the memory the process may write to, not what it maps from files or
// shares with the program: a damaged file that asks for gigabytes then fails
// its allocation here instead of taking the machine's memory.
void cap_memory(const char* bytes) {
#if defined(__SANITIZE_ADDRESS__)
  (void)bytes;
#else
  const rlim_t cap = std::strtoull(bytes, nullptr, 10);
  if (cap > 0) {
    const rlimit limit{cap, cap};
    ::setrlimit(RLIMIT_DATA, &limit);
  }
#endif
}

int run(const std::vector<std::string>& words) {
  if (words.size() >= 2 && words[0] == "load")
    return load(words[1], {words.begin() + 2, words.end()});
  if (words.size() >= 3 && words[0] == "check")
    return check(words[1], words[2], {words.begin() + 3, words.end()});
  if (words.size() == 3 && words[0] == "read-volume")
    return read_volume(words[1], words[2]);
  if (words.size() == 3 && words[0] == "read-mesh")
    return read_mesh(words[1], words[2]);
  if (words.size() == 4 && words[0] == "export")
    return export_series(words[1], words[2], words[3]);
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--memory") == 0) {
    cap_memory(argv[2]);
    first = 3;
  }
  FrameStreamBuf output(Channel, StandardOutput);
  FrameStreamBuf errors(Channel, StandardError);
  std::streambuf* const console_output = std::cout.rdbuf(&output);
  std::streambuf* const console_errors = std::cerr.rdbuf(&errors);

  const int status = run({argv + first, argv + argc});

  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(console_output);
  std::cerr.rdbuf(console_errors);
  return status;
}
