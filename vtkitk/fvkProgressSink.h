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
  // report gets the fraction done, 0 to 1; waiting is called while work
  // that tells no fraction goes on (none: such work is not shown).
  explicit fvkProgressSink(std::function<void(double)> report,
                           std::function<void()> waiting = {});
  ~fvkProgressSink();
  fvkProgressSink(const fvkProgressSink&) = delete;
  fvkProgressSink& operator=(const fvkProgressSink&) = delete;

  // The sink in place, none while no work is reported.
  static fvkProgressSink* Current();
  // Reports, on the thread that installed the sink only: a threaded
  // filter may tell its progress from a worker thread, which must not
  // touch the windows.
  void Report(double fraction);
  // Work that tells no fraction, another process's, still goes on: called
  // every tenth of a second or so while it does, on the sink's thread only.
  void ReportWaiting();
  bool OnOwnThread() const { return std::this_thread::get_id() == Thread; }

private:
  std::function<void(double)> ReportFunction;
  std::function<void()> WaitingFunction;
  std::thread::id Thread;
  fvkProgressSink* Outer;
};

} // namespace TVX
