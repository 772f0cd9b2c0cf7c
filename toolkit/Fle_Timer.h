#pragma once

#include <functional>

namespace TVX {

// A function run from an FLTK timeout. The owner starts it by registering
// timeout_callback with the timer as data and stops it by removing that
// registration; a repeating timer re-arms itself after each run.
class Fle_Timer {
public:
  Fle_Timer();
  virtual ~Fle_Timer();

  virtual void do_callback();

  static void timeout_callback(void* data);

  // Whether timeout_callback is registered with this timer.
  bool is_registered() const;

  std::function<void()> function;
  double interval = 1.0 / 30.0;
  bool paused = false;
  bool single_shot = false;
};

} // namespace TVX
