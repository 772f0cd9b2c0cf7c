/*
 * Runs the held function on behalf of the event loop.
 */
#include "Fle_LoopFunction.h"

namespace TVX {

Fle_LoopFunction::Fle_LoopFunction() = default;

Fle_LoopFunction::~Fle_LoopFunction() = default;

void Fle_LoopFunction::do_callback() {
  // Calling an empty std::function would throw.
  if (function)
    function();
}

bool Fle_LoopFunction::run_unless_paused() {
  if (paused)
    return false;
  do_callback();
  return true;
}

} // namespace TVX
