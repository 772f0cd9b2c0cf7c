#pragma once

#include "MeshReaders.h"

#include <vtkSmartPointer.h>

#include <cstdint>
#include <string>

class vtkImageData;

namespace TVX {

class fvkDicomLoader;

// The helper program that does DICOM discovery, reading and writing for one
// folder in a process of its own: beside the running program first, else the
// one of the build tree this library was built with.
std::string dicom_helper_path();
// The helper program that reads volume and mesh files with VTK, found alike.
std::string file_helper_path();

// What one helper run may take. Its time grows with the bytes it has to read,
// so that a large series is never cut off while a hung helper is still ended;
// its memory likewise (the cap is left off in sanitizer builds, whose shadow
// memory would exceed it).
struct HelperLimits {
  double BaseSeconds = 30;
  double SecondsPerMegabyte = 0.25;
  uint64_t BaseMemoryBytes = uint64_t(1) << 30;
  double MemoryPerInputByte = 24;
  // Files of one folder left out before the folder counts as failed.
  int MaxFilesLeftOut = 6;
};
// A helper built with the sanitizers runs slower: its time grows alike, so
// that a slow read is not taken for a hang.
constexpr double HelperSlowdown = OMBRELIS_BUILD_SLOWDOWN;

// The limits in force (tests shorten them).
HelperLimits& helper_limits();
double helper_seconds_for(uint64_t input_bytes);
uint64_t helper_memory_for(uint64_t input_bytes);

// Runs this program instead of either helper (tests); empty: the helpers again.
void set_helper_program(const std::string& path);

// Runs the helper's load of folder and fills the loader from its results; its
// console lines come out on this program's streams in their order. A file
// that makes the DICOM library abort the helper is found, left out and named
// in the loader's notes, and the load tried again without it; a helper that
// hangs past its time or answers garbage is ended and the load fails.
bool load_through_dicom_helper(fvkDicomLoader& loader, const std::string& folder);

// Reads a VTK image data ("vti") or MetaImage ("mhd") file in the file helper:
// the image, its voxels mapped from the helper's memory and the file's
// direction in its direction matrix, or none with the problem said (a crash
// or a hang of the library included).
vtkSmartPointer<vtkImageData> read_image_file_through_helper(const std::string& path, const std::string& extension,
                                                             std::string& problem);

// Reads a headerless little-endian volume (see read_raw_volume) in the file
// helper, so that one too large for memory refuses the import with a reason
// instead of ending the program; none with the problem said.
vtkSmartPointer<vtkImageData> read_raw_volume_through_helper(const std::string& path, const std::string& type,
                                                             const double size[3], const double spacing[3],
                                                             const double origin[3], std::string& problem);

// Reads a mesh file in the file helper: a new mesh the caller owns, or none.
vtkPolyData* read_mesh_through_helper(const std::string& path, MeshFormat format, std::string* problem = nullptr);

// The helper's overlapped-slice export; 0 when it fails or is aborted.
int export_through_dicom_helper(const std::string& folder, const std::string& name, const std::string& axis);

} // namespace TVX
