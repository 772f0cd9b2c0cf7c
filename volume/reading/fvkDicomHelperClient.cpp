#include "fvkDicomHelperClient.h"

#include "Fle_System.h"

#include "FolderFiles.h"
#include "ImageFileReading.h"
#include "ImageOfGeometry.h"
#include "MeshFileChecks.h"
#include "SharedArrays.h"
#include "VolumeFileChecks.h"
#include "fvkDicomHelperChannel.h"
#include "fvkDicomLoader.h"
#include "fvkProgressSink.h"
#include "fvkSharedVoxelContainer.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace TVX {

namespace {

using namespace dicom_helper;
using Clock = FrameReader::Clock;

// The helper that reads DICOM folders needs ITK and GDCM only; outside files
// read with VTK go to a second one, so that neither loads the other's
// libraries: a DICOM load starts sooner and takes less memory.
const char* const DicomHelperName = "ombrelis_dicom_helper";
const char* const FileHelperName = "ombrelis_file_helper";

std::string& helper_program_override() {
  static std::string path;
  return path;
}

bool is_executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

std::vector<std::string> split(const std::string& joined) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = joined.find('\0', start)) != std::string::npos; start = end + 1)
    parts.push_back(joined.substr(start, end - start));
  return parts;
}

// Takes a frame the run does not know itself; false for a frame that has no
// place in the answer (the stream is then taken as garbled).
using FrameHandler = std::function<bool(Frame kind, uint64_t size, FrameReader& reader)>;

// A copy of fd numbered above the helper's fixed descriptors, so that
// placing one of them cannot overwrite another before it is placed.
int above_fixed_descriptors(int fd) {
  if (fd < 0)
    return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, SanitizerReportDescriptor + 1);
  ::close(fd);
  return moved;
}

struct HelperRequest {
  std::vector<std::string> arguments;
  int voxels = -1;          // the shared memory file for the result, if any
  uint64_t input_bytes = 0; // what the helper reads: scales its limits
  uint64_t working_bytes = 0; // what its result takes, when more: scales its memory and time
  std::string subject;      // the folder or file, as messages name it
  bool reads_file = false;  // run by the file helper, not the DICOM one
};

struct HelperEnd {
  bool normal = false;    // sent a result and exited 0
  bool died = false;      // ended by a signal of its own (an abort, a crash)
  bool timed_out = false; // ended by us, past its time
  bool garbled = false;   // ended by us, its answer unreadable
  int64_t result = 0;
  std::string last_checked; // the last file it announced
};

pid_t spawn_helper(const HelperRequest& request, int channel) {
  const std::string program = !helper_program_override().empty() ? helper_program_override()
                               : request.reads_file                ? file_helper_path()
                                                                   : dicom_helper_path();
  if (program.empty()) {
    std::cerr << "The helper program " << (request.reads_file ? FileHelperName : DicomHelperName)
              << " was not found.\n";
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
#if defined(__SANITIZE_ADDRESS__)
  // A finding in the helper ends it with a failed load and nothing said:
  // its report goes where the test that ran it shows it.
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, SanitizerReportDescriptor);
#endif
  posix_spawn_file_actions_adddup2(&actions, channel, ChannelDescriptor);
  if (request.voxels >= 0)
    posix_spawn_file_actions_adddup2(&actions, request.voxels, VoxelDescriptor);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // A group of its own: ending a helper ends whatever it started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);

  const std::string memory = std::to_string(helper_memory_for(std::max(request.input_bytes, request.working_bytes)));
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--memory"),
                          const_cast<char*>(memory.c_str())};
  for (const std::string& argument : request.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  std::cout.flush();
  std::cerr.flush();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    std::cerr << "The helper program " << program << " could not be started.\n";
    return -1;
  }
  return child;
}

void end_helper(pid_t child) {
  ::kill(-child, SIGKILL);
  ::kill(child, SIGKILL);
}

// Waits for the helper to exit, up to the deadline; then ends it.
int wait_for_helper(pid_t child, Clock::time_point deadline, bool& ended_by_us) {
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child)
      return status;
    if (done < 0 && errno != EINTR)
      return 0;
    if (Clock::now() >= deadline && !ended_by_us) {
      ended_by_us = true;
      end_helper(child);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Starts the helper with its channel on descriptor 3, the voxel memory file
// (when given) on 4 and its own standard streams silenced (the library's
// abort notes are not ours to show); forwards its console frames here in
// their order, passes the other frames to handle, and tells how it ended.
// Every wait is bounded by the time the request's size allows.
HelperEnd run_helper(const HelperRequest& request, const FrameHandler& handle) {
  HelperEnd end;
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0)
    return end;
  channel[1] = above_fixed_descriptors(channel[1]);
  const pid_t child = channel[1] < 0 ? -1 : spawn_helper(request, channel[1]);
  if (channel[1] >= 0)
    ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    return end;
  }

  // A compressed file may declare far more voxels than its bytes: the time
  // follows the work it declares, as the memory does.
  const double seconds = helper_seconds_for(std::max(request.input_bytes, request.working_bytes));
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  FrameReader reader(channel[0], deadline);
  // Whoever runs the command shows that the helper works, and how far it is
  // when its library tells.
  fvkProgressSink* const progress = fvkProgressSink::Current();
  if (progress)
    reader.SetWaiting([progress] { progress->ReportWaiting(); });
  bool got_result = false;
  Frame kind;
  uint64_t size = 0;
  std::string text;
  while (!end.garbled && reader.ReadHeader(kind, size)) {
    if (kind == StandardOutput || kind == StandardError || kind == Checking) {
      if (!reader.ReadText(size, text)) {
        end.garbled = !reader.Stopped();
        break;
      }
      if (kind == Checking)
        end.last_checked = text;
      else
        (kind == StandardOutput ? std::cout : std::cerr) << text << std::flush;
    } else if (kind == Progress) {
      double fraction = 0;
      if (size != sizeof(fraction) || !reader.Read(&fraction, sizeof(fraction))) {
        end.garbled = size != sizeof(fraction) || !reader.Stopped();
        break;
      }
      if (progress && std::isfinite(fraction))
        progress->Report(fraction);
    } else if (kind == Result) {
      got_result = size == sizeof(end.result) && reader.Read(&end.result, sizeof(end.result));
      end.garbled = size != sizeof(end.result);
    } else {
      end.garbled = !handle(kind, size, reader) && !reader.Stopped();
    }
  }
  end.timed_out = reader.TimedOut();
  bool ended_by_us = end.timed_out || end.garbled;
  if (ended_by_us)
    end_helper(child);
  ::close(channel[0]);
  const int status = wait_for_helper(child, deadline, ended_by_us);
  remove_temporary_folders_of(child);
  end.timed_out = end.timed_out || (ended_by_us && !end.garbled);

  if (end.timed_out)
    std::cerr << "Reading " << request.subject << " took longer than " << std::lround(seconds)
              << " s: the helper was stopped.\n";
  else if (end.garbled)
    std::cerr << "The helper's answer for " << request.subject << " was garbled: the helper was stopped.\n";
  end.normal = !ended_by_us && got_result && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  end.died = !ended_by_us && WIFSIGNALED(status);
  return end;
}

uint64_t size_of_file(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

bool receive_volume(fvkDicomLoader& loader, uint64_t size, FrameReader& reader, int voxels) {
  double header[VolumeHeaderValues];
  if (size != sizeof(header) || !reader.Read(header, sizeof(header)))
    return false;
  DicomImage::SizeType extent;
  DicomImage::SpacingType spacing;
  DicomImage::PointType origin;
  DicomImage::DirectionType direction;
  double count = 1;
  for (unsigned j = 0; j < 3; ++j) {
    if (!(header[j] >= 1 && header[j] <= double(INT_MAX)))
      return false;
    count *= header[j];
    extent[j] = static_cast<itk::SizeValueType>(header[j]);
    spacing[j] = header[3 + j];
    origin[j] = header[6 + j];
    for (unsigned k = 0; k < 3; ++k)
      direction[j][k] = header[9 + 3 * j + k];
  }
  // Mapped past the end of the file, the voxels would fault when touched.
  if (count * sizeof(unsigned short) > double(size_of_file(voxels)))
    return false;
  auto container = fvkSharedVoxelContainer::New();
  if (!container->Map(voxels, static_cast<size_t>(count)))
    return false;

  auto image = new_image_of_geometry<DicomImage>(extent, spacing, origin, direction);
  image->SetPixelContainer(container);
  loader.Image = image;
  loader.OwnRange[0] = header[18];
  loader.OwnRange[1] = header[19];
  return true;
}

template <class Range>
std::vector<std::string> concatenated(std::vector<std::string> first, const Range& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

HelperEnd load_once(fvkDicomLoader& loader, const std::string& folder, uint64_t bytes) {
  HelperEnd end;
  // The helper leaves the voxels in this memory file; mapping it is the transfer.
  const int voxels = above_fixed_descriptors(::memfd_create("ombrelis-dicom-voxels", MFD_CLOEXEC));
  if (voxels < 0)
    return end;
  std::string text;
  const HelperRequest request{concatenated({"load", folder}, loader.LeftOut), voxels, bytes, 0, folder};
  end = run_helper(request, [&](Frame kind, uint64_t size, FrameReader& reader) {
    if (kind == FileNames || kind == Tags || kind == Notes) {
      if (!reader.ReadText(size, text))
        return false;
      const std::vector<std::string> parts = split(text);
      if (kind == FileNames)
        loader.FileNames = parts;
      else if (kind == Notes)
        loader.Notes.insert(loader.Notes.end(), parts.begin(), parts.end());
      else {
        loader.Tags.clear();
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
          loader.Tags[parts[i]] = parts[i + 1];
      }
      return true;
    }
    if (kind == Volume) {
      loader.Image = nullptr;
      loader.ValueCounts.clear();
      return receive_volume(loader, size, reader, voxels);
    }
    if (kind == ValueCounts && loader.Image && size == ValueCountEntries * sizeof(int64_t)) {
      loader.ValueCounts.resize(ValueCountEntries);
      return reader.Read(loader.ValueCounts.data(), size);
    }
    return false;
  });
  ::close(voxels);
  if (!end.normal || end.result != 1) {
    loader.Image = nullptr;
    loader.ValueCounts.clear();
  }
  return end;
}

// Reads the folder's files one by one in a helper, from the one after
// `after` on; the file it died on, or nothing.
std::string file_that_ends_the_helper(const fvkDicomLoader& loader, const std::string& folder,
                                      const std::string& after, uint64_t bytes) {
  const HelperRequest request{concatenated({"check", folder, after}, loader.LeftOut), -1, bytes, 0, folder};
  const HelperEnd end = run_helper(request, [](Frame, uint64_t, FrameReader&) { return false; });
  return end.died ? end.last_checked : std::string();
}

} // namespace

HelperLimits& helper_limits() {
  static HelperLimits limits;
  return limits;
}

double helper_seconds_for(uint64_t input_bytes) {
  const HelperLimits& limits = helper_limits();
  return HelperSlowdown *
         (limits.BaseSeconds + limits.SecondsPerMegabyte * static_cast<double>(input_bytes) / (1 << 20));
}

uint64_t helper_memory_for(uint64_t input_bytes) {
  const HelperLimits& limits = helper_limits();
  return limits.BaseMemoryBytes + static_cast<uint64_t>(limits.MemoryPerInputByte * static_cast<double>(input_bytes));
}

void set_helper_program(const std::string& path) { helper_program_override() = path; }

namespace {

// Where the install puts the helpers, from the program's own folder
// (PREFIX/libexec/ombrelis from PREFIX/bin), so a moved prefix still works.
#ifndef OMBRELIS_INSTALLED_HELPER_DIR
#define OMBRELIS_INSTALLED_HELPER_DIR "../libexec/ombrelis"
#endif
// Where the build put the helpers; none outside a build.
#ifndef OMBRELIS_DICOM_HELPER_BUILD_PATH
#define OMBRELIS_DICOM_HELPER_BUILD_PATH ""
#endif
#ifndef OMBRELIS_FILE_HELPER_BUILD_PATH
#define OMBRELIS_FILE_HELPER_BUILD_PATH ""
#endif

// An installed program never reaches the build path: its own helpers are
// found first, whether or not the build tree still exists.
std::string helper_path(const char* name, const char* build_path) {
  const std::string program_folder = running_program_folder();
  for (const std::string& candidate : {program_folder + "/" + name,
                                       program_folder + "/" OMBRELIS_INSTALLED_HELPER_DIR "/" + name}) {
    if (is_executable(candidate))
      return candidate;
  }
  if (is_executable(build_path))
    return build_path;
  return {};
}

} // namespace

std::string dicom_helper_path() { return helper_path(DicomHelperName, OMBRELIS_DICOM_HELPER_BUILD_PATH); }

std::string file_helper_path() { return helper_path(FileHelperName, OMBRELIS_FILE_HELPER_BUILD_PATH); }

bool fvkDicomLoader::Load(const std::string& folder) {
  if (folder.empty() || !load_through_dicom_helper(*this, folder))
    return false;
  std::string problem = spacing_problem(Image->GetSpacing().GetDataPointer());
  if (problem.empty())
    problem = origin_problem(Image->GetOrigin().GetDataPointer());
  if (!problem.empty()) {
    std::cerr << folder << ": " << problem << ".\n";
    Notes.push_back(problem);
    Image = nullptr;
    ValueCounts.clear();
    return false;
  }
  return true;
}

bool load_through_dicom_helper(fvkDicomLoader& loader, const std::string& folder) {
  loader.Reader = nullptr;
  loader.Notes.clear();
  loader.LeftOut.clear();
  const uint64_t bytes = bytes_directly_in(folder);
  // Left out of every read (see FolderWithout); named, since the user may
  // expect them to be slices.
  std::vector<std::string> skipped_notes;
  for (const std::string& name : entries_not_plain_in(folder)) {
    skipped_notes.push_back(name + " skipped: it is not a plain file (a broken link, a pipe or a device)");
    std::cout << folder << ": " << skipped_notes.back() << ".\n";
  }
  std::string checked_up_to;
  for (;;) {
    const HelperEnd end = load_once(loader, folder, bytes);
    if (end.normal && end.result == 1 && loader.Image)
      break;
    if (!end.died)
      return false;
    // A file the library aborts on: found, left out, and the rest tried again.
    if (static_cast<int>(loader.LeftOut.size()) >= helper_limits().MaxFilesLeftOut) {
      std::cout << folder << ": too many files the DICOM library cannot read; the folder is left out.\n";
      return false;
    }
    const std::string culprit = file_that_ends_the_helper(loader, folder, checked_up_to, bytes);
    if (culprit.empty())
      return false;
    checked_up_to = file_name_of(culprit);
    loader.LeftOut.push_back(checked_up_to);
    std::cout << folder << ": " << checked_up_to << " left out: the DICOM library cannot read it.\n";
  }
  std::vector<std::string> left_out_notes;
  for (const std::string& name : loader.LeftOut)
    left_out_notes.push_back(name + " left out: the DICOM library cannot read it");
  loader.Notes.insert(loader.Notes.begin(), left_out_notes.begin(), left_out_notes.end());
  loader.Notes.insert(loader.Notes.begin(), skipped_notes.begin(), skipped_notes.end());
  return true;
}

namespace {

// Runs one file read in the helper with a fresh shared memory file; handle
// takes the answer's header frame. The helper's problem text, or ours when
// it ended without one.
bool read_file_in_helper(const std::vector<std::string>& arguments, uint64_t working_bytes, Frame answer,
                         size_t answer_size, const std::function<bool(const void* header, int memory)>& take,
                         std::string& problem) {
  const std::string& path = arguments[1];
  const int memory = above_fixed_descriptors(::memfd_create("ombrelis-file-data", MFD_CLOEXEC));
  if (memory < 0) {
    problem = "no shared memory for its data";
    return false;
  }
  problem.clear();
  bool taken = false;
  std::string text;
  const uint64_t bytes = static_cast<uint64_t>(std::max<int64_t>(0, regular_file_size(path)));
  const HelperRequest request{arguments, memory, bytes, working_bytes, path, true};
  const HelperEnd end = run_helper(request, [&](Frame kind, uint64_t size, FrameReader& reader) {
    if (kind == Problem) {
      // The frame holds the one text with its terminator.
      if (!reader.ReadText(size, problem))
        return false;
      const std::vector<std::string> parts = split(problem);
      problem = parts.empty() ? std::string() : parts.front();
      return true;
    }
    if (kind != answer || size != answer_size)
      return false;
    std::vector<char> header(answer_size);
    return reader.Read(header.data(), answer_size) && (taken = take(header.data(), memory));
  });
  ::close(memory);
  if (end.normal && end.result == 1 && taken)
    return true;
  if (problem.empty())
    problem = end.timed_out ? "reading it took too long"
              : end.died    ? "the reader crashed on it or ran out of memory"
                            : "the reader failed";
  return false;
}

bool cells_are_whole(vtkDataArray* offsets, vtkDataArray* connectivity) {
  if (!offsets || !connectivity)
    return !offsets && !connectivity;
  const vtkIdType count = offsets->GetNumberOfValues();
  if (count == 0)
    return connectivity->GetNumberOfValues() == 0;
  double previous = offsets->GetComponent(0, 0);
  if (previous != 0 || offsets->GetComponent(count - 1, 0) != connectivity->GetNumberOfValues())
    return false;
  for (vtkIdType i = 1; i < count; ++i) {
    const double next = offsets->GetComponent(i, 0);
    if (next < previous)
      return false;
    previous = next;
  }
  return true;
}

} // namespace

namespace {

// The image of a helper's answer, its voxels mapped from the shared memory.
vtkSmartPointer<vtkImageData> image_of_answer(const void* header, int memory) {
  ImageAnswer answer;
  std::memcpy(&answer, header, sizeof(answer));
  double voxels = 1;
  for (int axis = 0; axis < 3; ++axis) {
    if (answer.Dimensions[axis] < 1)
      return nullptr;
    voxels *= answer.Dimensions[axis];
  }
  vtkSmartPointer<vtkDataArray> scalars;
  scalars.TakeReference(map_shared_array(memory, answer.Scalars));
  if (!scalars || double(scalars->GetNumberOfTuples()) != voxels)
    return nullptr;
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(answer.Dimensions);
  image->SetSpacing(answer.Spacing);
  image->SetOrigin(answer.Origin);
  image->SetDirectionMatrix(answer.Direction);
  image->GetPointData()->SetScalars(scalars);
  return image;
}

vtkSmartPointer<vtkImageData> read_image_in_helper(const std::vector<std::string>& arguments, uint64_t declared,
                                                   std::string& problem) {
  vtkSmartPointer<vtkImageData> image;
  read_file_in_helper(arguments, declared, ImageHeader, sizeof(ImageAnswer),
                      [&](const void* header, int memory) {
                        image = image_of_answer(header, memory);
                        return image != nullptr;
                      },
                      problem);
  return problem.empty() ? image : nullptr;
}

// Numbers handed to the helper keep every digit.
std::string exact_text(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::setprecision(17) << value;
  return text.str();
}

} // namespace

vtkSmartPointer<vtkImageData> read_image_file_through_helper(const std::string& path, const std::string& extension,
                                                             std::string& problem) {
  uint64_t declared = 0;
  problem = image_file_problem(path, extension, &declared);
  if (!problem.empty())
    return nullptr;
  return read_image_in_helper({"read-volume", path, extension}, declared, problem);
}

vtkSmartPointer<vtkImageData> read_raw_volume_through_helper(const std::string& path, const std::string& type,
                                                             const double size[3], const double spacing[3],
                                                             const double origin[3], std::string& problem) {
  std::vector<std::string> arguments{"read-raw", path, type};
  for (const double* triple : {size, spacing, origin})
    for (int axis = 0; axis < 3; ++axis)
      arguments.push_back(exact_text(triple[axis]));
  const int64_t bytes = regular_file_size(path);
  return read_image_in_helper(arguments, static_cast<uint64_t>(std::max<int64_t>(0, bytes)), problem);
}

vtkPolyData* read_mesh_through_helper(const std::string& path, MeshFormat format, std::string* said) {
  if (path.empty()) {
    if (said)
      *said = "no file was named";
    return nullptr;
  }
  vtkSmartPointer<vtkPolyData> mesh;
  std::string problem;
  read_file_in_helper({"read-mesh", path, extension_of(format)}, 0, MeshHeader, sizeof(MeshAnswer),
                      [&](const void* header, int memory) {
                        MeshAnswer answer;
                        std::memcpy(&answer, header, sizeof(answer));
                        vtkSmartPointer<vtkDataArray> arrays[10];
                        for (int i = 0; i < 10; ++i)
                          arrays[i].TakeReference(map_shared_array(memory, answer.Arrays[i], i >= 2));
                        if (!arrays[0] || arrays[0]->GetNumberOfComponents() != 3)
                          return false;
                        mesh = vtkSmartPointer<vtkPolyData>::New();
                        vtkNew<vtkPoints> points;
                        points->SetData(arrays[0]);
                        mesh->SetPoints(points);
                        if (arrays[1])
                          mesh->GetPointData()->SetNormals(arrays[1]);
                        void (vtkPolyData::*const set_cells[4])(vtkCellArray*) = {
                            &vtkPolyData::SetVerts, &vtkPolyData::SetLines, &vtkPolyData::SetPolys,
                            &vtkPolyData::SetStrips};
                        for (int k = 0; k < 4; ++k) {
                          vtkDataArray* offsets = arrays[2 + 2 * k];
                          vtkDataArray* connectivity = arrays[3 + 2 * k];
                          if (!cells_are_whole(offsets, connectivity))
                            return false;
                          if (!offsets)
                            continue;
                          vtkNew<vtkCellArray> cells;
                          if (!cells->SetData(offsets, connectivity))
                            return false;
                          (mesh->*set_cells[k])(cells);
                        }
                        return cells_reference_existing_points(mesh);
                      },
                      problem);
  if (said)
    *said = problem.empty() && !mesh ? "the reader's answer was damaged" : problem;
  if (!problem.empty() || !mesh)
    return nullptr;
  mesh->Register(nullptr);
  return mesh;
}

int export_without_overlapped_slices(const std::string& folder, const std::string& name,
                                     const std::string& axis) {
  if (folder.empty() || name.empty() || axis.empty())
    return 0;
  return export_through_dicom_helper(folder, name, axis);
}

int export_through_dicom_helper(const std::string& folder, const std::string& name, const std::string& axis) {
  // Exporting reads the series twice and writes it once: three times a load's work.
  const HelperRequest request{{"export", folder, name, axis}, -1, 3 * bytes_directly_in(folder), 0, folder};
  const HelperEnd end = run_helper(request, [](Frame, uint64_t, FrameReader&) { return false; });
  return end.normal ? static_cast<int>(end.result) : 0;
}

} // namespace TVX
