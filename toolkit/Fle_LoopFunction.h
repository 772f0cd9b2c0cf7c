#pragma once

#include <functional>

namespace TVX {

// A function the FLTK event loop runs for its owner, from a timeout
// (Fle_Timer) or from the idle callback (Fle_Idle); skipped while paused.
// The owner registers and removes the loop's callback itself.
class Fle_LoopFunction {
public:
  virtual ~Fle_LoopFunction();

  // Runs function, when there is one.
  virtual void do_callback();

  std::function<void()> function;
  bool paused = false;

protected:
  Fle_LoopFunction();

  // do_callback unless paused; whether it ran.
  bool run_unless_paused();
};

} // namespace TVX
