#pragma once

#include <functional>

namespace TVX {

// A function run from FLTK's idle callback while registered by its owner.
class Fle_Idle {
public:
  Fle_Idle();
  virtual ~Fle_Idle();

  virtual void do_callback();

  static void idle_callback(void* data);

  // Whether idle_callback is registered with this object.
  bool is_registered() const;

  std::function<void()> function;
  bool paused = false;
};

} // namespace TVX
