#pragma once

#include "NativeChooser.h"

#include <functional>
#include <memory>

namespace TVX {

// What makes the chooser objects of the chooser functions.
using NativeChooserBackend = std::function<std::unique_ptr<NativeChooser>()>;

// Makes every later chooser through backend; an empty one restores FLTK's
// native chooser. Returns the back end that was installed before.
NativeChooserBackend install_native_chooser_backend(NativeChooserBackend backend);

// A new chooser from the installed back end.
std::unique_ptr<NativeChooser> make_native_chooser();

} // namespace TVX
