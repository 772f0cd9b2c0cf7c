#include "ForgetVertexBufferCache.h"

#include <vtkDataArray.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkOpenGLVertexBufferObject.h>
#include <vtkOpenGLVertexBufferObjectCache.h>

namespace TVX {

namespace {

// VTK keeps the cache's map to itself; a pointer to the member, formed
// here, reaches it on any cache without a cast.
struct VertexBufferCacheMap : vtkOpenGLVertexBufferObjectCache {
  static VBOMap& Of(vtkOpenGLVertexBufferObjectCache* cache) {
    return cache->*(&VertexBufferCacheMap::MappedVBOs);
  }
};

} // namespace

void forget_vertex_buffer_cache(vtkOpenGLVertexBufferObjectCache* cache) {
  if (!cache)
    return;
  vtkOpenGLVertexBufferObjectCache::VBOMap& buffers = VertexBufferCacheMap::Of(cache);
  // Taken out first: the last reference a buffer gives back may be the
  // cache's last one.
  vtkOpenGLVertexBufferObjectCache::VBOMap forgotten;
  forgotten.swap(buffers);
  cache->Register(nullptr);
  for (const auto& [array, buffer] : forgotten) {
    buffer->SetCache(nullptr);
    array->UnRegister(cache);
  }
  cache->UnRegister(nullptr);
}

void forget_vertex_buffer_cache(vtkRenderWindow* window) {
  if (auto* openGL = vtkOpenGLRenderWindow::SafeDownCast(window))
    forget_vertex_buffer_cache(openGL->GetVBOCache());
}

} // namespace TVX
