#include "NativeChooser.h"

namespace TVX {

NativeChooser::~NativeChooser() = default;

} // namespace TVX
