#pragma once

#include <vtkSmartPointer.h>
#include <vtkUnsignedShortArray.h>

class vtkDataArray;

namespace TVX {

// What VTK's CPU ray caster keeps to leap over empty space: the volume cut
// into blocks of 4 x 4 x 4 cells (5 voxels along each axis, neighbours
// sharing their face voxels; the last block takes what is left), and for
// each block three 16-bit words: its lowest and its highest voxel as an
// index into the mapper's transfer-function tables, and its highest
// gradient magnitude byte in the high byte of the third word (whose low
// byte the mapper fills with a flag from the transfer functions).
struct SpaceLeapingBlocks {
  int Size[3] = {0, 0, 0};
  // The mapping of a voxel value v to its table index,
  // (unsigned short)((v + Shift) * Scale) in float arithmetic.
  float Shift = 0;
  float Scale = 1;
  // 3 per block (one tuple), x fastest: the very array the mapper's filter
  // can take as its output.
  vtkSmartPointer<vtkUnsignedShortArray> Words;
};

// The number of blocks along an axis of `voxels` voxels.
int space_leaping_block_count(int voxels);

// The table mapping the mapper sets up for one component of `data_type`
// (a VTK type id) whose values span `range`.
void space_leaping_table_mapping(int data_type, const double range[2], float& shift, float& scale);

// The blocks of a one-component volume of 8- or 16-bit integers whose
// values span `range`, with the magnitudes of its gradient, one array per
// slice, exactly as the mapper computes them; on every core. False for any
// other scalars, or where the mapping of this range does not keep the
// order of the values (every block is then left to the mapper).
bool compute_space_leaping_blocks(vtkDataArray* scalars, const double range[2], const int dims[3],
                                  const unsigned char* const* magnitudes, SpaceLeapingBlocks& out);

} // namespace TVX
