#pragma once

#include <string>

class vtkPolyData;

namespace TVX {

// Checks that catch what VTK's mesh readers let through: they read a
// truncated binary STL as a partial mesh, crash on a truncated PLY, and
// return cells that name points the file never defined.

// False for a binary STL shorter than its header's triangle count needs.
// ASCII STL files pass (VTK's reader gives nothing for a broken one).
bool stl_file_is_complete(const std::string& path);

// False unless the PLY header is well formed and the data after it holds
// every element the header announces (ASCII or binary, either byte order).
bool ply_file_is_complete(const std::string& path);

// False when a cell of the mesh refers to a point the mesh does not have.
bool cells_reference_existing_points(vtkPolyData* mesh);

} // namespace TVX
