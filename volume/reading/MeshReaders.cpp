#include "MeshReaders.h"

#include "FolderFiles.h"
#include "MeshFileChecks.h"
#include "fvkDicomHelperClient.h"

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLReader.h>

#include <type_traits>

namespace TVX {

namespace {

// Why the mesh a reader gave cannot be shown; nothing when it can.
std::string mesh_problem(vtkPolyData* mesh) {
  if (!mesh || mesh->GetNumberOfPoints() == 0)
    return "the reader found no points in it";
  if (mesh->GetNumberOfCells() <= 2 || mesh->GetNumberOfPoints() <= 2)
    return "it holds fewer than three points or faces";
  if (!cells_reference_existing_points(mesh))
    return "a face refers to a point the file does not define";
  return {};
}

// Whether cleaning would give a mesh whose equal points are merged already
// back as it is: polygons only, none with a repeated point, and every point
// used, numbered in the order the polygons first use it, as the cleaning
// numbers them. VTK's STL reader merges equal points as it reads, so its
// meshes pass unless a triangle collapsed; the check costs a small part of
// the cleaning.
bool cleaning_changes_nothing(vtkPolyData* mesh) {
  if (mesh->GetNumberOfVerts() || mesh->GetNumberOfLines() || mesh->GetNumberOfStrips())
    return false;
  vtkIdType next_new_point = 0;
  vtkIdType count = 0;
  const vtkIdType* points = nullptr;
  vtkCellArray* polygons = mesh->GetPolys();
  for (polygons->InitTraversal(); polygons->GetNextCell(count, points);) {
    for (vtkIdType i = 0; i < count; ++i) {
      for (vtkIdType j = 0; j < i; ++j)
        if (points[j] == points[i])
          return false;
      if (points[i] == next_new_point)
        ++next_new_point;
      else if (points[i] > next_new_point)
        return false;
    }
  }
  return next_new_point == mesh->GetNumberOfPoints();
}

// Merges equal points where that changes the mesh, and computes point
// normals split at sharp edges.
vtkPolyData* clean_with_normals(vtkPolyData* mesh, bool equal_points_merged) {
  vtkNew<vtkCleanPolyData> cleaner;
  vtkNew<vtkPolyDataNormals> normals;
  if (equal_points_merged && cleaning_changes_nothing(mesh)) {
    normals->SetInputData(mesh);
  } else {
    cleaner->SetInputData(mesh);
    cleaner->PointMergingOn();
    cleaner->ConvertLinesToPointsOff();
    cleaner->ConvertPolysToLinesOff();
    cleaner->ConvertStripsToPolysOff();
    cleaner->PieceInvariantOff();
    normals->SetInputConnection(cleaner->GetOutputPort());
  }
  normals->SetFeatureAngle(85);
  normals->SplittingOn();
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
vtkPolyData* read_mesh(const std::string& path, std::string& problem) {
  vtkNew<Reader> reader;
  constexpr bool merges_equal_points = std::is_same_v<Reader, vtkSTLReader>;
  if constexpr (merges_equal_points)
    reader->MergingOn(); // its default, which the cleaning's skip relies on
  reader->SetFileName(path.c_str());
  reader->Update();
  vtkPolyData* mesh = reader->GetOutput();
  problem = mesh_problem(mesh);
  if (!problem.empty())
    return nullptr;
  return clean_with_normals(mesh, merges_equal_points);
}

vtkPolyData* read_checked_mesh(const std::string& path, MeshFormat format, std::string& problem) {
  const int64_t size = regular_file_size(path);
  if (size <= 0) {
    problem = size < 0 ? "the file is missing or not a plain file" : "the file is empty";
    return nullptr;
  }
  switch (format) {
  case MeshFormat::Stl:
    if (stl_file_is_complete(path))
      return read_mesh<vtkSTLReader>(path, problem);
    problem = "it ends before the triangles its header announces";
    return nullptr;
  case MeshFormat::Ply:
    // VTK's PLY reader crashes on a file shorter than its header announces.
    if (ply_file_is_complete(path))
      return read_mesh<vtkPLYReader>(path, problem);
    problem = "its PLY header is malformed or its data ends before the elements it announces";
    return nullptr;
  case MeshFormat::Obj:
    return read_mesh<vtkOBJReader>(path, problem);
  }
  problem = "it is not a mesh file";
  return nullptr;
}

} // namespace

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

vtkPolyData* read_mesh_in_process(const std::string& path, MeshFormat format, std::string* problem) {
  std::string said;
  vtkPolyData* mesh = path.empty() ? nullptr : read_checked_mesh(path, format, said);
  if (problem)
    *problem = path.empty() ? "no file was named" : said;
  return mesh;
}

vtkPolyData* read_stl(const std::string& path, std::string* problem) {
  return read_mesh_through_helper(path, MeshFormat::Stl, problem);
}
vtkPolyData* read_ply(const std::string& path, std::string* problem) {
  return read_mesh_through_helper(path, MeshFormat::Ply, problem);
}
vtkPolyData* read_obj(const std::string& path, std::string* problem) {
  return read_mesh_through_helper(path, MeshFormat::Obj, problem);
}

} // namespace TVX
