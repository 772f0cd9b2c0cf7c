#pragma once

#include <vtkSmartPointer.h>

#include <cstdint>
#include <string>

class vtkImageData;

namespace TVX {

// Reading VTK image data ("vti") and MetaImage ("mhd", also .mha) files.

// What the cheap checks find before a library reader sees the file (the
// file is not a MetaImage, its declared size exceeds its data...): a
// sentence for the user, or nothing; with the bytes of its voxels where asked.
std::string image_file_problem(const std::string& path, const std::string& extension,
                               uint64_t* declared_bytes = nullptr);

// Reads the file in this process (the helper's side): the image, with the
// file's direction in its direction matrix, or none with the problem said.
vtkSmartPointer<vtkImageData> read_image_file_in_process(const std::string& path, const std::string& extension,
                                                         std::string& problem);

} // namespace TVX
