// The file helper: reads an outside volume or mesh file with VTK's readers in
// a process of its own, under the memory cap it is given (--memory BYTES) and
// the program's time limit, so that a file that crashes a reader, hangs it or
// asks for all memory ends only this process. It answers on descriptor 3 in
// frames (fvkDicomHelperChannel.h) and leaves the arrays it read in the
// shared memory file on descriptor 4:
//   ombrelis_file_helper [--memory BYTES] read-volume FILE vti|mhd
//   ombrelis_file_helper [--memory BYTES] read-mesh FILE stl|ply|obj
//   ombrelis_file_helper [--memory BYTES] read-raw FILE TYPE X Y Z SX SY SZ OX OY OZ
#include "HelperProcess.h"
#include "ImageFileReading.h"
#include "MeshReaders.h"
#include "SharedArrays.h"
#include "fvkDicomHelperChannel.h"
#include "fvkVolumeData.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageReader2.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkMatrix3x3.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

using namespace TVX;
using namespace TVX::dicom_helper;

namespace {

const int Channel = ChannelDescriptor;

// Hands the image over; it goes before the answer is sent, as it may be large.
int answer_image(vtkSmartPointer<vtkImageData> image) {
  ImageAnswer answer;
  image->GetDimensions(answer.Dimensions);
  image->GetSpacing(answer.Spacing);
  image->GetOrigin(answer.Origin);
  std::copy_n(image->GetDirectionMatrix()->GetData(), 9, answer.Direction);
  SharedArrayWriter writer(VoxelDescriptor);
  answer.Scalars = writer.Add(image->GetPointData()->GetScalars());
  if (!writer.ok())
    return answer_problem("its voxels do not fit in memory");
  image = nullptr;
  return write_frame(Channel, ImageHeader, &answer, sizeof(answer)) && send_result(1) ? 0 : 1;
}

int read_volume(const std::string& path, const std::string& extension) {
  std::string problem;
  vtkSmartPointer<vtkImageData> image = read_image_file_in_process(path, extension, problem);
  if (!image)
    return answer_problem(problem);
  return answer_image(std::move(image));
}

// words: read-raw FILE TYPE, then size, spacing and origin, three numbers each.
int read_raw(const std::vector<std::string>& words) {
  double numbers[9];
  for (int i = 0; i < 9; ++i) {
    char* end = nullptr;
    numbers[i] = std::strtod(words[3 + i].c_str(), &end);
    if (end == words[3 + i].c_str() || *end != '\0')
      return answer_problem("the volume's sizes were garbled");
  }
  vtkSmartPointer<vtkImageData> image;
  {
    vtkNew<vtkImageReader2> reader;
    std::string problem;
    if (!read_raw_volume(reader, words[1], words[2], numbers, numbers + 3, numbers + 6, &problem))
      return answer_problem(problem);
    image = reader->GetOutput();
  }
  return answer_image(std::move(image));
}

int read_mesh(const std::string& path, const std::string& extension) {
  MeshFormat format;
  if (!mesh_format_of(extension, format))
    return answer_problem("it is not a mesh file");
  vtkSmartPointer<vtkPolyData> mesh;
  std::string problem;
  mesh.TakeReference(read_mesh_in_process(path, format, &problem));
  if (!mesh)
    return answer_problem(problem);
  MeshAnswer answer;
  SharedArrayWriter writer(VoxelDescriptor);
  answer.Arrays[0] = writer.Add(mesh->GetPoints() ? mesh->GetPoints()->GetData() : nullptr);
  answer.Arrays[1] = writer.Add(mesh->GetPointData()->GetNormals());
  vtkCellArray* cells[4] = {mesh->GetVerts(), mesh->GetLines(), mesh->GetPolys(), mesh->GetStrips()};
  for (int k = 0; k < 4; ++k) {
    const bool some = cells[k] && cells[k]->GetNumberOfCells() > 0;
    answer.Arrays[2 + 2 * k] = writer.Add(some ? cells[k]->GetOffsetsArray() : nullptr);
    answer.Arrays[3 + 2 * k] = writer.Add(some ? cells[k]->GetConnectivityArray() : nullptr);
  }
  if (!writer.ok())
    return answer_problem("the mesh does not fit in memory");
  mesh = nullptr;
  return write_frame(Channel, MeshHeader, &answer, sizeof(answer)) && send_result(1) ? 0 : 1;
}

int run(const std::vector<std::string>& words) {
  if (words.size() == 3 && words[0] == "read-volume")
    return read_volume(words[1], words[2]);
  if (words.size() == 3 && words[0] == "read-mesh")
    return read_mesh(words[1], words[2]);
  if (words.size() == 12 && words[0] == "read-raw")
    return read_raw(words);
  return 2;
}

} // namespace

int main(int argc, char** argv) { return run_helper_command(argc, argv, run); }
