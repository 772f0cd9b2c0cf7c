/*
 * Summarizes a volume in blocks of four voxel steps along each axis, keeping three 16-bit words
 * per block: the table index of its lowest value, that of its highest, and its steepest gradient
 * magnitude. The entry point checks the input, sets the block counts and the index mapping, and
 * picks the voxel type. The mapping is then tested over the whole range before the words are
 * allocated and filled, one slab of blocks per parallel task. The gradient magnitudes must be
 * there already, one pointer per slice.
 */
#include "SpaceLeapingBlocks.h"

#include "GradientEncoding.h"
#include "ParallelFor.h"

#include <vtkDataArray.h>
#include <vtkType.h>

#include <algorithm>
#include <limits>
#include <vector>

// The table index of a value repeats the mapper's float steps: no fused
// multiply-adds.
#pragma GCC optimize("fp-contract=off")

namespace TVX {

namespace {

// The mapper's own expression: the voxel's type plus a float, times a float.
template <class T>
float mapped_value(T value, float shift, float scale) {
  return (value + shift) * scale;
}

// Whether every value of [low, high] maps into the table's 16 bits with
// the index never falling as the value rises: then a block's lowest and
// highest index are those of its lowest and highest value.
template <class T>
bool mapping_keeps_order(int low, int high, float shift, float scale) {
  // Starting from 0 loses nothing, as a negative index is refused anyway. The negated comparison
  // refuses NaN too.
  float previous = 0;
  for (int v = low; v <= high; ++v) {
    const float mapped = mapped_value(static_cast<T>(v), shift, scale);
    if (!(mapped >= 0.0f && mapped < 65536.0f) || mapped < previous)
      return false;
    previous = mapped;
  }
  return true;
}

template <class T>
void compute_blocks(const T* voxels, const int dims[3], const unsigned char* const* magnitudes,
                    SpaceLeapingBlocks& out) {
  // Neighbouring blocks share their edge voxels, so a block spans up to five voxels an axis, not
  // four.
  const int width = dims[0], height = dims[1], depth = dims[2];
  const int across = out.Size[0], down = out.Size[1];
  const size_t blocks_per_slab = static_cast<size_t>(across) * down;
  parallel_for(static_cast<size_t>(out.Size[2]), [&](size_t slab) {
    // Each minimum starts at the type's highest value and each maximum at its lowest, so the first
    // row merged in replaces both.
    std::vector<T> low(blocks_per_slab, std::numeric_limits<T>::max());
    std::vector<T> high(blocks_per_slab, std::numeric_limits<T>::lowest());
    std::vector<unsigned char> steepest(blocks_per_slab, 0);
    std::vector<T> row_low(across), row_high(across);
    std::vector<unsigned char> row_steepest(across);
    const int first_slice = 4 * static_cast<int>(slab);
    // With 10 slices the three slabs cover 0 to 4, 4 to 8 and 8 to 9; the last is cut short at the
    // volume's end.
    const int last_slice = std::min(first_slice + 4, depth - 1);
    for (int z = first_slice; z <= last_slice; ++z) {
      for (int y = 0; y < height; ++y) {
        const T* row = voxels + (static_cast<size_t>(z) * height + y) * width;
        const unsigned char* gradient = magnitudes[z] + static_cast<size_t>(y) * width;
        for (int b = 0; b < across; ++b) {
          // The row is reduced to one result per block first, so an edge row can be merged into
          // two rows of blocks without reading its voxels again.
          const int first = 4 * b, last = std::min(first + 4, width - 1);
          T lowest = row[first], highest = row[first];
          unsigned char steep = gradient[first];
          for (int x = first + 1; x <= last; ++x) {
            lowest = std::min(lowest, row[x]);
            highest = std::max(highest, row[x]);
            steep = std::max(steep, gradient[x]);
          }
          row_low[b] = lowest;
          row_high[b] = highest;
          row_steepest[b] = steep;
        }
        // A row on a block edge belongs to the blocks on both sides.
        const int first_block = y < 1 ? 0 : (y - 1) / 4;
        // Row 4 gives blocks 0 and 1, row 5 only block 1. With 9 rows there are two blocks down,
        // and the cap keeps row 8 from reaching for a block 2.
        const int last_block = std::min(y / 4, down - 1);
        for (int by = first_block; by <= last_block; ++by) {
          const size_t base = static_cast<size_t>(by) * across;
          for (int b = 0; b < across; ++b) {
            const size_t i = base + b;
            low[i] = std::min(low[i], row_low[b]);
            high[i] = std::max(high[i], row_high[b]);
            steepest[i] = std::max(steepest[i], row_steepest[b]);
          }
        }
      }
    }
    // Each slab writes only its own stretch of the array, so the threads need no lock.
    unsigned short* words = out.Words->GetPointer(0) + 3 * slab * blocks_per_slab;
    for (size_t i = 0; i < blocks_per_slab; ++i) {
      // The casts fit 16 bits because every value in the range was tested beforehand, so the range
      // has to cover all voxels.
      words[3 * i] = static_cast<unsigned short>(mapped_value(low[i], out.Shift, out.Scale));
      words[3 * i + 1] = static_cast<unsigned short>(mapped_value(high[i], out.Shift, out.Scale));
      // The magnitude goes into the high byte and the low byte stays zero: 200 is stored as 51200.
      words[3 * i + 2] = static_cast<unsigned short>(steepest[i] << 8);
    }
    return true;
  });
}

template <class T>
bool compute_typed(const T* voxels, const double range[2], const int dims[3],
                   const unsigned char* const* magnitudes, SpaceLeapingBlocks& out) {
  // A refusal comes before the allocation, so Words stays as it was, though Size, Shift and Scale
  // have already been set.
  if (!mapping_keeps_order<T>(static_cast<int>(range[0]), static_cast<int>(range[1]), out.Shift, out.Scale))
    return false;
  // Every word is written by the slab that owns its block.
  out.Words = vtkSmartPointer<vtkUnsignedShortArray>::New();
  out.Words->SetNumberOfComponents(3);
  out.Words->SetNumberOfTuples(static_cast<vtkIdType>(out.Size[0]) * out.Size[1] * out.Size[2]);
  compute_blocks(voxels, dims, magnitudes, out);
  return true;
}

} // namespace

// Counts the blocks needed for the steps between voxels, not for the voxels themselves: 5 voxels
// have 4 steps and fit one block, 6 need a second. A single voxel still gets a block.
int space_leaping_block_count(int voxels) {
  return voxels < 2 ? 1 : (voxels - 2) / 4 + 1;
}

// Short data from -1000 to 3000 gets shift 1000 and scale 1, so its indices run from 0 to 4000.
// From -32768 to 32767 the span of 65535 is too wide, and a scale of about 0.5 squeezes it into 0
// to 32767. A floating-point range of no width gets scale 1 instead of a division by zero.
void space_leaping_table_mapping(int data_type, const double range[2], float& shift, float& scale) {
  shift = -range[0];
  if (data_type == VTK_FLOAT || data_type == VTK_DOUBLE || range[1] - range[0] > 32767)
    scale = (range[1] - range[0]) ? 32767.0 / (range[1] - range[0]) : 1.0;
  else
    scale = 1.0;
}

bool compute_space_leaping_blocks(vtkDataArray* scalars, const double range[2], const int dims[3],
                                  const unsigned char* const* magnitudes, SpaceLeapingBlocks& out) {
  // The voxel count is multiplied in vtkIdType, as the product of three int sizes can overflow an
  // int.
  if (!gradients_encodable(scalars) || !magnitudes || dims[0] < 1 || dims[1] < 1 || dims[2] < 1 ||
      scalars->GetNumberOfTuples() != static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2])
    return false;
  for (int i = 0; i < 3; ++i)
    out.Size[i] = space_leaping_block_count(dims[i]);
  space_leaping_table_mapping(scalars->GetDataType(), range, out.Shift, out.Scale);
  void* voxels = scalars->GetVoidPointer(0);
  switch (scalars->GetDataType()) {
  case VTK_UNSIGNED_CHAR:
    return compute_typed(static_cast<const unsigned char*>(voxels), range, dims, magnitudes, out);
  case VTK_CHAR:
    return compute_typed(static_cast<const char*>(voxels), range, dims, magnitudes, out);
  case VTK_UNSIGNED_SHORT:
    return compute_typed(static_cast<const unsigned short*>(voxels), range, dims, magnitudes, out);
  case VTK_SHORT:
    return compute_typed(static_cast<const short*>(voxels), range, dims, magnitudes, out);
  default:
    return false;
  }
}

} // namespace TVX
