#pragma once

#include <itkImportImageContainer.h>

#include <sys/types.h>

#include <cstddef>

namespace TVX {

// An ITK pixel container over 16-bit voxels mapped from shared memory, so
// that a volume the DICOM helper wrote reaches this process without a copy.
// The mapping goes with the container, or with whoever takes the voxels over
// through release_voxels.
class fvkSharedVoxelContainer : public itk::ImportImageContainer<itk::SizeValueType, unsigned short> {
public:
  ITK_DISALLOW_COPY_AND_MOVE(fvkSharedVoxelContainer);
  using Self = fvkSharedVoxelContainer;
  using Superclass = itk::ImportImageContainer<itk::SizeValueType, unsigned short>;
  using Pointer = itk::SmartPointer<Self>;
  itkNewMacro(Self);
  itkTypeMacro(fvkSharedVoxelContainer, ImportImageContainer);

  // Maps count voxels of the shared memory file fd; false when it cannot.
  bool Map(int fd, size_t count);

protected:
  fvkSharedVoxelContainer() = default;
  ~fvkSharedVoxelContainer() override;
  void DeallocateManagedMemory() override;
};

// Maps count voxels of the shared memory file fd, read-write; none on failure.
unsigned short* map_shared_voxels(int fd, size_t count, bool populate);
// The same for any bytes, from a page-aligned offset; release_voxels frees them.
void* map_shared_bytes(int fd, size_t bytes, bool populate, off_t offset);

// Makes the pages of bytes of a mapping ready for writing, on every core at
// once: made one by one as they are first written, each costs a fault, and
// the faults of a large volume cost more than reading its voxels. Where the
// system cannot, the pages come as they are written.
void make_pages_for_writing(void* memory, size_t bytes);

// Frees voxels taken over from an ITK container: unmaps a shared mapping,
// deletes an ITK allocation.
void release_voxels(void* voxels);

} // namespace TVX
