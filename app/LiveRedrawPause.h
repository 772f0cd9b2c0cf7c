#pragma once

namespace TVX {

// Ends each step of a live change (a dragged slider, a value dialog's
// slider): the GUI thread rests 10 ms after the redraw it asked for, so a
// drag does not queue more frames than the views can draw.
void pause_after_live_redraw();

} // namespace TVX
