/*
 * Maps shared memory files and frees voxels however they were allocated. Each successful mapping
 * is recorded with its length under its start address; release_voxels looks a pointer up there,
 * unmaps it if found and otherwise deletes it as an array of unsigned short. The container frees
 * its buffer through the same function.
 */
#include "fvkSharedVoxelContainer.h"

#include "ParallelFor.h"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace TVX {

namespace {

std::mutex mappings_lock;
std::unordered_map<void*, size_t>& mappings() {
  static std::unordered_map<void*, size_t> sizes;
  return sizes;
}

} // namespace

void* map_shared_bytes(int fd, size_t bytes, bool populate, off_t offset) {
  if (bytes == 0)
    return nullptr;
  void* memory =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | (populate ? MAP_POPULATE : 0), fd, offset);
  if (memory == MAP_FAILED)
    return nullptr;
  std::lock_guard<std::mutex> guard(mappings_lock);
  mappings()[memory] = bytes;
  return memory;
}

unsigned short* map_shared_voxels(int fd, size_t count, bool populate) {
  return static_cast<unsigned short*>(map_shared_bytes(fd, count * sizeof(unsigned short), populate, 0));
}

void make_pages_for_writing(void* memory, size_t bytes) {
  const size_t stretch = size_t(8) << 20; // a multiple of any page size
  // Rounded up: 20 MiB makes three stretches, the last of 4 MiB.
  parallel_for((bytes + stretch - 1) / stretch, [&](size_t k) {
    ::madvise(static_cast<char*>(memory) + k * stretch, std::min(stretch, bytes - k * stretch), MADV_POPULATE_WRITE);
    return true;
  });
}

void release_voxels(void* voxels) {
  if (!voxels)
    return;
  {
    std::lock_guard<std::mutex> guard(mappings_lock);
    const auto found = mappings().find(voxels);
    if (found != mappings().end()) {
      // Unmapped with the lock held: a thread that mmap then gives the same address can record it
      // only after the old entry is erased.
      munmap(voxels, found->second);
      mappings().erase(found);
      return;
    }
  }
  delete[] static_cast<unsigned short*>(voxels);
}

bool fvkSharedVoxelContainer::Map(int fd, size_t count) {
  unsigned short* voxels = map_shared_voxels(fd, count, true);
  if (!voxels)
    return false;
  SetImportPointer(voxels, count, true);
  return true;
}

// Called here because the base destructor no longer reaches this override and would use delete[]
// on mapped memory.
fvkSharedVoxelContainer::~fvkSharedVoxelContainer() { DeallocateManagedMemory(); }

void fvkSharedVoxelContainer::DeallocateManagedMemory() {
  if (GetContainerManageMemory() && GetImportPointer())
    release_voxels(GetImportPointer());
  Superclass::SetImportPointer(nullptr);
  SetSize(0);
  SetCapacity(0);
}

} // namespace TVX
