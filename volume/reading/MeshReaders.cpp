#include "MeshReaders.h"

#include "FolderFiles.h"
#include "MeshFileChecks.h"
#include "fvkDicomHelperClient.h"
#include "fvkProgressWatch.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCleanPolyData.h>
#include <vtkContourTriangulator.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLReader.h>

#include <algorithm>
#include <type_traits>

namespace TVX {

namespace {

// Cutting a face into triangles costs about the square of its corners; a
// face beyond this many would keep the helper busy for minutes.
constexpr vtkIdType MaxFaceCorners = 1000;

vtkIdType largest_cell_size(vtkCellArray* cells) {
  vtkIdType largest = 0;
  const vtkIdType count = cells ? cells->GetNumberOfCells() : 0;
  for (vtkIdType i = 0; i < count; ++i)
    largest = std::max(largest, cells->GetCellSize(i));
  return largest;
}

// Why the mesh a reader gave cannot be shown; nothing when it can.
std::string mesh_problem(vtkPolyData* mesh) {
  if (!mesh || mesh->GetNumberOfPoints() == 0)
    return "the reader found no points in it";
  if (!cells_reference_existing_points(mesh))
    return "a face refers to a point the file does not define";
  const vtkIdType corners = std::max(largest_cell_size(mesh->GetPolys()), largest_cell_size(mesh->GetStrips()));
  if (corners > MaxFaceCorners)
    return "a face has " + std::to_string(corners) + " corners (at most " + std::to_string(MaxFaceCorners) +
           " are read)";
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

// A file of points alone (a scan's vertices) is shown as those points.
void give_points_a_cell_each(vtkPolyData* mesh) {
  if (mesh->GetNumberOfCells() > 0)
    return;
  const vtkIdType count = mesh->GetNumberOfPoints();
  vtkNew<vtkCellArray> vertices;
  vertices->AllocateExact(count, count);
  for (vtkIdType i = 0; i < count; ++i)
    vertices->InsertNextCell(1, &i);
  mesh->SetVerts(vertices);
}

// Faces of more than three corners are cut into triangles: a concave one
// drawn whole fills in its own notches. The library's ear cut, after it has
// dropped repeated and collinear corners; at most the square of a face's
// corners, which mesh_problem bounds.
void cut_faces_into_triangles(vtkPolyData* mesh) {
  vtkCellArray* faces = mesh->GetPolys();
  if (!faces || faces->GetMaxCellSize() <= 3)
    return;
  vtkNew<vtkCellArray> triangles;
  vtkNew<vtkIdList> face;
  const vtkIdType count = faces->GetNumberOfCells();
  for (vtkIdType i = 0; i < count; ++i) {
    faces->GetCellAtId(i, face);
    if (face->GetNumberOfIds() <= 3)
      triangles->InsertNextCell(face);
    else
      vtkContourTriangulator::TriangulatePolygon(face, mesh->GetPoints(), triangles);
  }
  mesh->SetPolys(triangles);
}

// Merges equal points where that changes the mesh, and computes point
// normals split at sharp edges.
vtkPolyData* clean_with_normals(vtkPolyData* mesh, bool equal_points_merged) {
  cut_faces_into_triangles(mesh);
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
  // The second half of a mesh's import, after its reading.
  fvkProgressWatch watch(normals, 0.5, 1);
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
  {
    fvkProgressWatch watch(reader, 0, 0.5);
    reader->Update();
  }
  vtkPolyData* mesh = reader->GetOutput();
  problem = mesh_problem(mesh);
  if (!problem.empty())
    return nullptr;
  // Nothing is shown per face, and the OBJ reader's face data does not
  // always match the cells it made (one for a line of points), which crashes
  // the filters after it.
  mesh->GetCellData()->Initialize();
  give_points_a_cell_each(mesh);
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
