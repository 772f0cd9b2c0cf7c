#include "Fle_Idle.h"

#include <FL/Fl.H>

namespace TVX {

Fle_Idle::Fle_Idle() = default;

Fle_Idle::~Fle_Idle() {
  if (is_registered())
    Fl::remove_idle(idle_callback, this);
}

void Fle_Idle::do_callback() {
  if (function)
    function();
}

bool Fle_Idle::is_registered() const {
  return Fl::has_idle(idle_callback, const_cast<Fle_Idle*>(this)) != 0;
}

void Fle_Idle::idle_callback(void* data) {
  auto* idle = static_cast<Fle_Idle*>(data);
  if (idle && !idle->paused)
    idle->do_callback();
}

} // namespace TVX
