// Mesh and volume files that crash, hang or exhaust VTK's readers and
// filters, made here from the shared samples: each is read in the helper,
// fails there, and the program goes on. The helper's memory cap is in force.
#include "MeshReaders.h"
#include "FileEdits.h"
#include "TestData.h"
#include "fvkDicomHelperClient.h"
#include "fvkVolumeData.h"

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace TVX;
using TVX::testing::TempDir;
using TVX::testing::file_contents;
using TVX::testing::replaced;
using TVX::testing::test_data_path;

namespace {

using Edit = std::function<std::string(const std::string&)>;

Edit swap(const char* from, const char* to) {
  return [=](const std::string& text) { return replaced(text, from, to); };
}

struct MeshDamage {
  const char* what;
  const char* sample;
  Edit edit;
  bool still_a_mesh = false; // damage that leaves a readable mesh: it must only not crash
};

vtkSmartPointer<vtkPolyData> read_copy(const TempDir& temp, const MeshDamage& damage) {
  const std::string sample = test_data_path(std::string("meshes/") + damage.sample);
  const std::string extension = sample.substr(sample.rfind('.') + 1);
  const std::string path = temp.file(std::string("damaged.") + extension);
  TVX::testing::write_file(path, damage.edit(file_contents(sample)));
  MeshFormat format;
  EXPECT_TRUE(mesh_format_of(extension == "STL" ? "stl" : extension, format));
  vtkSmartPointer<vtkPolyData> mesh;
  mesh.TakeReference(format == MeshFormat::Stl ? read_stl(path) : format == MeshFormat::Ply ? read_ply(path) : read_obj(path));
  return mesh;
}

} // namespace

TEST(DamagedMeshFiles, EachFormatsDamagedCopiesAreRefused) {
  OMBRELIS_REQUIRE_DATA("meshes/cube.ply");
  const auto identity = [](const std::string& text) { return text; };
  const std::vector<MeshDamage> damages = {
      {"PLY face index past the points", "cube.ply", swap("4 3 7 4 0", "4 3 7 4 99999")},
      {"PLY negative face index", "cube.ply", swap("4 3 7 4 0", "4 3 7 4 -5")},
      {"PLY short line", "cube.ply", swap("4 3 7 4 0", "4 3 7")},
      {"PLY element without properties", "cube.ply", swap("end_header", "element extra 3\nend_header"), true},
      {"PLY without its last newline", "cube.ply", [](const std::string& s) { return s.substr(0, s.size() - 1); }, true},
      {"PLY element given twice", "cube.ply",
       swap("element face 6", "element face 6\nproperty list uint8 int32 vertex_index\nelement face 6")},
      {"PLY binary of the wrong byte order", "cube_binary.ply", swap("binary_little_endian", "binary_big_endian")},
      {"OBJ face vertices of four parts", "box.obj", swap("f 4 3 2 1", "f 4/1/1/1 3/1/1/1 2/1/1/1 1/1/1/1")},
      {"OBJ huge texture indices", "box.obj", swap("f 4 3 2 1", "f 4/99999999999 3/99999999999 2/99999999999")},
      {"OBJ of points only", "testpoints.obj", identity, true},
      {"STL truncated", "Spider_binary.stl", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
      {"STL counting 2^32 - 1 triangles",
       "Spider_binary.stl", [](const std::string& s) { return s.substr(0, 80) + "\xff\xff\xff\xff" + s.substr(84); }},
      {"not an STL", "cube.stl", identity},
  };
  TempDir temp;
  for (const MeshDamage& damage : damages) {
    SCOPED_TRACE(damage.what);
    const bool read = read_copy(temp, damage);
    if (!damage.still_a_mesh) {
      EXPECT_FALSE(read);
    }
  }
  // The program is still here and reads a sound file.
  EXPECT_TRUE(read_copy(temp, {"sound", "cube.ply", identity}));
}

// VTK's reader of zlib-compressed image data trusts the block table.
TEST(DamagedMeshFiles, CompressedVtiWithABrokenBlockTableFailsWithAMessage) {
  OMBRELIS_REQUIRE_DATA("volumes/cube.vti");
  const std::string sample = file_contents(test_data_path("volumes/cube.vti"));
  const char* header = "AQAAAACAAADYAAAA4wAAAA==";
  // One block of size 0; zero blocks.
  for (const char* broken : {"AQAAAAAAAAAAAAAA4wAAAA==", "AAAAAACAAADYAAAA"}) {
    SCOPED_TRACE(broken);
    TempDir temp;
    TVX::testing::write_file(temp.file("cube.vti"), replaced(sample, header, broken));
    fvkVolumeData volume("v", temp.file("cube.vti"));
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const bool read = volume.ReadImageFile("vti");
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(read);
    EXPECT_FALSE(volume.Notes.empty());
  }
}

TEST(DamagedMeshFiles, TheHelpersMemoryCapIsInForce) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's shadow memory needs terabytes of address space: the
  // sanitizer build's helper runs without the cap.
  GTEST_SKIP() << "no memory cap in the sanitizer build";
#endif
  OMBRELIS_REQUIRE_DATA("meshes/Wuson.ply");
  const std::string path = test_data_path("meshes/Wuson.ply");
  vtkSmartPointer<vtkPolyData> mesh;
  mesh.TakeReference(read_ply(path));
  ASSERT_TRUE(mesh);
  // A cap far below what reading takes: the helper fails, not this process.
  helper_limits().BaseMemoryBytes = 8 << 20;
  helper_limits().MemoryPerInputByte = 0;
  mesh.TakeReference(read_ply(path));
  helper_limits() = HelperLimits();
  EXPECT_FALSE(mesh);
}
