#pragma once

namespace TVX {

// Drops this owner's reference to a VTK object made with New() and clears the
// pointer, so releasing twice finds nothing left to free.
template <typename T>
void release(T*& object) {
  if (object)
    object->Delete();
  object = nullptr;
}

} // namespace TVX
