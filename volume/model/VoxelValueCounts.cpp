/*
 * Builds a table with one counter for each value a small integer type can hold, either by a
 * parallel pass over the voxels or from counts handed in. Range and histogram queries then walk
 * the table instead of the image. The table is tied to the scalar array and its modification time,
 * so a caller can ask whether it still fits an image. An object whose input was refused keeps an
 * empty table and answers as uncounted.
 */
#include "VoxelValueCounts.h"

#include "ParallelFor.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <cmath>
#include <limits>

namespace TVX {

namespace {

// Each core counts a stretch of the voxels into a table of its own; the
// tables are added up.
template <class T>
std::vector<int64_t> count_values(const T* values, size_t count) {
  // 256 entries for unsigned char, 65536 for the 16-bit types; for short the unsigned subtraction
  // wraps to the right size.
  constexpr size_t Size = size_t(std::numeric_limits<T>::max()) - std::numeric_limits<T>::min() + 1;
  constexpr int64_t Lowest = std::numeric_limits<T>::min();
  // Small images get fewer parts, as each part costs a full table: 200000 voxels give at most
  // 200000 / 65536 + 1 = 4.
  const size_t parts = std::max<size_t>(1, std::min<size_t>(worker_count(), count / 65536 + 1));
  std::vector<std::vector<int64_t>> tables(parts);
  parallel_for(parts, [&](size_t part) {
    std::vector<int64_t>& table = tables[part];
    table.assign(Size, 0);
    // Neighbouring parts share a boundary, so no voxel is missed or counted twice: 10 voxels in 3
    // parts split as 0..3, 3..6 and 6..10, ends excluded.
    const size_t first = count * part / parts, last = count * (part + 1) / parts;
    for (size_t i = first; i < last; ++i)
      ++table[static_cast<size_t>(values[i] - Lowest)];
    return true;
  });
  for (size_t part = 1; part < parts; ++part)
    for (size_t v = 0; v < Size; ++v)
      tables[0][v] += tables[part][v];
  return std::move(tables[0]);
}

} // namespace

VoxelValueCounts::VoxelValueCounts(vtkImageData* image) {
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars || scalars->GetNumberOfComponents() != 1)
    return;
  const size_t count = static_cast<size_t>(scalars->GetNumberOfTuples());
  if (count == 0)
    return;
  void* values = scalars->GetVoidPointer(0);
  switch (scalars->GetDataType()) {
  case VTK_UNSIGNED_CHAR: Counts = count_values(static_cast<const unsigned char*>(values), count); break;
  case VTK_SHORT:
    Counts = count_values(static_cast<const short*>(values), count);
    // Lets the queries turn an index back into a signed value; the unsigned types keep the default
    // 0.
    Lowest = std::numeric_limits<short>::min();
    break;
  case VTK_UNSIGNED_SHORT: Counts = count_values(static_cast<const unsigned short*>(values), count); break;
  default: return;
  }
  Total = static_cast<int64_t>(count);
  Array = scalars;
  ArrayTime = scalars->GetMTime();
}

VoxelValueCounts::VoxelValueCounts(vtkImageData* image, std::vector<int64_t> counts) {
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars || scalars->GetNumberOfComponents() != 1 || scalars->GetDataType() != VTK_UNSIGNED_SHORT ||
      counts.size() != size_t(std::numeric_limits<unsigned short>::max()) + 1)
    return;
  int64_t total = 0;
  for (int64_t count : counts) {
    if (count < 0)
      return;
    total += count;
  }
  // Members are set only after this last check, so refused counts leave the object uncounted.
  if (total != scalars->GetNumberOfTuples() || total == 0)
    return;
  Counts = std::move(counts);
  Total = total;
  Array = scalars;
  ArrayTime = scalars->GetMTime();
}

bool VoxelValueCounts::Describes(vtkImageData* image) const {
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  // Counted implies a non-null Array, so null scalars fail the comparison before they are used.
  // Array itself is only compared, never dereferenced.
  return Counted() && scalars == Array && scalars->GetMTime() == ArrayTime &&
         scalars->GetNumberOfTuples() == Total;
}

bool VoxelValueCounts::Range(double range[2]) const {
  // The search narrows a half-open span: if only indexes 3 to 7 are filled, it ends with low 3 and
  // high 8, hence the - 1 for the maximum.
  size_t low = 0, high = Counts.size();
  while (low < Counts.size() && Counts[low] == 0)
    ++low;
  while (high > low && Counts[high - 1] == 0)
    --high;
  if (low == high)
    return false;
  range[0] = static_cast<double>(Lowest + static_cast<int64_t>(low));
  range[1] = static_cast<double>(Lowest + static_cast<int64_t>(high) - 1);
  return true;
}

std::vector<int64_t> VoxelValueCounts::Histogram(double origin, double width, int bins, int64_t& voxels) const {
  std::vector<int64_t> histogram(static_cast<size_t>(std::max(0, bins)), 0);
  // Includes voxels whose value falls outside the bins.
  voxels = Total;
  for (size_t v = 0; v < Counts.size(); ++v) {
    if (Counts[v] == 0)
      continue;
    const double value = static_cast<double>(Lowest + static_cast<int64_t>(v));
    // Floor keeps values below the origin out of bin 0: with origin 0 and width 10, -1 gives bin
    // -1 and is skipped, where truncation would give 0.
    const double bin = std::floor((value - origin) / width);
    if (bin >= 0 && bin < bins)
      histogram[static_cast<size_t>(bin)] += Counts[v];
  }
  return histogram;
}

} // namespace TVX
