#pragma once

namespace TVX {

// VTK's spherical direction encoder fills a table all its instances share
// (the normal of each of its 65536 codes) as the first one is made, with a
// rotation transform per code: 40 to 60 ms on one core, which the CPU ray
// caster made for a program's first volume paid inside its import.
//
// Starts filling that table on a thread of its own, once; the program starts
// it as it starts, and the table is ready long before a user has chosen a
// volume.
void start_filling_direction_table();
// Returns once the filling started above has ended (at once when none was
// started: the first encoder made then fills the table itself). Whoever
// makes an encoder waits here first, so that no encoder reads the table
// while it fills.
void wait_for_direction_table();

} // namespace TVX
