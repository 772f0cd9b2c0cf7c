/*
 * Creates the chooser on the first acquire(), so a back end installed after the holder was built
 * still counts.
 */
#include "NativeChooserHolder.h"

#include "NativeChooserBackend.h"

namespace TVX {

NativeChooserHolder::NativeChooserHolder() = default;
NativeChooserHolder::~NativeChooserHolder() = default;

NativeChooser& NativeChooserHolder::acquire() {
  if (!chooser_)
    chooser_ = make_native_chooser();
  return *chooser_;
}

} // namespace TVX
