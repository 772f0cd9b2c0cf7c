#pragma once

#include <functional>
#include <thread>

namespace TVX {

// Where the progress of long library work goes while one lives: the
// command that starts the work installs one (the status bar, say); the
// code that runs the filters only watches them (fvkProgressWatch) and
// knows nothing of who shows it. The innermost sink gets the reports.
class fvkProgressSink {
public:
  // report gets the fraction done, 0 to 1.
  explicit fvkProgressSink(std::function<void(double)> report);
  ~fvkProgressSink();
  fvkProgressSink(const fvkProgressSink&) = delete;
  fvkProgressSink& operator=(const fvkProgressSink&) = delete;

  // The sink in place, none while no work is reported.
  static fvkProgressSink* Current();
  // Reports, on the thread that installed the sink only: a threaded
  // filter may tell its progress from a worker thread, which must not
  // touch the windows.
  void Report(double fraction);
  bool OnOwnThread() const { return std::this_thread::get_id() == Thread; }

private:
  std::function<void(double)> ReportFunction;
  std::thread::id Thread;
  fvkProgressSink* Outer;
};

} // namespace TVX
