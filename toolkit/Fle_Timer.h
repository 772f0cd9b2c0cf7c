#pragma once

#include "Fle_LoopFunction.h"

namespace TVX {

// A function run from an FLTK timeout. The owner starts it by registering
// timeout_callback with the timer as data and stops it by removing that
// registration; a repeating timer re-arms itself after each run. A paused
// timer skips its run and is not re-armed.
class Fle_Timer : public Fle_LoopFunction {
public:
  Fle_Timer();
  ~Fle_Timer() override;

  static void timeout_callback(void* data);

  // Whether timeout_callback is registered with this timer.
  bool is_registered() const;

  double interval = 1.0 / 30.0;
  bool single_shot = false;
};

} // namespace TVX
