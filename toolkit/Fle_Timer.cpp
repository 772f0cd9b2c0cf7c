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

} // namespace TVX
