// The helper process and its channel: frames from many threads stay whole,
// a helper that hangs is ended within its time, and one that answers garbage
// fails the load at once instead of being believed.
#include "FltkTestKit.h"
#include "TestData.h"
#include "fvkDicomHelperChannel.h"
#include "fvkDicomHelperClient.h"
#include "fvkDicomLoader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

using namespace TVX;
using namespace TVX::dicom_helper;
using TVX::testing::TempDir;

namespace {

// Runs a shell script in place of the helper, with a time limit of its own.
class StandInHelper {
public:
  StandInHelper(const TempDir& temp, const std::string& script, double seconds) {
    const std::string path = temp.file("helper.sh");
    std::ofstream(path) << "#!/bin/sh\n" << script;
    ::chmod(path.c_str(), 0755);
    set_helper_program(path);
    helper_limits().BaseSeconds = seconds;
  }
  ~StandInHelper() {
    set_helper_program("");
    helper_limits() = HelperLimits();
  }
};

// Whether a process has ended (gone, or a zombie nobody has reaped yet),
// given a moment for a kill to take effect.
bool has_ended(pid_t pid) {
  const auto ended = [pid] {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
      return true;
    const size_t close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
  };
  // Polled without FLTK's loop: these tests need no display.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(2 * TVX::testing::wait_scale());
  while (!ended()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return ended();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

struct TimedLoad {
  bool loaded;
  double seconds;
  std::string errors;
};

TimedLoad load_folder(const std::string& folder) {
  fvkDicomLoader loader;
  ::testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  const bool loaded = loader.Load(folder);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {loaded && loader.Image, seconds, ::testing::internal::GetCapturedStderr()};
}

std::string frame(char kind, const std::string& payload, uint64_t declared) {
  std::string bytes(1, kind);
  for (int i = 0; i < 8; ++i)
    bytes += static_cast<char>((declared >> (8 * i)) & 0xff);
  return bytes + payload;
}

} // namespace

// GDCM writes to the console from its decoding threads: unlocked, the lines
// of two threads tore each other's frames and the program trusted a garbled
// length.
TEST(FvkDicomHelperChannel, LinesFromManyThreadsArriveAsWholeFrames) {
  int pipe_ends[2];
  ASSERT_EQ(0, ::pipe(pipe_ends));
  const int threads = 8, lines = 400;
  std::string received;
  bool well_formed = true;
  std::thread reader([&] {
    FrameReader frames(pipe_ends[0], FrameReader::Clock::now() + std::chrono::seconds(60));
    Frame kind;
    uint64_t size;
    std::string text;
    while (frames.ReadHeader(kind, size)) {
      well_formed = well_formed && kind == StandardError && frames.ReadText(size, text) && !text.empty() &&
                    text.back() == '\n' && text.find('\n') == text.size() - 1;
      received += text;
    }
  });
  {
    FrameStreamBuf buffer(pipe_ends[1], StandardError);
    std::ostream stream(&buffer);
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
      writers.emplace_back([&, t] {
        for (int i = 0; i < lines; ++i) {
          const std::string line = "thread " + std::to_string(t) + " line " + std::to_string(i) + "\n";
          stream.write(line.data(), static_cast<std::streamsize>(line.size()));
        }
      });
    for (auto& writer : writers)
      writer.join();
  }
  ::close(pipe_ends[1]);
  reader.join();
  ::close(pipe_ends[0]);
  EXPECT_TRUE(well_formed);
  std::istringstream all(received);
  int count = 0;
  for (std::string line; std::getline(all, line); ++count)
    ASSERT_EQ(0u, line.find("thread ")) << line;
  EXPECT_EQ(threads * lines, count);
}

TEST(FvkDicomHelperClient, HungHelperIsEndedWithinItsTimeAndTheFolderFails) {
  TempDir temp;
  const std::string pids = temp.file("pids");
  StandInHelper helper(temp, "echo $$ > " + pids + "\nsleep 120 &\necho $! >> " + pids + "\nwait\n", 1.0);
  const TimedLoad load = load_folder(temp.path());
  EXPECT_FALSE(load.loaded);
  EXPECT_LT(load.seconds, helper_seconds_for(0) + 5.0 * TVX::testing::wait_scale());
  EXPECT_NE(std::string::npos, load.errors.find(temp.path())) << load.errors;
  EXPECT_NE(std::string::npos, load.errors.find("took longer than")) << load.errors;
  // The helper and what it started are ended, not left behind.
  std::ifstream listed(pids);
  int ended = 0;
  for (pid_t pid; listed >> pid; ++ended)
    EXPECT_TRUE(has_ended(pid)) << pid;
  EXPECT_EQ(2, ended);
}

TEST(FvkDicomHelperClient, LargerFoldersGetMoreTime) {
  // 2 GB of series must have minutes, not the half minute of a small folder.
  EXPECT_GE(helper_seconds_for(uint64_t(2) << 30), 300.0);
  EXPECT_LT(helper_seconds_for(0), 60.0 * HelperSlowdown);
}

TEST(FvkDicomHelperClient, GarbledAnswersFailTheLoadAtOnce) {
  std::string huge_volume;
  {
    double header[VolumeHeaderValues] = {1000, 1000, 1000, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    huge_volume = frame(Volume, std::string(reinterpret_cast<char*>(header), sizeof(header)), sizeof(header));
  }
  struct Case {
    const char* what;
    std::string answer;
  };
  const Case cases[] = {
      {"a text length of 2^63", frame(StandardOutput, "", uint64_t(1) << 63)},
      {"a text length over the limit", frame(FileNames, "", MaxTextFrameBytes + 1)},
      {"an unknown frame", frame('Z', "x", 1)},
      {"a short volume header", frame(Volume, "abcd", 4)},
      {"voxels the memory file does not hold", huge_volume},
      {"a result of the wrong length", frame(Result, "1", 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir temp;
    std::ofstream(temp.file("answer"), std::ios::binary) << c.answer;
    StandInHelper helper(temp, "cat " + temp.file("answer") + " >&3\nsleep 120\n", 60.0);
    const TimedLoad load = load_folder(temp.path());
    EXPECT_FALSE(load.loaded);
    EXPECT_LT(load.seconds, 10.0);
    EXPECT_NE(std::string::npos, load.errors.find("garbled")) << load.errors;
  }
}
