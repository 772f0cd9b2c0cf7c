// Times a large binary STL read through the helper (read_stl: VTK's reader,
// clean and normals in the helper, the arrays mapped back) against the same
// reading in this process (read_mesh_in_process) and VTK's STL reader alone,
// alternately. Prints
//   MESH triangles=N helper=S in_program=S raw=S
// per run, or with --make PATH TRIANGLES writes the test mesh: a rippled
// height field of about that many triangles.
#include "MeshReaders.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

bool write_height_field(const std::string& path, long triangles) {
  // Each grid cell gives two triangles, so the side is the root of half the request, rounded down:
  // 1000 asks for sqrt(500) = 22.4, which becomes 22 cells a side and 968 triangles.
  const long side = static_cast<long>(std::sqrt(triangles / 2.0));
  std::ofstream out(path, std::ios::binary);
  char header[80] = "rippled height field";
  out.write(header, sizeof(header));
  // Written ahead of the triangles, so it must equal what the loops below write: two for each of
  // side * side cells.
  const uint32_t count = static_cast<uint32_t>(2 * side * side);
  out.write(reinterpret_cast<const char*>(&count), 4);
  const auto height = [](long i, long j) { return static_cast<float>(std::sin(i * 0.05) * std::cos(j * 0.03) * 10); };
  const auto write_triangle = [&](const float (&p)[3][3]) {
    // Twelve floats: a constant normal along +z, then the nine corner coordinates from index 3.
    // With the two attribute bytes written separately, a triangle takes the 50 bytes binary STL
    // requires, free of struct padding.
    float record[12] = {0, 0, 1};
    std::memcpy(record + 3, p, sizeof(p));
    out.write(reinterpret_cast<const char*>(record), sizeof(record));
    const uint16_t attribute = 0;
    out.write(reinterpret_cast<const char*>(&attribute), 2);
  };
  for (long i = 0; i < side; ++i)
    for (long j = 0; j < side; ++j) {
      // Corners come from the grid indices alone, so neighbouring cells write identical floats for
      // a shared corner and a reader can merge them by exact comparison.
      const float a[3] = {float(i), float(j), height(i, j)}, b[3] = {float(i + 1), float(j), height(i + 1, j)},
                  c[3] = {float(i + 1), float(j + 1), height(i + 1, j + 1)},
                  d[3] = {float(i), float(j + 1), height(i, j + 1)};
      // Both triangles share the diagonal a-c and run counter-clockwise seen from +z, which keeps
      // the surface consistently oriented.
      const float first[3][3] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}};
      const float second[3][3] = {{a[0], a[1], a[2]}, {c[0], c[1], c[2]}, {d[0], d[1], d[2]}};
      write_triangle(first);
      write_triangle(second);
    }
  return static_cast<bool>(out);
}

// Takes over the reference that read returns and drops it after the clock has stopped. A null mesh
// gives -1 triangles, which tells a failed read from an empty one.
template <class Read>
double timed(Read read, long& triangles) {
  const auto start = std::chrono::steady_clock::now();
  vtkPolyData* mesh = read();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  triangles = mesh ? static_cast<long>(mesh->GetNumberOfPolys()) : -1;
  if (mesh)
    mesh->Delete();
  return seconds;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--make") == 0)
    return write_height_field(argv[2], std::atol(argv[3])) ? 0 : 1;
  if (argc != 3) {
    std::cerr << "usage: mesh_bench STL RUNS | mesh_bench --make STL TRIANGLES\n";
    return 2;
  }
  const std::string path = argv[1];
  const int runs = std::atoi(argv[2]);
  for (int run = 0; run < runs; ++run) {
    long through_helper = 0, in_program = 0;
    const double helper = timed([&] { return TVX::read_stl(path); }, through_helper);
    const double here = timed([&] { return TVX::read_mesh_in_process(path, TVX::MeshFormat::Stl); }, in_program);
    long raw_triangles = 0;
    const double raw = timed(
        [&] {
          vtkNew<vtkSTLReader> reader;
          reader->SetFileName(path.c_str());
          reader->Update();
          vtkPolyData* mesh = reader->GetOutput();
          // The reader releases its output when it goes out of scope here; this extra reference
          // keeps the mesh alive until timed deletes it.
          mesh->Register(nullptr);
          return mesh;
        },
        raw_triangles);
    // Two failed reads would agree at -1, hence the separate test for a positive count. The raw
    // count is not compared.
    if (through_helper <= 0 || through_helper != in_program) {
      std::cerr << "the two reads differ: " << through_helper << " and " << in_program << " triangles\n";
      return 1;
    }
    std::printf("MESH triangles=%ld helper=%.3f in_program=%.3f raw=%.3f\n", through_helper, helper, here, raw);
    std::fflush(stdout);
  }
  return 0;
}
