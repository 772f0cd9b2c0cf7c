#include "Fle_Timer.h"

#include <FL/Fl.H>

namespace TVX {

Fle_Timer::Fle_Timer() = default;

Fle_Timer::~Fle_Timer() {
  if (is_registered())
    Fl::remove_timeout(timeout_callback, this);
}

bool Fle_Timer::is_registered() const {
  return Fl::has_timeout(timeout_callback, const_cast<Fle_Timer*>(this)) != 0;
}

void Fle_Timer::timeout_callback(void* data) {
  auto* timer = static_cast<Fle_Timer*>(data);
  if (!timer || !timer->run_unless_paused())
    return;
  if (timer->single_shot)
    Fl::remove_timeout(timeout_callback, timer);
  else
    Fl::repeat_timeout(timer->interval, timeout_callback, timer);
}

static void forget_lateness(void*) {}

void add_timeout_from_now(double seconds, void (*callback)(void*), void* data) {
  // A timeout due now runs last among the overdue ones, so FLTK's record of
  // lateness becomes its own, next to nothing.
  Fl::add_timeout(0, forget_lateness);
  Fl::wait(0);
  Fl::remove_timeout(forget_lateness);
  Fl::add_timeout(seconds, callback, data);
}

} // namespace TVX
