/*
 * Keeps one factory for the whole program and falls back to FLTK's chooser while that factory is
 * empty.
 */
#include "NativeChooserBackend.h"

#include "FltkNativeChooser.h"

namespace TVX {

namespace {
NativeChooserBackend& installed_backend() {
  static NativeChooserBackend backend;
  return backend;
}
} // namespace

NativeChooserBackend install_native_chooser_backend(NativeChooserBackend backend) {
  // Moved out before the assignment below, which would otherwise destroy the back end that the
  // caller gets back.
  NativeChooserBackend previous = std::move(installed_backend());
  installed_backend() = std::move(backend);
  return previous;
}

std::unique_ptr<NativeChooser> make_native_chooser() {
  if (installed_backend())
    return installed_backend()();
  return std::make_unique<FltkNativeChooser>();
}

} // namespace TVX
