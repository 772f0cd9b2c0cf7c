#pragma once

class vtkOpenGLVertexBufferObjectCache;
class vtkRenderWindow;

namespace TVX {

// Empties a window's cache of vertex buffers in one pass: the buffers stay
// with the mappers that hold them, no longer known to the cache, and each
// mapper that builds its buffers again gets new ones from it. VTK frees a
// buffer by a walk over its window's whole cache: thousands of mappers
// freed one by one cost a walk each, a time that grows with the square of
// their count. The references the cache held (of the buffers' data arrays
// and, from each buffer, of the cache) are given back as VTK's own removal
// gives them back.
void forget_vertex_buffer_cache(vtkOpenGLVertexBufferObjectCache* cache);
// The same for an OpenGL window's cache; nothing for any other window.
void forget_vertex_buffer_cache(vtkRenderWindow* window);

} // namespace TVX
