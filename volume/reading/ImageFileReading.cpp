#include "ImageFileReading.h"

#include "VolumeFileChecks.h"
#include "fvkProgressWatch.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMetaImageReader.h>
#include <vtkPointData.h>
#include <vtkXMLImageDataReader.h>

#include <itkMetaImageIO.h>

#include <exception>

namespace TVX {

namespace {

// VTK's MetaImage reader ignores TransformMatrix; ITK's header reader gives
// it. A file of another dimension keeps the identity.
void take_metaimage_direction(const std::string& path, vtkImageData* image) {
  try {
    auto io = itk::MetaImageIO::New();
    io->SetFileName(path);
    io->ReadImageInformation();
    if (io->GetNumberOfDimensions() != 3)
      return;
    double direction[9];
    for (unsigned column = 0; column < 3; ++column)
      for (unsigned row = 0; row < 3; ++row)
        direction[3 * row + column] = io->GetDirection(column)[row];
    image->SetDirectionMatrix(direction);
  } catch (const itk::ExceptionObject&) {
    // The voxels were read: the file keeps the identity.
  }
}

bool has_voxels(vtkImageData* image) {
  return image && image->GetNumberOfPoints() > 0 && image->GetPointData()->GetScalars() &&
         image->GetPointData()->GetScalars()->GetNumberOfTuples() >= image->GetNumberOfPoints();
}

} // namespace

std::string image_file_problem(const std::string& path, const std::string& extension, uint64_t* declared_bytes) {
  if (extension == "vti")
    return vti_file_problem(path, declared_bytes);
  if (extension != "mhd")
    return "it is not a volume file";
  // The header is read here by our own bounded check only: VTK's CanReadFile
  // would open a FIFO and wait on it, and read a first word of any length.
  return metaimage_file_problem(path, declared_bytes);
}

vtkSmartPointer<vtkImageData> read_image_file_in_process(const std::string& path, const std::string& extension,
                                                         std::string& problem) {
  problem = image_file_problem(path, extension);
  if (!problem.empty())
    return nullptr;
  vtkSmartPointer<vtkAlgorithm> reader;
  if (extension == "vti") {
    auto xml = vtkSmartPointer<vtkXMLImageDataReader>::New();
    xml->SetFileName(path.c_str());
    reader = xml;
  } else {
    auto meta = vtkSmartPointer<vtkMetaImageReader>::New();
    meta->SetFileName(path.c_str());
    reader = meta;
  }
  try {
    fvkProgressWatch watch(reader);
    reader->Update();
  } catch (const std::exception& error) {
    problem = std::string("the reader failed (") + error.what() + ")";
    return nullptr;
  }
  vtkSmartPointer<vtkImageData> image = vtkImageData::SafeDownCast(reader->GetOutputDataObject(0));
  // VTK's readers give an empty image, not an error, for a missing or broken file.
  if (reader->GetErrorCode() != 0)
    problem = "the file is damaged";
  else if (!has_voxels(image))
    problem = "the file holds no voxels";
  else
    problem = spacing_problem(image->GetSpacing());
  if (problem.empty())
    problem = origin_problem(image->GetOrigin());
  if (problem.empty() && extension != "vti")
    take_metaimage_direction(path, image);
  return problem.empty() ? image : nullptr;
}

} // namespace TVX
