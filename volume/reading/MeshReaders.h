#pragma once

#include <string>

class vtkPolyData;

namespace TVX {

// Mesh readers: a new, cleaned mesh with point normals, or null for an empty
// path, an unreadable, truncated or malformed file, or a mesh with at most
// two points or cells. The caller owns the result (Delete). VTK's readers
// and filters crash, hang or take all memory on some damaged files: these
// read in the helper process, under its memory and time limits.
// Where a problem is asked for, it says why no mesh came back.
vtkPolyData* read_stl(const std::string& path, std::string* problem = nullptr);
vtkPolyData* read_ply(const std::string& path, std::string* problem = nullptr);
vtkPolyData* read_obj(const std::string& path, std::string* problem = nullptr);

enum class MeshFormat { Stl, Ply, Obj };

// The format of an extension text ("stl", "ply", "obj"); false for others.
bool mesh_format_of(const std::string& extension, MeshFormat& format);
const char* extension_of(MeshFormat format);

// The reading itself, in this process (the helper's side).
vtkPolyData* read_mesh_in_process(const std::string& path, MeshFormat format, std::string* problem = nullptr);

} // namespace TVX
