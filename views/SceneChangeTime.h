#pragma once

#include <vtkType.h>

class vtkRenderer;

namespace TVX {

// The latest modification time of anything the renderer's frame is drawn
// from: the renderer, its camera, lights and list of props, and each prop with what it
// draws (its mappers, their inputs, properties, transfer functions and
// textures). Where it has not moved, a frame drawn now shows the last one's
// picture. Brings the props' inputs up to date, as a frame would.
vtkMTimeType scene_change_time(vtkRenderer* renderer);

} // namespace TVX
