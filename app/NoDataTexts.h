#pragma once

namespace TVX {

// What a command that needs a volume says when none is loaded.
inline constexpr const char* no_volume_text = "Couldn't find dicom or volume data!";

} // namespace TVX
