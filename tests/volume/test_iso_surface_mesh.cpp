// The extraction makes the marching-cubes surface at flying-edges speed: on
// real volumes it must give what the plain marching-cubes pipeline gives
// (volume of interest, resampling, streaming within the memory limit,
// vtkMarchingCubes with normals), point for point and triangle for triangle.
#include "IsoSurfaceMesh.h"
#include "VolumeTestKit.h"
#include "fvkIsoSurfacePreview.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkExtractVOI.h>
#include <vtkImageResample.h>
#include <vtkMarchingCubes.h>
#include <vtkMemoryLimitImageDataStreamer.h>
#include <vtkMetaImageReader.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

using MeshPoint = std::array<float, 3>;
using Triangle = std::array<MeshPoint, 3>;

// The length test comes first because subtracting 4 from a shorter size would wrap round and make
// substr throw. Names without the .vti ending go to the MetaImage reader.
vtkSmartPointer<vtkImageData> read_volume(const std::string& relative) {
  if (relative.size() > 4 && relative.substr(relative.size() - 4) == ".vti")
    return read_vti(relative);
  vtkNew<vtkMetaImageReader> reader;
  reader->SetFileName(test_data_path(relative).c_str());
  reader->Update();
  return reader->GetOutput();
}

// The surface as the plain pipeline makes it.
vtkSmartPointer<vtkPolyData> marching_cubes_reference(vtkImageData* image, const double percent[6],
                                                      double factor, int iso) {
  int voi[6];
  clip_percent_to_voi(image->GetExtent(), percent, voi);
  // The stages run in a fixed order: crop, then resample, then contour. Cropping first means the
  // resampler sees only the chosen box, and its interpolation at the box faces depends on that.
  vtkNew<vtkExtractVOI> extract;
  extract->SetInputData(image);
  extract->SetVOI(voi);
  vtkNew<vtkImageResample> resampler;
  resampler->SetInputConnection(extract->GetOutputPort());
  for (int axis = 0; axis < 3; ++axis)
    resampler->SetAxisMagnificationFactor(axis, factor);
  vtkNew<vtkMemoryLimitImageDataStreamer> streamer;
  streamer->SetInputConnection(resampler->GetOutputPort());
  // The limit is in kibibytes, so about 100 MB. Above it the streamer pulls the resampled image in
  // pieces and joins them before contouring.
  streamer->SetMemoryLimit(100000);
  vtkNew<vtkMarchingCubes> marching_cubes;
  marching_cubes->SetInputConnection(streamer->GetOutputPort());
  marching_cubes->SetValue(0, iso);
  marching_cubes->ComputeGradientsOff();
  // Normals are kept and scalars dropped because the test expects the extracted mesh to carry the
  // former and not the latter.
  marching_cubes->ComputeNormalsOn();
  marching_cubes->ComputeScalarsOff();
  marching_cubes->Update();
  return marching_cubes->GetOutput();
}

// VTK hands coordinates out as doubles; narrowing them gives back the exact stored value when the
// points are floats, so the result can serve as an exact key for sorting and lookup.
MeshPoint point_of(vtkPolyData* mesh, vtkIdType id) {
  double p[3];
  mesh->GetPoint(id, p);
  return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

// Every triangle by its corners, started at its smallest corner so that the
// winding is kept; sorted, since the two filters visit the cells in their
// own orders.
std::vector<Triangle> triangles_of(vtkPolyData* mesh) {
  // Reads three ids per cell without looking at the size, so the mesh must consist of triangles
  // only. The traversal position lives in the cell array itself, so nothing else may walk the same
  // array meanwhile.
  std::vector<Triangle> triangles;
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType size;
  const vtkIdType* ids;
  for (polys->InitTraversal(); polys->GetNextCell(size, ids);) {
    Triangle t{point_of(mesh, ids[0]), point_of(mesh, ids[1]), point_of(mesh, ids[2])};
    // Rotation turns (C, A, B) into (A, B, C) but leaves (A, C, B) as it is, so a flipped triangle
    // still counts as different; sorting the corners would hide it.
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    triangles.push_back(t);
  }
  std::sort(triangles.begin(), triangles.end());
  return triangles;
}

// Points at the same place share one entry and the last normal wins, so the map can be smaller
// than the point count. A mesh without normals gives an empty map.
std::map<MeshPoint, MeshPoint> normals_by_point(vtkPolyData* mesh) {
  std::map<MeshPoint, MeshPoint> normals;
  vtkDataArray* array = mesh->GetPointData()->GetNormals();
  for (vtkIdType id = 0; array && id < mesh->GetNumberOfPoints(); ++id) {
    // The tuple sits in a buffer that the array reuses on the next call, so its values are copied
    // out at once.
    double* n = array->GetTuple3(id);
    normals[point_of(mesh, id)] = {static_cast<float>(n[0]), static_cast<float>(n[1]),
                                   static_cast<float>(n[2])};
  }
  return normals;
}

// The percentages are low and high pairs for x, y and z, and the one factor applies to all three
// axes.
struct MeshCase {
  const char* name;
  const char* volume;
  int iso;
  double percent[6];
  double factor;
};

void PrintTo(const MeshCase& c, std::ostream* out) { *out << c.name; }

class IsoSurfaceEquivalence : public ::testing::TestWithParam<MeshCase> {};

} // namespace

TEST_P(IsoSurfaceEquivalence, ExtractionGivesTheMarchingCubesSurface) {
  const MeshCase& c = GetParam();
  OMBRELIS_REQUIRE_DATA(c.volume);
  vtkSmartPointer<vtkImageData> image = read_volume(c.volume);
  double range[2];
  image->GetScalarRange(range);
  fvkIsoSurfacePreview preview;
  // The factors are set before Build so that the preview and the extraction work at the same
  // resolution as the reference.
  std::fill(preview.ResampleFactors, preview.ResampleFactors + 3, c.factor);
  preview.Build(range, c.iso, image);
  preview.Shown = true;

  vtkSmartPointer<vtkPolyData> mesh;
  // ExtractSurface hands its caller a reference to own. TakeReference adopts it without adding
  // another, where a plain assignment would leak the mesh.
  mesh.TakeReference(preview.ExtractSurface(c.percent, c.iso, image));
  vtkSmartPointer<vtkPolyData> reference = marching_cubes_reference(image, c.percent, c.factor, c.iso);
  ASSERT_TRUE(mesh);
  // Guards against a pass on two empty or trivial surfaces.
  ASSERT_GT(reference->GetNumberOfPolys(), 100);

  EXPECT_EQ(mesh->GetNumberOfPoints(), reference->GetNumberOfPoints());
  EXPECT_EQ(mesh->GetNumberOfPolys(), reference->GetNumberOfPolys());
  EXPECT_TRUE(triangles_of(mesh) == triangles_of(reference));
  EXPECT_EQ(mesh->GetPointData()->GetScalars(), nullptr);
  const std::map<MeshPoint, MeshPoint> normals = normals_by_point(mesh);
  const std::map<MeshPoint, MeshPoint> expected = normals_by_point(reference);
  // With equal sizes and each expected point found below, the two point sets are the same.
  // Positions must match exactly, as they are the keys; only the normals get a tolerance.
  ASSERT_EQ(normals.size(), expected.size());
  for (const auto& [point, normal] : expected) {
    const auto found = normals.find(point);
    ASSERT_NE(found, normals.end());
    for (int k = 0; k < 3; ++k)
      ASSERT_NEAR(found->second[k], normal[k], 1e-5);
  }
}

// Integer voxels at an integer iso value put crossings exactly on voxels,
// where marching cubes merges points and drops the collapsed triangles.
INSTANTIATE_TEST_SUITE_P(
    RealVolumes, IsoSurfaceEquivalence,
    ::testing::Values(
        MeshCase{"BrainU8CrossingsOnVoxels", "volumes/BrainProtonDensity3Slices.mha", 100,
                 {0, 100, 0, 100, 0, 100}, 1.0},
        MeshCase{"HeartFloatWholeBox", "volumes/heart.vti", 100, {0, 100, 0, 100, 0, 100}, 1.0},
        MeshCase{"HeartLowerHalf", "volumes/heart.vti", 60, {10, 90, 0, 100, 0, 50}, 1.0},
        MeshCase{"HeartResampledAndStreamed", "volumes/heart.vti", 60, {0, 100, 0, 100, 0, 100},
                 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

// Dividing by the 0.5 spacing, points 0 and 2 land on voxel (1, 1, 1), while 1 and 3 lie at x
// index 0.5 and stay apart although they coincide. Point 4 is on a voxel but has no twin.
TEST(MergePointsOnGrid, MergesTwinsOnVoxelsOnlyAndDropsCollapsedTriangles) {
  vtkNew<vtkImageData> grid;
  grid->SetDimensions(3, 3, 3);
  grid->SetSpacing(0.5, 0.5, 0.5);
  // Twins 0 and 2 on a voxel; twins 1 and 3 between voxels stay apart.
  vtkNew<vtkPoints> points;
  for (const MeshPoint& p : {MeshPoint{0.5f, 0.5f, 0.5f}, MeshPoint{0.25f, 0, 0}, MeshPoint{0.5f, 0.5f, 0.5f},
                         MeshPoint{0.25f, 0, 0}, MeshPoint{1, 0, 0}})
    points->InsertNextPoint(p[0], p[1], p[2]);
  vtkNew<vtkCellArray> polys;
  // Once 2 is merged into 0, the first triangle becomes (0, 0, 4) and collapses, while the second
  // becomes (0, 3, 4).
  const vtkIdType collapsing[3] = {0, 2, 4}, kept[3] = {2, 3, 4};
  polys->InsertNextCell(3, collapsing);
  polys->InsertNextCell(3, kept);
  vtkNew<vtkPolyData> mesh;
  mesh->SetPoints(points);
  mesh->SetPolys(polys);

  ASSERT_TRUE(merge_points_on_grid(mesh, grid));
  EXPECT_EQ(mesh->GetNumberOfPoints(), 4);
  ASSERT_EQ(mesh->GetNumberOfPolys(), 1);
  vtkIdType size;
  const vtkIdType* ids;
  mesh->GetPolys()->InitTraversal();
  mesh->GetPolys()->GetNextCell(size, ids);
  // Removing point 2 moves the later ids down by one, so (0, 3, 4) reads (0, 2, 3). Point 1 is
  // kept even though no triangle uses it, which makes four points.
  EXPECT_EQ(std::vector<vtkIdType>(ids, ids + size), (std::vector<vtkIdType>{0, 2, 3}));
  EXPECT_FALSE(merge_points_on_grid(mesh, grid)); // nothing left to merge
}
