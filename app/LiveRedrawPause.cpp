/*
 * Blocks the calling thread itself, so that thread handles no events meanwhile.
 */
#include "LiveRedrawPause.h"

#include <chrono>
#include <thread>

namespace TVX {

void pause_after_live_redraw() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

} // namespace TVX
