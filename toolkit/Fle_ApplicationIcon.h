#pragma once

class Fl_RGB_Image;

namespace TVX {

// The program's window icon, decoded once from the PNG built into the program.
const Fl_RGB_Image* application_icon();

} // namespace TVX
