#pragma once

#include "ValueUnits.h"
#include "VoxelValueCounts.h"
#include "fvkDicomLoader.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

class vtkImageData;
class vtkImageReader2;

namespace TVX {

// The data half of one loaded volume: the image it owns, the image
// information the rest of the program reads instead of asking VTK, the raw
// reader, the DICOM loader, its name and its source path.
class fvkVolumeData {
public:
  fvkVolumeData(const std::string& name, const std::string& path);
  virtual ~fvkVolumeData();
  fvkVolumeData(const fvkVolumeData&) = delete;
  fvkVolumeData& operator=(const fvkVolumeData&) = delete;

  bool ReadImageFile(const std::string& extension);
  // Makes a copy of image, of the given scalar type, the volume's image:
  // rescaled to unsigned short where rescale_to_unsigned_short can, else as
  // it is. The information and default window and level follow the copy.
  void KeepImageCopy(vtkImageData* image, int scalar_type);
  // Makes the DICOM loader's volume this volume's image, its voxels moved
  // rather than copied, with its information and default window and level;
  // false when the loader holds none.
  bool TakeDicomImage();
  void UpdateInfo();
  void CenterSlices();
  void GetBoundsSize(double size[3]) const;
  void ComputeWindowLevel(double percentage, double& window, double& level);
  // Slice index of axis 0 (axial, along z), 1 (sagittal, along x) or 2
  // (coronal, along y), laid out as its slice view shows it: the patient's
  // right on the left of an axial or coronal image, anterior on the left of
  // a sagittal one, anterior or superior at the top.
  cv::Mat GetSliceImage(int axis, int index) const;
  bool ExportSliceImages(const std::string& path, int width, int height);

  // Puts the information back to that of an empty volume.
  void ResetInfo();

  double ScalarRange[2];
  int Dimensions[3];
  int SliceIndex[3];
  double Spacing[3];
  double Origin[3];
  // Where each voxel axis points in the patient's DICOM frame (LPS: +x
  // toward the patient's left, +y posterior, +z head), row by row: column j
  // is axis j. The views draw the voxel axes as they are; exports state this
  // frame so that other programs place the volume on its source. For a
  // volume file, the direction it states; identity for a raw volume.
  double PatientAxes[9];
  double Bounds[6];
  int Extent[6];
  float AspectRatio[3];
  double DefaultWindow;
  double DefaultLevel;
  // The window and level this volume is shown with: the default ones until
  // the user changes them, kept while another volume is shown.
  double ColorWindow;
  double ColorLevel;
  // How the stored voxels read in the image's own units (HU for CT): the
  // numbers the user reads and types are in those.
  ValueUnits Units;
  int64_t NumberOfVoxels;
  int ScalarType;
  unsigned char* UnsignedCharData;
  short* ShortData;
  unsigned short* UnsignedShortData;
  vtkImageData* ImageData;
  vtkImageReader2* RawReader;
  fvkDicomLoader DicomLoader;
  std::string Name;
  std::string Path;
  // What the last read had to tell the user: why it failed, or what the
  // volume shows differently from its source (one problem per text).
  std::vector<std::string> Notes;

private:
  // Counted by UpdateInfo; ComputeWindowLevel bins them while the voxels
  // stay as they were.
  VoxelValueCounts ValueCounts;

  template <class T>
  void FillSlice(const T* voxels, int axis, int index, cv::Mat& slice) const;
};

// Reads a headerless little-endian volume. Refused for an empty path, a size
// below 2 or a zero spacing, and for a file missing or of another size than
// its voxels; where a problem is asked for, it says why.
bool read_raw_volume(vtkImageReader2* reader, const std::string& path, const std::string& type,
                     const double size[3], const double spacing[3], const double origin[3],
                     std::string* problem = nullptr);

// 16-bit signed and floating-point images rescaled over their range to
// 0..65535 (a new image the caller releases); none for other types.
vtkImageData* rescale_to_unsigned_short(vtkImageData* image, const double range[2], int type);
// How the voxels of that rescale read in the image's values again.
ValueUnits units_of_rescale(const double range[2]);

// Both state the image's place in space: its origin, and patient_axes (as
// fvkVolumeData::PatientAxes; identity when none) as the file's direction.
bool write_vti(const std::string& path, vtkImageData* image, const double patient_axes[9] = nullptr);
// Written by ITK's MetaImage writer, whose direction plain ITK reads back;
// raw is the data file beside a .mhd header (header base + ".raw"), empty
// for a .mha file.
bool write_mhd(const std::string& header, const std::string& raw, vtkImageData* image,
               const double patient_axes[9] = nullptr);

// The 4x4 matrix, row by row, that takes a point of the views' space (a
// volume's origin plus index times spacing along its voxel axes) to the
// patient's DICOM frame (LPS millimetres).
void patient_matrix(const double origin[3], const double patient_axes[9], double matrix[16]);

// The target becomes the source resampled (cubic) on its own grid, turned
// by angle degrees about the axis (x, y, z) through the source's centre.
void rotate_image_about_center(vtkImageData* source, vtkImageData* target, double angle, double x, double y,
                               double z);

// One plane of voxels: all those whose index on the axis (0 x, 1 y, 2 z) is
// Index.
struct ImagePlane {
  int Axis = 0;
  int Index = 0;
};

// What rotate_image_about_center would give, computed for the listed planes
// alone and written over those planes of the target in place, the rest of
// the target left as it was: the voxels of each plane are those of the whole
// rotation. Planes outside the image are passed over. False, with nothing
// written, unless the target has the source's extent and voxel type.
bool rotate_image_planes_about_center(vtkImageData* source, vtkImageData* target, double angle, double x,
                                      double y, double z, const std::vector<ImagePlane>& planes);

} // namespace TVX
