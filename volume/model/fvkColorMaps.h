#pragma once

#include <array>

class vtkColorTransferFunction;
class vtkLookupTable;

namespace TVX {

// The thirteen colour maps of the volumes, by index: 0 "Black and White",
// 1 "Black and White Inverse", 2 "Rainbow", 3 "RGB", 4 "Spectrum",
// 5 "Hot Metal", 6 "GE Colors", 7 "Flow", 8 "Asymmetry", 9 "ROI", 10 "LONI",
// 11 "LONI2", 12 "PVALUE".
constexpr int color_map_count = 13;

// Fills the table with the colours of the map; false (table untouched) for
// an index outside the maps.
bool build_color_map_table(int index, vtkLookupTable* table);

// Row i (0..255) of one of the 256-row maps (4 to 8, 10, 11) as channels in
// 0..1.
std::array<double, 3> color_map_row(int index, int row);

// Replaces the function's points by one point per table entry, entry i at
// minimum + (i + 1) / n of the range.
void color_function_from_table(vtkLookupTable* table, const double range[2],
                               vtkColorTransferFunction* function);

} // namespace TVX
