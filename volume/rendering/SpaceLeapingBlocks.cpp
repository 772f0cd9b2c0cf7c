#include "SpaceLeapingBlocks.h"

#include "GradientEncoding.h"
#include "ParallelFor.h"

#include <vtkDataArray.h>
#include <vtkType.h>

#include <algorithm>
#include <limits>
#include <vector>

// The table index of a value repeats the mapper's float steps: no fused
// multiply-adds. The column folds are worth running many voxels wide.
#pragma GCC optimize("fp-contract=off", "tree-loop-vectorize", "vect-cost-model=dynamic")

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
  float previous = 0;
  for (int v = low; v <= high; ++v) {
    const float mapped = mapped_value(static_cast<T>(v), shift, scale);
    if (!(mapped >= 0.0f && mapped < 65536.0f) || mapped < previous)
      return false;
    previous = mapped;
  }
  return true;
}

// Folds a row into column-wise extremes: plain loops the compiler runs
// many voxels wide.
template <class T>
void fold_row(const T* __restrict row, const unsigned char* __restrict gradient, int width, T* __restrict low,
              T* __restrict high, unsigned char* __restrict steepest) {
  for (int x = 0; x < width; ++x) {
    low[x] = std::min(low[x], row[x]);
    high[x] = std::max(high[x], row[x]);
    steepest[x] = std::max(steepest[x], gradient[x]);
  }
}

// Each slab of blocks (5 slices) on its own core, block row by block row:
// the extremes of each column of voxels across the block row's 5 x 5
// rows first, then across each block's 5 columns.
template <class T>
void compute_blocks(const T* voxels, const int dims[3], const unsigned char* const* magnitudes,
                    SpaceLeapingBlocks& out) {
  const int width = dims[0], height = dims[1], depth = dims[2];
  const int across = out.Size[0], down = out.Size[1];
  const size_t blocks_per_slab = static_cast<size_t>(across) * down;
  parallel_for(static_cast<size_t>(out.Size[2]), [&](size_t slab) {
    std::vector<T> low(width), high(width);
    std::vector<unsigned char> steepest(width);
    const int first_slice = 4 * static_cast<int>(slab);
    const int last_slice = std::min(first_slice + 4, depth - 1);
    unsigned short* words = out.Words->GetPointer(0) + 3 * slab * blocks_per_slab;
    for (int by = 0; by < down; ++by) {
      std::fill(low.begin(), low.end(), std::numeric_limits<T>::max());
      std::fill(high.begin(), high.end(), std::numeric_limits<T>::lowest());
      std::fill(steepest.begin(), steepest.end(), 0);
      const int first_row = 4 * by, last_row = std::min(first_row + 4, height - 1);
      for (int z = first_slice; z <= last_slice; ++z)
        for (int y = first_row; y <= last_row; ++y)
          fold_row(voxels + (static_cast<size_t>(z) * height + y) * width,
                   magnitudes[z] + static_cast<size_t>(y) * width, width, low.data(), high.data(),
                   steepest.data());
      for (int bx = 0; bx < across; ++bx, words += 3) {
        const int first = 4 * bx, last = std::min(first + 4, width - 1);
        T lowest = low[first], highest = high[first];
        unsigned char steep = steepest[first];
        for (int x = first + 1; x <= last; ++x) {
          lowest = std::min(lowest, low[x]);
          highest = std::max(highest, high[x]);
          steep = std::max(steep, steepest[x]);
        }
        words[0] = static_cast<unsigned short>(mapped_value(lowest, out.Shift, out.Scale));
        words[1] = static_cast<unsigned short>(mapped_value(highest, out.Shift, out.Scale));
        words[2] = static_cast<unsigned short>(steep << 8);
      }
    }
    return true;
  });
}

template <class T>
bool compute_typed(const T* voxels, const double range[2], const int dims[3],
                   const unsigned char* const* magnitudes, SpaceLeapingBlocks& out) {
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

int space_leaping_block_count(int voxels) {
  return voxels < 2 ? 1 : (voxels - 2) / 4 + 1;
}

void space_leaping_table_mapping(int data_type, const double range[2], float& shift, float& scale) {
  shift = -range[0];
  if (data_type == VTK_FLOAT || data_type == VTK_DOUBLE || range[1] - range[0] > 32767)
    scale = (range[1] - range[0]) ? 32767.0 / (range[1] - range[0]) : 1.0;
  else
    scale = 1.0;
}

bool compute_space_leaping_blocks(vtkDataArray* scalars, const double range[2], const int dims[3],
                                  const unsigned char* const* magnitudes, SpaceLeapingBlocks& out) {
  if (!magnitudes)
    return false;
  return with_encodable_voxels(scalars, dims, [&](const auto* voxels) {
    for (int i = 0; i < 3; ++i)
      out.Size[i] = space_leaping_block_count(dims[i]);
    space_leaping_table_mapping(scalars->GetDataType(), range, out.Shift, out.Scale);
    return compute_typed(voxels, range, dims, magnitudes, out);
  });
}

} // namespace TVX
