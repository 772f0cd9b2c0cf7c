#pragma once

#include <string>

class vtkRenderWindow;

namespace TVX {

// Writes what the render window shows now (no new render) to a PNG file.
// False for an empty path, a missing window, a window with nothing drawn yet
// (it has no OpenGL context to read), or a file that could not be written;
// a failed write leaves no partial file behind.
bool save_screenshot(const std::string& path, vtkRenderWindow* window);

} // namespace TVX
