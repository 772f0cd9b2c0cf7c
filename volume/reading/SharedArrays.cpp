/*
 * Passes VTK arrays between two processes through one shared memory file. SharedArrayWriter::Add
 * grows the file, copies an array in at a page boundary and returns the entry that
 * map_shared_array later needs to map those bytes as a new array without copying them. Entries are
 * checked against the file before mapping, and each mapping is released by its own array.
 */
#include "SharedArrays.h"

#include "fvkSharedVoxelContainer.h"

#include <vtkDataArray.h>
#include <vtkTypeInt32Array.h>
#include <vtkTypeInt64Array.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace TVX {

namespace {

uint64_t page_size() { return static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)); }

bool is_numeric(int type) {
  switch (type) {
  case VTK_CHAR: case VTK_SIGNED_CHAR: case VTK_UNSIGNED_CHAR: case VTK_SHORT: case VTK_UNSIGNED_SHORT:
  case VTK_INT: case VTK_UNSIGNED_INT: case VTK_LONG: case VTK_UNSIGNED_LONG: case VTK_LONG_LONG:
  case VTK_UNSIGNED_LONG_LONG: case VTK_ID_TYPE: case VTK_FLOAT: case VTK_DOUBLE:
    return true;
  default:
    return false;
  }
}

} // namespace

SharedArrayEntry SharedArrayWriter::Add(vtkDataArray* array) {
  SharedArrayEntry entry;
  if (!array)
    return entry;
  entry.Type = array->GetDataType();
  entry.Components = array->GetNumberOfComponents();
  entry.Tuples = array->GetNumberOfTuples();
  const uint64_t bytes = static_cast<uint64_t>(array->GetNumberOfValues()) * array->GetDataTypeSize();
  // Rounded up to a whole page, as a mapping must start on one: with pages of 4096 bytes, an end
  // of 5000 gives (5000 + 4095) / 4096 = 2 pages, so 8192.
  entry.Offset = (end_ + page_size() - 1) / page_size() * page_size();
  if (bytes == 0)
    return entry;
  // The file must reach over the new range first: writing to mapped pages past its end raises
  // SIGBUS. A failure here still returns a filled entry, so callers must look at ok().
  if (::ftruncate(fd_, static_cast<off_t>(entry.Offset + bytes)) != 0) {
    ok_ = false;
    return entry;
  }
  void* target = map_shared_bytes(fd_, bytes, false, static_cast<off_t>(entry.Offset));
  if (!target) {
    ok_ = false;
    return entry;
  }
  std::memcpy(target, array->GetVoidPointer(0), bytes);
  release_voxels(target);
  end_ = entry.Offset + bytes;
  return entry;
}

vtkDataArray* map_shared_array(int fd, const SharedArrayEntry& entry, bool for_cells) {
  if (entry.Tuples < 0 || !is_numeric(entry.Type) || entry.Components < 1 || entry.Components > 64 ||
      entry.Offset % page_size() != 0)
    return nullptr;
  vtkDataArray* array = nullptr;
  if (for_cells) {
    const int size = vtkDataArray::GetDataTypeSize(entry.Type);
    if (size == 8)
      array = vtkTypeInt64Array::New();
    else if (size == 4)
      array = vtkTypeInt32Array::New();
    else
      return nullptr;
  } else {
    array = vtkDataArray::CreateDataArray(entry.Type);
  }
  array->SetNumberOfComponents(entry.Components);
  const uint64_t values = static_cast<uint64_t>(entry.Tuples) * static_cast<uint64_t>(entry.Components);
  const uint64_t bytes = values * static_cast<uint64_t>(array->GetDataTypeSize());
  // Returning here also keeps values from being 0 in the division below.
  if (bytes == 0)
    return array;
  struct stat info;
  // Dividing the products back shows whether either wrapped around 64 bits. The range must also
  // lie within the file, as touching pages past its end raises SIGBUS.
  const bool held = values / static_cast<uint64_t>(entry.Components) == static_cast<uint64_t>(entry.Tuples) &&
                    bytes / values == static_cast<uint64_t>(array->GetDataTypeSize()) && ::fstat(fd, &info) == 0 &&
                    entry.Offset + bytes <= static_cast<uint64_t>(info.st_size);
  if (!held) {
    array->Delete();
    return nullptr;
  }
  void* values_in_file = map_shared_bytes(fd, bytes, true, static_cast<off_t>(entry.Offset));
  if (!values_in_file) {
    array->Delete();
    return nullptr;
  }
  // The size is given in values, not tuples: 10 tuples of 3 components are 30. The array then owns
  // the mapping and gives it back through release_voxels, since neither free nor delete[] fits
  // mapped memory.
  array->SetVoidArray(values_in_file, static_cast<vtkIdType>(values), 0,
                      vtkAbstractArray::VTK_DATA_ARRAY_USER_DEFINED);
  array->SetArrayFreeFunction(release_voxels);
  return array;
}

} // namespace TVX
