/*
 * Keeps the living progress sinks as a chain: a new one goes on top and remembers the one before,
 * which its destructor puts back, so sinks must be destroyed in the reverse order of their making.
 */
#include "fvkProgressSink.h"

#include <utility>

namespace TVX {

namespace {
fvkProgressSink* current_sink = nullptr;
} // namespace

fvkProgressSink::fvkProgressSink(std::function<void(double)> report,
                                 std::function<void()> waiting)
    : ReportFunction(std::move(report)), WaitingFunction(std::move(waiting)),
      Thread(std::this_thread::get_id()), Outer(current_sink) {
  current_sink = this;
}

fvkProgressSink::~fvkProgressSink() { current_sink = Outer; }

fvkProgressSink* fvkProgressSink::Current() { return current_sink; }

void fvkProgressSink::Report(double fraction) {
  if (!OnOwnThread() || !ReportFunction)
    return;
  // A fraction such as 1.2 is reported as 1.
  ReportFunction(fraction < 0 ? 0 : fraction > 1 ? 1 : fraction);
}

void fvkProgressSink::ReportWaiting() {
  if (OnOwnThread() && WaitingFunction)
    WaitingFunction();
}

} // namespace TVX
