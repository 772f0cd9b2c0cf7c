#include "ForgetVertexBufferCache.h"

#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkOpenGLVertexBufferObject.h>
#include <vtkOpenGLVertexBufferObjectCache.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <array>

namespace {

vtkSmartPointer<vtkFloatArray> forget_cache_points() {
  auto points = vtkSmartPointer<vtkFloatArray>::New();
  points->SetNumberOfComponents(3);
  points->InsertNextTuple3(1, 2, 3);
  return points;
}

// The references VTK's own removal gives back, given back once: the buffers
// stay with their holders, usable, and the arrays and the cache end with
// the counts they had before the cache knew them.
TEST(ForgetVertexBufferCache, BuffersStayWithTheirHoldersAndEveryReferenceComesBackOnce) {
  auto cache = vtkSmartPointer<vtkOpenGLVertexBufferObjectCache>::New();
  const std::array<vtkSmartPointer<vtkFloatArray>, 3> arrays = {
      forget_cache_points(), forget_cache_points(), forget_cache_points()};
  std::array<vtkSmartPointer<vtkOpenGLVertexBufferObject>, 3> buffers;
  for (std::size_t i = 0; i < arrays.size(); ++i)
    buffers[i].TakeReference(cache->GetVBO(arrays[i], VTK_FLOAT));
  // A second holder of the first array's buffer shares it.
  vtkSmartPointer<vtkOpenGLVertexBufferObject> shared;
  shared.TakeReference(cache->GetVBO(arrays[0], VTK_FLOAT));
  ASSERT_EQ(shared, buffers[0]);

  TVX::forget_vertex_buffer_cache(cache.Get());
  EXPECT_EQ(cache->GetReferenceCount(), 1) << "no buffer holds the cache any more";
  for (const auto& array : arrays)
    EXPECT_EQ(array->GetReferenceCount(), 1) << "the cache holds no array any more";
  EXPECT_EQ(buffers[0]->GetReferenceCount(), 2) << "both holders keep the buffer";

  // Out of the cache: a buffer asked for again is new, and one freed now
  // gives nothing back a second time.
  vtkSmartPointer<vtkOpenGLVertexBufferObject> again;
  again.TakeReference(cache->GetVBO(arrays[1], VTK_FLOAT));
  EXPECT_NE(again, buffers[1]);
  buffers = {};
  shared = nullptr;
  EXPECT_EQ(cache->GetReferenceCount(), 2) << "held by the new buffer only";
  EXPECT_EQ(arrays[1]->GetReferenceCount(), 2);

  TVX::forget_vertex_buffer_cache(static_cast<vtkOpenGLVertexBufferObjectCache*>(nullptr));
}

} // namespace
