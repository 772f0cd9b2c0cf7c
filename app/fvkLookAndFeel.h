#pragma once

namespace TVX {

// The program-wide settings of VTK and FLTK made once at start, before any
// window exists: VTK's warning display off; FLTK's scheme, visuals, fonts,
// tooltips, image scaling, colour map and box types; and the global handler
// that keeps Escape from closing windows.
void apply_look_and_feel();

} // namespace TVX
