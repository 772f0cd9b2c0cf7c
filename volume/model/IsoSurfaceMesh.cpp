#include "IsoSurfaceMesh.h"

#include "fvkProgressWatch.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TVX {

namespace {

// Points are compared as marching cubes' locator compares them: as the
// single-precision coordinates it stores, where -0 equals 0.
struct PointKey {
  float x, y, z;
  bool operator==(const PointKey& other) const {
    return x == other.x && y == other.y && z == other.z;
  }
};

struct PointKeyHash {
  std::size_t operator()(const PointKey& key) const {
    std::size_t hash = 0;
    for (float coordinate : {key.x, key.y, key.z}) {
      coordinate += 0.0f; // -0 hashes as 0
      std::uint32_t bits;
      std::memcpy(&bits, &coordinate, sizeof bits);
      hash = hash * 1000003u ^ bits;
    }
    return hash;
  }
};

PointKey key_of(vtkPoints* points, vtkIdType id) {
  double p[3];
  points->GetPoint(id, p);
  return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

// Whether a stored coordinate is a grid position of the axis, computed as the
// filters compute a crossing at the end of an edge.
bool on_grid(float coordinate, double origin, double spacing) {
  if (spacing == 0.0)
    return false;
  const double index = std::nearbyint((coordinate - origin) / spacing);
  return static_cast<float>(origin + index * spacing) == coordinate;
}

// One flag per point: whether it lies on a grid point. Every point lies on a
// grid line already; this is the cheap test that leaves the few candidates
// for merging.
std::vector<unsigned char> grid_point_flags(vtkPoints* points, vtkImageData* image) {
  const vtkIdType count = points->GetNumberOfPoints();
  std::vector<unsigned char> flags(static_cast<std::size_t>(count), 0);
  const double* origin = image->GetOrigin();
  const double* spacing = image->GetSpacing();
  vtkSMPTools::For(0, count, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType id = begin; id < end; ++id) {
      const PointKey p = key_of(points, id);
      flags[id] = on_grid(p.x, origin[0], spacing[0]) && on_grid(p.y, origin[1], spacing[1]) &&
                  on_grid(p.z, origin[2], spacing[2]);
    }
  });
  return flags;
}

// The kept points' arrays, in the order of the kept ids.
void keep_points(vtkPolyData* mesh, vtkIdList* kept) {
  vtkNew<vtkPoints> points;
  points->SetDataType(mesh->GetPoints()->GetDataType());
  points->SetNumberOfPoints(kept->GetNumberOfIds());
  mesh->GetPoints()->GetPoints(kept, points);
  mesh->SetPoints(points);

  vtkPointData* data = mesh->GetPointData();
  vtkDataArray* normals = data->GetNormals();
  for (int i = 0; i < data->GetNumberOfArrays(); ++i) {
    vtkAbstractArray* array = data->GetAbstractArray(i);
    vtkSmartPointer<vtkAbstractArray> copy;
    copy.TakeReference(array->NewInstance());
    copy->SetName(array->GetName());
    copy->SetNumberOfComponents(array->GetNumberOfComponents());
    copy->SetNumberOfTuples(kept->GetNumberOfIds());
    array->GetTuples(kept, copy);
    const bool is_normals = array == normals;
    data->AddArray(copy); // replaces the array of the same name
    if (is_normals)
      data->SetNormals(vtkDataArray::SafeDownCast(copy));
  }
}

// The triangles with their ids renamed; those left with a repeated id go.
void rename_triangles(vtkPolyData* mesh, const std::vector<vtkIdType>& final_id) {
  vtkCellArray* polys = mesh->GetPolys();
  vtkNew<vtkCellArray> kept;
  kept->AllocateEstimate(polys->GetNumberOfCells(), 3);
  vtkIdType size;
  const vtkIdType* ids;
  std::vector<vtkIdType> renamed;
  for (polys->InitTraversal(); polys->GetNextCell(size, ids);) {
    renamed.assign(ids, ids + size);
    bool collapsed = false;
    for (vtkIdType i = 0; i < size; ++i) {
      renamed[i] = final_id[ids[i]];
      for (vtkIdType j = 0; j < i; ++j)
        collapsed = collapsed || renamed[j] == renamed[i];
    }
    if (!collapsed)
      kept->InsertNextCell(size, renamed.data());
  }
  mesh->SetPolys(kept);
}

} // namespace

bool merge_points_on_grid(vtkPolyData* mesh, vtkImageData* image) {
  if (!mesh || !image || !mesh->GetPoints())
    return false;
  vtkPoints* points = mesh->GetPoints();
  const vtkIdType count = points->GetNumberOfPoints();
  const std::vector<unsigned char> flags = grid_point_flags(points, image);

  // The later twins, each with the first point at its place. Nothing is
  // allocated per point unless there is something to merge: the mesh of a
  // whole CT is millions of points.
  std::vector<std::pair<vtkIdType, vtkIdType>> twins;
  std::unordered_map<PointKey, vtkIdType, PointKeyHash> seen;
  for (vtkIdType id = 0; id < count; ++id) {
    if (!flags[id])
      continue;
    const auto [place, added] = seen.emplace(key_of(points, id), id);
    if (!added)
      twins.emplace_back(id, place->second);
  }
  if (twins.empty())
    return false;

  std::vector<vtkIdType> final_id(static_cast<std::size_t>(count), -1);
  for (const auto& [twin, first] : twins)
    final_id[twin] = -2 - first; // resolved below, once the first has its id
  vtkNew<vtkIdList> kept;
  for (vtkIdType id = 0; id < count; ++id) {
    if (final_id[id] == -1) {
      final_id[id] = kept->GetNumberOfIds();
      kept->InsertNextId(id);
    } else {
      final_id[id] = final_id[-2 - final_id[id]];
    }
  }
  keep_points(mesh, kept);
  rename_triangles(mesh, final_id);
  return true;
}

vtkSmartPointer<vtkPolyData> iso_surface_mesh(vtkImageData* image, double iso_value) {
  if (!image)
    return nullptr;
  vtkNew<vtkFlyingEdges3D> contour;
  contour->SetInputData(image);
  contour->SetValue(0, iso_value);
  contour->ComputeGradientsOff();
  contour->ComputeNormalsOn();
  contour->ComputeScalarsOff();
  {
    fvkProgressWatch watch(contour);
    contour->Update();
  }
  vtkSmartPointer<vtkPolyData> mesh = contour->GetOutput();
  merge_points_on_grid(mesh, image);
  return mesh;
}

} // namespace TVX
