#pragma once

#include <cstdint>

class vtkDataArray;

namespace TVX {

// Where one VTK array lies in a shared memory file: its values at a
// page-aligned offset, so that the program maps each array alone and each
// mapping goes with its array. A negative tuple count means no array.
struct SharedArrayEntry {
  int32_t Type = 0;
  int32_t Components = 0;
  int64_t Tuples = -1;
  uint64_t Offset = 0;
};

// The helper's side: appends copies of arrays to the file.
class SharedArrayWriter {
public:
  explicit SharedArrayWriter(int fd) : fd_(fd) {}
  // The entry of array (an absent entry for none); false in ok() when the
  // file could not take it.
  SharedArrayEntry Add(vtkDataArray* array);
  bool ok() const { return ok_; }

private:
  int fd_;
  uint64_t end_ = 0;
  bool ok_ = true;
};

// The program's side: a new array over the mapped values (released with the
// array), or none for an absent entry or one the file does not hold. Cell
// arrays come back as the 32- or 64-bit arrays vtkCellArray stores.
vtkDataArray* map_shared_array(int fd, const SharedArrayEntry& entry, bool for_cells = false);

} // namespace TVX
