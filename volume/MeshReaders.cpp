/*
 * Reads STL, PLY and OBJ files with VTK's readers and turns them into merged meshes with point
 * normals. In this process, STL and PLY files are first checked for completeness, then the parsed
 * mesh has to pass is_usable before any filter touches it. The three readers named after a format
 * do not parse here: they hand the path and format to read_mesh_through_helper.
 */
#include "MeshReaders.h"

#include "MeshFileChecks.h"
#include "fvkDicomHelperClient.h"

#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLReader.h>

namespace TVX {

namespace {

// The cell check comes last, after the null test, and before cleaning, whose filters look up
// points by the ids in the cells.
bool is_usable(vtkPolyData* mesh) {
  return mesh && mesh->GetNumberOfCells() > 2 && mesh->GetNumberOfPoints() > 2 &&
         cells_reference_existing_points(mesh);
}

// Merges duplicate points and computes point normals split at sharp edges.
vtkPolyData* clean_with_normals(vtkPolyData* mesh) {
  vtkNew<vtkCleanPolyData> cleaner;
  cleaner->SetInputData(mesh);
  cleaner->PointMergingOn();
  // With the conversions off, a triangle whose corners merge is dropped instead of living on as a
  // line or a point.
  cleaner->ConvertLinesToPointsOff();
  cleaner->ConvertPolysToLinesOff();
  cleaner->ConvertStripsToPolysOff();
  cleaner->PieceInvariantOff();
  cleaner->Update();

  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(cleaner->GetOutputPort());
  // Where faces meet at more than 85 degrees the shared points are duplicated, so the result can
  // have more points than the cleaned mesh.
  normals->SetFeatureAngle(85);
  normals->SplittingOn();
  // Neighbouring polygons are reordered to wind the same way, as otherwise their normals could
  // cancel out at shared points.
  normals->ConsistencyOn();
  normals->FlipNormalsOff();
  normals->ComputeCellNormalsOff();
  normals->ComputePointNormalsOn();
  normals->Update();

  // The filters go with this call, so the new mesh may take over their
  // arrays instead of copying them.
  vtkPolyData* result = vtkPolyData::New();
  result->ShallowCopy(normals->GetOutput());
  return result;
}

template <class Reader>
vtkPolyData* read_mesh(const std::string& path) {
  vtkNew<Reader> reader;
  reader->SetFileName(path.c_str());
  reader->Update();
  vtkPolyData* mesh = reader->GetOutput();
  // The reader owns this mesh and takes it along on return, so only the new mesh made below may
  // leave the function.
  if (!is_usable(mesh))
    return nullptr;
  return clean_with_normals(mesh);
}

} // namespace

// Leaves the format untouched when the extension is unknown; the comparison is exact, so "STL"
// does not match.
bool mesh_format_of(const std::string& extension, MeshFormat& format) {
  for (MeshFormat known : {MeshFormat::Stl, MeshFormat::Ply, MeshFormat::Obj})
    if (extension == extension_of(known)) {
      format = known;
      return true;
    }
  return false;
}

const char* extension_of(MeshFormat format) {
  switch (format) {
  case MeshFormat::Stl: return "stl";
  case MeshFormat::Ply: return "ply";
  case MeshFormat::Obj: return "obj";
  }
  return "";
}

vtkPolyData* read_mesh_in_process(const std::string& path, MeshFormat format) {
  if (path.empty())
    return nullptr;
  switch (format) {
  case MeshFormat::Stl:
    return stl_file_is_complete(path) ? read_mesh<vtkSTLReader>(path) : nullptr;
  case MeshFormat::Ply:
    // VTK's PLY reader crashes on a file shorter than its header announces.
    return ply_file_is_complete(path) ? read_mesh<vtkPLYReader>(path) : nullptr;
  case MeshFormat::Obj:
    return read_mesh<vtkOBJReader>(path);
  }
  return nullptr;
}

vtkPolyData* read_stl(const std::string& path) { return read_mesh_through_helper(path, MeshFormat::Stl); }
vtkPolyData* read_ply(const std::string& path) { return read_mesh_through_helper(path, MeshFormat::Ply); }
vtkPolyData* read_obj(const std::string& path) { return read_mesh_through_helper(path, MeshFormat::Obj); }

} // namespace TVX
