#include "HelperProcess.h"

#include "fvkProgressSink.h"

#include <fcntl.h>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace TVX::dicom_helper {

namespace {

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

} // namespace

bool send_result(int64_t result) { return write_frame(ChannelDescriptor, Result, &result, sizeof(result)); }

bool send_texts(Frame kind, const std::vector<std::string>& texts) {
  const std::string joined = join_all(texts);
  return write_frame(ChannelDescriptor, kind, joined.data(), joined.size());
}

int answer_problem(const std::string& problem) {
  return send_texts(Problem, {problem}) && send_result(0) ? 0 : 1;
}

int run_helper_command(int argc, char** argv, const std::function<int(const std::vector<std::string>&)>& run) {
  std::signal(SIGPIPE, SIG_IGN);
#if defined(__SANITIZE_ADDRESS__)
  if (::fcntl(SanitizerReportDescriptor, F_GETFD) != -1)
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(SanitizerReportDescriptor)));
#endif
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--memory") == 0) {
    cap_memory(argv[2]);
    first = 3;
  }
  FrameStreamBuf output(ChannelDescriptor, StandardOutput);
  FrameStreamBuf errors(ChannelDescriptor, StandardError);
  std::streambuf* const console_output = std::cout.rdbuf(&output);
  std::streambuf* const console_errors = std::cerr.rdbuf(&errors);

  // The library's progress, where the command watches it, goes to the
  // program, which shows it while it waits.
  const fvkProgressSink progress([](double fraction) {
    write_frame(ChannelDescriptor, Progress, &fraction, sizeof(fraction));
  });
  const int status = run({argv + first, argv + argc});

  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(console_output);
  std::cerr.rdbuf(console_errors);
  return status;
}

} // namespace TVX::dicom_helper
