#include "MeshReaders.h"

#include "MeshFileChecks.h"

#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLReader.h>

namespace TVX {

namespace {

bool is_usable(vtkPolyData* mesh) {
  return mesh && mesh->GetNumberOfCells() > 2 && mesh->GetNumberOfPoints() > 2 &&
         cells_reference_existing_points(mesh);
}

// Merges duplicate points and computes point normals split at sharp edges.
vtkPolyData* clean_with_normals(vtkPolyData* mesh) {
  vtkNew<vtkCleanPolyData> cleaner;
  cleaner->SetInputData(mesh);
  cleaner->PointMergingOn();
  cleaner->ConvertLinesToPointsOff();
  cleaner->ConvertPolysToLinesOff();
  cleaner->ConvertStripsToPolysOff();
  cleaner->PieceInvariantOff();
  cleaner->Update();

  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(cleaner->GetOutputPort());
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
vtkPolyData* read_mesh(const std::string& path) {
  vtkNew<Reader> reader;
  reader->SetFileName(path.c_str());
  reader->Update();
  vtkPolyData* mesh = reader->GetOutput();
  if (!is_usable(mesh))
    return nullptr;
  return clean_with_normals(mesh);
}

} // namespace

vtkPolyData* read_stl(const std::string& path) {
  if (path.empty() || !stl_file_is_complete(path))
    return nullptr;
  return read_mesh<vtkSTLReader>(path);
}

vtkPolyData* read_ply(const std::string& path) {
  // VTK's PLY reader crashes on a file shorter than its header announces.
  if (path.empty() || !ply_file_is_complete(path))
    return nullptr;
  return read_mesh<vtkPLYReader>(path);
}

vtkPolyData* read_obj(const std::string& path) {
  if (path.empty())
    return nullptr;
  return read_mesh<vtkOBJReader>(path);
}

} // namespace TVX
