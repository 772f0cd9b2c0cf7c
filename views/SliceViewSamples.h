#pragma once

class vtkRendererCollection;

namespace TVX {

// Whether a frame of these renderers shows an edge that may cross the pixel
// grid at an angle or between pixels (a line, a disc, a 3-D label, an
// obliquely cut slice): only there do many samples a pixel show. The slice
// image, screen text and the colour bar are drawn along pixel rows and look
// the same with one sample a pixel. Props it does not know count as slanted.
bool shows_slanted_edges(vtkRendererCollection* renderers);

} // namespace TVX
