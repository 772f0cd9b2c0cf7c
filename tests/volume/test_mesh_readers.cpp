/*
 * Checks that STL, PLY and OBJ files are read into the expected VTK meshes, and that an incomplete
 * or inconsistent file gives no mesh but an exact reason. Several tests are tables: each row names
 * a file, taken from the test data or made in a temporary folder, a reader function and what must
 * come out. A reader hands back a mesh the caller owns, or null with a text in its second
 * argument, and a small holder releases the mesh when the row ends. One test compares with a
 * pipeline of VTK filters built on the spot, and the last calls the PLY check without a reader.
 */
#include "MeshFileChecks.h"
#include "MeshReaders.h"

#include "FltkTestKit.h"
#include "TestData.h"

#include <vtkCellArray.h>
#include <vtkIdTypeArray.h>
#include <vtkCleanPolyData.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSTLReader.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

using Reader = std::function<vtkPolyData*(const std::string&, std::string*)>;

// Owns the reference a reader returned and gives it up with Delete(), also when a fatal assertion
// leaves the test early. Null is a normal value here: it is how a reader refuses a file, and the
// destructor skips it.
struct Mesh {
  explicit Mesh(vtkPolyData* data) : data(data) {}
  ~Mesh() {
    if (data)
      data->Delete();
  }
  // A copy would hold the same pointer and Delete() it a second time, so loops go over pointers to
  // Mesh or build one per row.
  Mesh(const Mesh&) = delete;
  vtkPolyData* data;
};

// VTK's order is x min, x max, y min, y max, z min, z max. The array starts uninitialised and
// GetBounds() fills all six.
std::array<double, 6> bounds_of(vtkPolyData* mesh) {
  std::array<double, 6> bounds;
  mesh->GetBounds(bounds.data());
  return bounds;
}

void expect_same_bounds(vtkPolyData* a, vtkPolyData* b, double tolerance, const std::string& what) {
  const auto ba = bounds_of(a), bb = bounds_of(b);
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(ba[i], bb[i], tolerance) << what << " bound " << i;
}

// The first `bytes` bytes of a data file, copied into the scratch folder.
std::string truncated_copy(const TempDir& dir, const std::string& relative, std::uintmax_t bytes) {
  const std::string source = test_data_path(relative);
  // The byte count leads the name, so two cuts of one file do not overwrite each other, and the
  // extension stays last: 60_bytes_of_Spider_binary.stl.
  const std::string target = dir.file(std::to_string(bytes) + "_bytes_of_" +
                                      std::filesystem::path(source).filename().string());
  std::ifstream in(source, std::ios::binary);
  std::string data(bytes, '\0');
  in.read(data.data(), static_cast<std::streamsize>(bytes));
  // gcount() is what was really read, so a source shorter than `bytes` is copied without the
  // buffer's zero padding. The temporary stream closes at the end of this statement, which puts
  // the data on disk before the path is returned.
  std::ofstream(target, std::ios::binary).write(data.data(), in.gcount());
  return target;
}

std::string write_file(const TempDir& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir.file(name), std::ios::binary) << text;
  return dir.file(name);
}

} // namespace

TEST(MeshReaders, AsciiAndBinarySpiderAreTheSameMesh) {
  OMBRELIS_REQUIRE_DATA("meshes/Spider_ascii.stl");
  Mesh ascii(read_stl(test_data_path("meshes/Spider_ascii.stl")));
  Mesh binary(read_stl(test_data_path("meshes/Spider_binary.stl")));
  ASSERT_NE(ascii.data, nullptr);
  ASSERT_NE(binary.data, nullptr);
  EXPECT_EQ(ascii.data->GetNumberOfPolys(), 1312);
  EXPECT_EQ(binary.data->GetNumberOfPolys(), ascii.data->GetNumberOfPolys());
  EXPECT_EQ(binary.data->GetNumberOfPoints(), ascii.data->GetNumberOfPoints());
  // The ASCII file prints 5 significant digits.
  expect_same_bounds(ascii.data, binary.data, 1e-4, "spider");
  // Two files read wrongly in the same way would still agree with each other, so this pins one
  // bound, the highest y, to a known value.
  EXPECT_NEAR(bounds_of(ascii.data)[3], 4, 1e-6);
}

// An STL mesh comes out exactly as VTK's reader, the point merging cleaning
// and the normals give it (points, their order, triangles and normals), also
// where the cleaning has work to do: a triangle collapsed to a line.
TEST(MeshReaders, StlMeshesAreTheCleanedAndShadedMeshOfVtksReader) {
  TempDir dir;
  // The second facet names 5 5 5 twice and so has only two distinct corners. The other three are
  // proper triangles that share corners: their nine corner entries merge into five points.
  const std::string collapsed = write_file(dir, "collapsed.stl", R"(solid t
facet normal 0 0 1
outer loop
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
endloop
endfacet
facet normal 0 0 1
outer loop
vertex 5 5 5
vertex 5 5 5
vertex 6 5 5
endloop
endfacet
facet normal 0 0 1
outer loop
vertex 1 0 0
vertex 1 1 0
vertex 0 1 0
endloop
endfacet
facet normal 0 0 1
outer loop
vertex 0 0 0
vertex 0 1 0
vertex -1 0 0
endloop
endfacet
endsolid t
)");
  std::vector<std::string> files = {collapsed};
  for (const char* name : {"meshes/Spider_binary.stl", "meshes/Spider_ascii.stl", "meshes/Wuson.stl",
                           "meshes/3DSMaxExport.STL", "meshes/sphereWithHole.stl",
                           "meshes/longer_235mm_platform.stl"})
    if (data_exists(test_data_path(name)))
      files.push_back(test_data_path(name));
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName(file.c_str());
    vtkNew<vtkCleanPolyData> cleaner;
    cleaner->SetInputConnection(reader->GetOutputPort());
    cleaner->ConvertLinesToPointsOff();
    cleaner->ConvertPolysToLinesOff();
    cleaner->ConvertStripsToPolysOff();
    cleaner->PieceInvariantOff();
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputConnection(cleaner->GetOutputPort());
    // By default the filter splits edges sharper than this angle by duplicating their points, so
    // the value affects the point count compared below as well as the normals.
    normals->SetFeatureAngle(85);
    normals->ComputePointNormalsOn();
    normals->Update();
    vtkPolyData* expected = normals->GetOutput();

    Mesh read(read_mesh_in_process(file, MeshFormat::Stl));
    ASSERT_NE(read.data, nullptr);
    ASSERT_EQ(read.data->GetNumberOfPoints(), expected->GetNumberOfPoints());
    ASSERT_EQ(read.data->GetNumberOfPolys(), expected->GetNumberOfPolys());
    for (vtkIdType i = 0; i < expected->GetNumberOfPoints(); ++i) {
      double a[3], b[3], na[3], nb[3];
      read.data->GetPoint(i, a);
      expected->GetPoint(i, b);
      read.data->GetPointData()->GetNormals()->GetTuple(i, na);
      expected->GetPointData()->GetNormals()->GetTuple(i, nb);
      // There is no tolerance, and the same points in another order fail too.
      ASSERT_TRUE(std::equal(a, a + 3, b) && std::equal(na, na + 3, nb)) << "point " << i;
    }
    vtkNew<vtkIdTypeArray> read_cells, expected_cells;
    // The legacy format lists each cell as its size followed by its point ids, so the triangle 0 1
    // 2 gives 3 0 1 2. Equal arrays mean the same cells in the same order, with the same winding.
    read.data->GetPolys()->ExportLegacyFormat(read_cells);
    expected->GetPolys()->ExportLegacyFormat(expected_cells);
    ASSERT_EQ(read_cells->GetNumberOfValues(), expected_cells->GetNumberOfValues());
    EXPECT_TRUE(std::equal(read_cells->GetPointer(0), read_cells->GetPointer(0) + read_cells->GetNumberOfValues(),
                           expected_cells->GetPointer(0)));
  }
}

TEST(MeshReaders, WusonAgreesAcrossStlPlyAndObj) {
  OMBRELIS_REQUIRE_DATA("meshes/Wuson.stl");
  Mesh stl(read_stl(test_data_path("meshes/Wuson.stl")));
  Mesh ply(read_ply(test_data_path("meshes/Wuson.ply")));
  Mesh obj(read_obj(test_data_path("meshes/WusonOBJ.obj")));
  ASSERT_NE(stl.data, nullptr);
  ASSERT_NE(ply.data, nullptr);
  ASSERT_NE(obj.data, nullptr);
  for (Mesh* mesh : {&stl, &ply, &obj}) {
    EXPECT_EQ(mesh->data->GetNumberOfPolys(), 3732);
    ASSERT_NE(mesh->data->GetPointData()->GetNormals(), nullptr) << "point normals computed";
    EXPECT_EQ(mesh->data->GetPointData()->GetNormals()->GetNumberOfTuples(),
              mesh->data->GetNumberOfPoints());
  }
  // The PLY and OBJ repeat shared vertices; merged, all three have the same.
  EXPECT_EQ(ply.data->GetNumberOfPoints(), stl.data->GetNumberOfPoints());
  EXPECT_EQ(obj.data->GetNumberOfPoints(), stl.data->GetNumberOfPoints());
  expect_same_bounds(stl.data, ply.data, 1e-5, "stl/ply");
  expect_same_bounds(stl.data, obj.data, 1e-5, "stl/obj");
}

TEST(MeshReaders, ReadsTheUnusualButValidFiles) {
  OMBRELIS_REQUIRE_DATA("meshes/longer_235mm_platform.stl");
  const struct {
    const char* file;
    Reader reader;
    vtkIdType polys;
  } cases[] = {
      // A binary STL whose header starts with "solid", like an ASCII one.
      {"meshes/longer_235mm_platform.stl", read_stl, 4104},
      {"meshes/3DSMaxExport.STL", read_stl, 2000},
      {"meshes/cube_binary.ply", read_ply, 12},
      {"meshes/cube.ply", read_ply, 12}, // six squares, cut into triangles
  };
  for (const auto& c : cases) {
    // Null says that the reason is not wanted. It has to be passed, since a std::function does not
    // carry over the default argument that the one-argument calls above use.
    Mesh mesh(c.reader(test_data_path(c.file), nullptr));
    ASSERT_NE(mesh.data, nullptr) << c.file;
    EXPECT_EQ(mesh.data->GetNumberOfPolys(), c.polys) << c.file;
  }
}

// The corner cases of each format that used to be refused in silence: a
// file of points alone shows its points, concave faces come as triangles,
// and the solids of one STL file are joined.
TEST(MeshReaders, ReadsPointsOnlyFilesConcaveFacesAndSeveralSolids) {
  OMBRELIS_REQUIRE_DATA("meshes/concave_polygon.obj");
  // The last row can be followed by hand: 66 corners less the two repeated ones leave 64 points,
  // and a polygon of 66 corners is cut into 66 - 2 = 64 triangles.
  const struct {
    const char* file;
    Reader reader;
    vtkIdType points, vertices, triangles;
  } cases[] = {
      {"meshes/points.ply", read_ply, 4, 4, 0},
      {"meshes/testpoints.obj", read_obj, 8, 6, 0},
      {"meshes/triangle_with_two_solids.stl", read_stl, 6, 0, 2},
      {"meshes/triangle_with_empty_solid.stl", read_stl, 3, 0, 1},
      // Points no face uses are dropped.
      {"meshes/number_formats.obj", read_obj, 3, 0, 1},
      // One face of 66 corners, two of them repeated.
      {"meshes/concave_polygon.obj", read_obj, 64, 0, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string problem;
    Mesh mesh(c.reader(test_data_path(c.file), &problem));
    ASSERT_NE(mesh.data, nullptr) << problem;
    EXPECT_EQ(mesh.data->GetNumberOfPoints(), c.points);
    EXPECT_EQ(mesh.data->GetNumberOfVerts(), c.vertices);
    EXPECT_EQ(mesh.data->GetNumberOfPolys(), c.triangles);
    // The polygon count alone would not notice a larger polygon left uncut. A mesh of points alone
    // has no polygons and gives 0.
    EXPECT_LE(mesh.data->GetPolys()->GetMaxCellSize(), 3);
  }
}

// A face of 30,000 corners kept the program busy for minutes where its
// normals were computed: it is refused, quickly, in the helper.
TEST(MeshReaders, AFaceOfTensOfThousandsOfCornersIsRefusedQuickly) {
  TempDir dir;
  std::string text, face = "f";
  const int corners = 30000;
  // The corners lie on a circle of radius 1, about 0.0002 apart (2 pi / 30000), which the six
  // decimals of to_string still tell apart. OBJ numbers its vertices from 1, hence i + 1.
  for (int i = 0; i < corners; ++i) {
    const double angle = 6.283185307179586 * i / corners;
    text += "v " + std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)) + " 0\n";
    face += " " + std::to_string(i + 1);
  }
  const std::string path = write_file(dir, "big_face.obj", text + face + "\n");
  const auto start = std::chrono::steady_clock::now();
  std::string problem;
  Mesh mesh(read_obj(path, &problem));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            10 * TVX::testing::wait_scale());
  EXPECT_EQ(mesh.data, nullptr);
  // The text shows that the corner count was the ground for refusal, not some other failure.
  EXPECT_EQ(problem, "a face has 30000 corners (at most 1000 are read)");
}

// VTK's readers return nothing for some of these, a partial mesh for a cut
// binary STL, crash on a cut PLY, and keep faces that name missing vertices.
// Each is refused with its reason, which the import message shows.
TEST(MeshReaders, RefuseFilesThatAreNoCompleteMeshAndSayWhy) {
  OMBRELIS_REQUIRE_DATA("meshes/cube.stl");
  TempDir dir;
  // Opening a pipe that has no writer blocks, so a reader that opened it before looking at the
  // file type would hang this test instead of failing it.
  ASSERT_EQ(0, ::mkfifo(dir.file("pipe.stl").c_str(), 0600));
  const char* const no_points = "the reader found no points in it";
  const char* const short_stl = "it ends before the triangles its header announces";
  const char* const short_ply = "its PLY header is malformed or its data ends before the elements it announces";
  const char* const missing_point = "a face refers to a point the file does not define";
  const char* const not_plain = "the file is missing or not a plain file";
  // A binary STL has an 80-byte header, a 4-byte count and 50 bytes per triangle. A cut at 60
  // bytes is inside the header; one at 30000 leaves 598 whole triangles and part of the next, as
  // (30000 - 84) / 50 = 598.32. In the bad_index files the first two faces are valid and only the
  // third names vertex 99, so a single bad index must refuse the whole mesh.
  const struct {
    const char* what;
    std::string path;
    Reader reader;
    const char* problem;
  } cases[] = {
      {"python source named .stl", test_data_path("meshes/cube.stl"), read_stl, no_points},
      {"UTF-16 OBJ", test_data_path("meshes/box_UTF16BE.obj"), read_obj, no_points},
      {"empty STL", write_file(dir, "empty.stl", ""), read_stl, "the file is empty"},
      {"empty PLY", write_file(dir, "empty.ply", ""), read_ply, "the file is empty"},
      {"empty OBJ", write_file(dir, "empty.obj", ""), read_obj, "the file is empty"},
      {"missing file", dir.file("missing.stl"), read_stl, not_plain},
      {"pipe named .stl", dir.file("pipe.stl"), read_stl, not_plain},
      {"empty path", "", read_stl, "no file was named"},
      {"binary STL cut mid-triangle", truncated_copy(dir, "meshes/Spider_binary.stl", 30000), read_stl,
       short_stl},
      {"binary STL cut in the header", truncated_copy(dir, "meshes/Spider_binary.stl", 60), read_stl, short_stl},
      {"ASCII STL cut", truncated_copy(dir, "meshes/Spider_ascii.stl", 20000), read_stl, no_points},
      {"binary PLY cut", truncated_copy(dir, "meshes/cube_binary.ply", 300), read_ply, short_ply},
      {"ASCII PLY cut", truncated_copy(dir, "meshes/Wuson.ply", 100000), read_ply, short_ply},
      {"PLY face naming a missing vertex",
       write_file(dir, "bad_index.ply",
                  "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                  "property float z\nelement face 3\nproperty list uchar int vertex_indices\n"
                  "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 2 1\n3 0 1 99\n"),
       read_ply, missing_point},
      {"OBJ face naming a missing vertex",
       write_file(dir, "bad_index.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 3 2\nf 1 2 99\n"),
       read_obj, missing_point},
  };
  for (const auto& c : cases) {
    std::string problem;
    Mesh mesh(c.reader(c.path, &problem));
    EXPECT_EQ(mesh.data, nullptr) << c.what;
    EXPECT_EQ(problem, c.problem) << c.what;
  }
}

TEST(MeshFileChecks, PlyCheckFollowsTheHeaderInEveryEncoding) {
  TempDir dir;
  const std::string header_start = "ply\nformat ";
  const std::string elements =
      " 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
      "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
  const float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // Builds the data after the header: 36 bytes of vertices, one count byte and 4 bytes per index,
  // so 49 bytes for three indices. The floats are copied as they lie in memory, which is taken to
  // be little endian.
  const auto binary_body = [&](bool big_endian, int indices) {
    std::string body(reinterpret_cast<const char*>(vertices), sizeof vertices);
    body += static_cast<char>(indices);
    for (int i = 0; i < indices; ++i) {
      // An index is 0, 1 or 2 and fits the lowest byte: 2 is written 02 00 00 00 in little endian
      // and 00 00 00 02 in big endian.
      const unsigned char value[4] = {static_cast<unsigned char>(i % 3), 0, 0, 0};
      for (int b = 0; b < 4; ++b)
        body += static_cast<char>(value[big_endian ? 3 - b : b]);
    }
    if (big_endian) // floats too: all zeros and ones, whose bytes only need reversing
      for (int v = 0; v < 9; ++v)
        std::reverse(body.begin() + 4 * v, body.begin() + 4 * v + 4);
    return body;
  };
  // The oversized list keeps only the 36 vertex bytes; its count of 200 then asks for 200 * 4 =
  // 800 bytes where 12 follow. The count byte has its top bit set, so it must be read as unsigned,
  // as uchar says. The short ASCII list announces three indices and gives two.
  const struct {
    const char* what;
    std::string text;
    bool complete;
  } cases[] = {
      {"ascii", header_start + "ascii" + elements + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", true},
      {"ascii short list", header_start + "ascii" + elements + "0 0 0\n1 0 0\n0 1 0\n3 0 1\n",
       false},
      {"little endian", header_start + "binary_little_endian" + elements + binary_body(false, 3),
       true},
      {"big endian", header_start + "binary_big_endian" + elements + binary_body(true, 3), true},
      {"list count beyond the data",
       header_start + "binary_little_endian" + elements + binary_body(false, 3).substr(0, 36) +
           std::string(1, char(200)) + std::string(12, '\0'),
       false},
      {"unknown format", header_start + "text" + elements, false},
      {"unknown type", "ply\nformat ascii 1.0\nelement vertex 1\nproperty real x\nend_header\n1\n",
       false},
      {"no end of header", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n", false},
      {"not a PLY", "solid nothing\n", false},
      {"free text in the header",
       "ply\nformat ascii 1.0\nCreated by hand\ncomment x\nelement vertex 1\nproperty float x\n"
       "end_header\n1\n",
       true},
  };
  // The rows share one file name. Opening the file empties it, so the tail of a longer row cannot
  // complete a shorter one.
  for (const auto& c : cases)
    EXPECT_EQ(ply_file_is_complete(write_file(dir, "check.ply", c.text)), c.complete) << c.what;
}
