/*
 * Runs DICOM work in a child process and rebuilds its results here. run_helper starts the child,
 * reads frames until the stream ends or a frame is refused, then waits for the exit; console and
 * result frames are dealt with there, the others by the caller's handler. For a load, names, tags
 * and geometry come through the pipe while the voxels lie in a memory file that both processes
 * hold. The loader counts as filled only when the child sent a result of 1, exited with 0 and an
 * image was mapped.
 */
#include "fvkDicomHelperClient.h"

#include "fvkDicomHelperChannel.h"
#include "fvkDicomLoader.h"
#include "fvkSharedVoxelContainer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <iostream>
#include <vector>

extern char** environ;

namespace TVX {

namespace {

using namespace dicom_helper;

const char* const HelperName = "ombrelis_dicom_helper";

bool is_executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

std::string running_program_folder() {
  char path[PATH_MAX];
  // readlink adds no terminating NUL, so the text is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0)
    return {};
  std::string program(path, static_cast<size_t>(length));
  return program.substr(0, program.rfind('/'));
}

// Each part must end in a NUL, as join_all writes it: "a\0b\0" gives a and b, and text after the
// last NUL is dropped. Empty parts are kept, which holds tag names and values in step.
std::vector<std::string> split(const std::string& joined) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = joined.find('\0', start)) != std::string::npos; start = end + 1)
    parts.push_back(joined.substr(start, end - start));
  return parts;
}

// A short read gives an empty text rather than a partial one, so split then yields no parts.
std::string read_text(int fd, uint64_t size) {
  std::string text(size, '\0');
  return read_all(fd, text.data(), size) ? text : std::string();
}

using FrameHandler = std::function<bool(Frame kind, uint64_t size, int fd)>;

// A copy of fd numbered above the helper's fixed descriptors, so that
// placing one of them cannot overwrite another before it is placed.
int above_fixed_descriptors(int fd) {
  // Takes the lowest free number from 5 up. The original is closed in either case, so the caller
  // must use only the returned descriptor, which is negative on failure.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, VoxelDescriptor + 1);
  ::close(fd);
  return moved;
}

struct HelperEnd {
  bool normal = false;  // sent a result and exited 0
  bool aborted = false; // ended by a signal
  bool printed = false; // forwarded console lines
};

// Starts the helper with its channel on descriptor 3, the voxel memory file
// (when given) on 4 and its own standard streams silenced (the library's
// abort notes are not ours to show); forwards its console frames here in
// their order, passes the other frames to handle, and tells how it ended.
HelperEnd run_helper(const std::vector<std::string>& arguments, int voxels, const FrameHandler& handle,
                     int64_t& result) {
  HelperEnd end;
  const std::string helper = dicom_helper_path();
  if (helper.empty()) {
    std::cerr << "The DICOM helper program " << HelperName << " was not found.\n";
    return end;
  }
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0)
    return end;
  // Only the write end has to move: the read end is not placed in the child, so losing its number
  // there to descriptor 3 or 4 does no harm.
  channel[1] = above_fixed_descriptors(channel[1]);
  if (channel[1] < 0) {
    ::close(channel[0]);
    return end;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 lack the close-on-exec flag, so they stay open in the helper while the
  // descriptors they came from are closed.
  posix_spawn_file_actions_adddup2(&actions, channel[1], ChannelDescriptor);
  if (voxels >= 0)
    posix_spawn_file_actions_adddup2(&actions, voxels, VoxelDescriptor);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // These pointers borrow the text of helper and arguments, which both outlive the spawn call.
  std::vector<char*> argv{const_cast<char*>(helper.c_str())};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // Text still buffered here has to come out before the helper's first line.
  std::cout.flush();
  std::cerr.flush();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, helper.c_str(), &actions, nullptr, argv.data(), environ);
  // The write end is closed here too, whether or not the spawn worked: while this process held it,
  // the loop below would never see the end of the stream.
  posix_spawn_file_actions_destroy(&actions);
  ::close(channel[1]);
  if (spawned != 0) {
    ::close(channel[0]);
    std::cerr << "The DICOM helper program " << helper << " could not be started.\n";
    return end;
  }

  bool got_result = false;
  Frame kind;
  uint64_t size = 0;
  while (read_frame_header(channel[0], kind, size)) {
    // A Result frame of any other size falls through to the handler like an unknown kind.
    bool handled = true;
    if (kind == StandardOutput || kind == StandardError)
      end.printed = true;
    if (kind == StandardOutput)
      std::cout << read_text(channel[0], size) << std::flush;
    else if (kind == StandardError)
      std::cerr << read_text(channel[0], size) << std::flush;
    else if (kind == Result && size == sizeof(result))
      got_result = read_all(channel[0], &result, sizeof(result));
    else
      handled = handle(kind, size, channel[0]);
    // The payload of a refused frame may be unread, so the next header could not be found. Closing
    // the read end makes further writes by the helper fail instead of block, so the wait below can
    // finish.
    if (!handled)
      break;
  }
  ::close(channel[0]);

  int status = 0;
  // Waits again when a signal interrupts, so the child is reaped and status is valid.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  end.normal = got_result && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  end.aborted = WIFSIGNALED(status);
  return end;
}

bool receive_volume(fvkDicomLoader& loader, uint64_t size, int fd, int voxels) {
  double header[VolumeHeaderValues];
  // 18 doubles make 144 bytes; any other size is refused before reading.
  if (size != sizeof(header) || !read_all(fd, header, sizeof(header)))
    return false;
  DicomImage::SizeType extent;
  DicomImage::SpacingType spacing;
  DicomImage::PointType origin;
  DicomImage::DirectionType direction;
  for (unsigned j = 0; j < 3; ++j) {
    extent[j] = static_cast<itk::SizeValueType>(header[j]);
    spacing[j] = header[3 + j];
    origin[j] = header[6 + j];
    // The direction takes values 9 to 17, row by row: row 1, column 2 is header[14].
    for (unsigned k = 0; k < 3; ++k)
      direction[j][k] = header[9 + 3 * j + k];
  }
  const size_t count = size_t(extent[0]) * extent[1] * extent[2];
  auto container = fvkSharedVoxelContainer::New();
  // Mapped before the image is built, so a failed mapping leaves loader.Image as it was.
  if (!container->Map(voxels, count))
    return false;

  auto image = DicomImage::New();
  DicomImage::RegionType region;
  region.SetSize(extent);
  image->SetRegions(region);
  image->SetSpacing(spacing);
  image->SetOrigin(origin);
  image->SetDirection(direction);
  image->SetPixelContainer(container);
  loader.Image = image;
  return true;
}

} // namespace

std::string dicom_helper_path() {
  const std::string beside = running_program_folder() + "/" + HelperName;
  if (is_executable(beside))
    return beside;
#ifdef OMBRELIS_DICOM_HELPER_BUILD_PATH
  if (is_executable(OMBRELIS_DICOM_HELPER_BUILD_PATH))
    return OMBRELIS_DICOM_HELPER_BUILD_PATH;
#endif
  return {};
}

namespace {

bool load_once(fvkDicomLoader& loader, const std::string& folder, const char* mode, HelperEnd& end) {
  // The helper leaves the voxels in this memory file; mapping it is the transfer.
  const int voxels = above_fixed_descriptors(::memfd_create("ombrelis-dicom-voxels", MFD_CLOEXEC));
  if (voxels < 0)
    return false;
  int64_t result = 0;
  end = run_helper({mode, folder}, voxels,
                                [&](Frame kind, uint64_t size, int fd) {
                                  if (kind == FileNames) {
                                    loader.FileNames = split(read_text(fd, size));
                                    return true;
                                  }
                                  if (kind == Tags) {
                                    const auto parts = split(read_text(fd, size));
                                    loader.Tags.clear();
                                    // Names and values alternate; a last name without a value is
                                    // skipped.
                                    for (size_t i = 0; i + 1 < parts.size(); i += 2)
                                      loader.Tags[parts[i]] = parts[i + 1];
                                    return true;
                                  }
                                  if (kind == Volume) {
                                    loader.Image = nullptr;
                                    return receive_volume(loader, size, fd, voxels);
                                  }
                                  return false;
                                },
                                result);
  ::close(voxels);
  // The volume may have arrived before the helper failed, so an image already mapped is dropped.
  if (!end.normal || result != 1) {
    loader.Image = nullptr;
    return false;
  }
  return loader.Image.IsNotNull();
}

} // namespace

bool load_through_dicom_helper(fvkDicomLoader& loader, const std::string& folder) {
  // ITK's reader stays in the helper process, so one left from an earlier load must not be taken
  // for this volume's.
  loader.Reader = nullptr;
  HelperEnd end;
  if (load_once(loader, folder, "load", end))
    return true;
  // Decoding ahead touches files outside the series: if one of them made
  // GDCM abort before anything was said, the series alone may still load.
  if (end.aborted && !end.printed)
    return load_once(loader, folder, "load-series", end);
  return false;
}

int export_through_dicom_helper(const std::string& folder, const std::string& name, const std::string& axis) {
  int64_t result = 0;
  // No voxel file is passed, and a frame other than console text or the result ends the run.
  const HelperEnd end =
      run_helper({"export", folder, name, axis}, -1, [](Frame, uint64_t, int) { return false; }, result);
  return end.normal ? static_cast<int>(result) : 0;
}

} // namespace TVX
