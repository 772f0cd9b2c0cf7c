#pragma once

#include <string>

class vtkPolyData;

namespace TVX {

// Mesh readers: a new, cleaned mesh with point normals, or null for an empty
// path, an unreadable, truncated or malformed file, or a mesh with at most
// two points or cells. The caller owns the result (Delete).
vtkPolyData* read_stl(const std::string& path);
vtkPolyData* read_ply(const std::string& path);
vtkPolyData* read_obj(const std::string& path);

} // namespace TVX
