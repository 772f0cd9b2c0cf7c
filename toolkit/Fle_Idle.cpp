/*
 * Leads FLTK's idle callback to the held function; the object's address is the registered data, so
 * the destructor unregisters it.
 */
#include "Fle_Idle.h"

#include <FL/Fl.H>

namespace TVX {

Fle_Idle::Fle_Idle() = default;

Fle_Idle::~Fle_Idle() {
  if (is_registered())
    Fl::remove_idle(idle_callback, this);
}

bool Fle_Idle::is_registered() const {
  return Fl::has_idle(idle_callback, const_cast<Fle_Idle*>(this)) != 0;
}

void Fle_Idle::idle_callback(void* data) {
  if (auto* idle = static_cast<Fle_Idle*>(data))
    idle->run_unless_paused();
}

} // namespace TVX
