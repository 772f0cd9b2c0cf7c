#pragma once

#include "Fle_LoopFunction.h"

namespace TVX {

// A function run from FLTK's idle callback while registered by its owner.
class Fle_Idle : public Fle_LoopFunction {
public:
  Fle_Idle();
  ~Fle_Idle() override;

  static void idle_callback(void* data);

  // Whether idle_callback is registered with this object.
  bool is_registered() const;
};

} // namespace TVX
