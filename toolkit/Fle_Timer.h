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

// Fl::add_timeout that counts from now also after the program was busy:
// FLTK 1.3 keeps how late the last overdue timeout ran and takes that off
// every timeout added afterwards, so after a long command a 10-second
// timeout would fire at once.
void add_timeout_from_now(double seconds, void (*callback)(void*), void* data);

} // namespace TVX
