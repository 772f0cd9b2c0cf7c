#pragma once

#include <itkImage.h>
#include <itkImageSeriesReader.h>
#include <itkMetaDataDictionary.h>
#include <itkSpatialOrientation.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class vtkImageData;
namespace gdcm {
class Reader;
}

namespace TVX {

using DicomFloatImage = itk::Image<float, 3>;
using DicomImage = itk::Image<unsigned short, 3>;
using DicomSeriesReader = itk::ImageSeriesReader<DicomFloatImage>;

// Reads the first series of a DICOM folder into a 16-bit unsigned volume:
// float voxels, rescaled to 0..65535, its grid turned to point toward the
// patient's Right, Anterior and Superior whatever the maker (ITK's LPI), so
// that the voxel axes are the patient axes the views and labels name.
//
// Debian's GDCM aborts the whole process on some real files, so Load runs the
// library work in a helper program of ours and takes back its results and
// console lines; LoadInProcess is that work itself (run by the helper, and by
// tests that compare the two).
class fvkDicomLoader {
public:
  fvkDicomLoader() = default;
  ~fvkDicomLoader();
  fvkDicomLoader(const fvkDicomLoader&) = delete;
  fvkDicomLoader& operator=(const fvkDicomLoader&) = delete;

  // Memory for the loaded volume's voxels, given their count.
  using VoxelAllocator = std::function<unsigned short*(size_t count)>;

  bool Load(const std::string& folder);
  // The volume lands in memory from allocate when one is given (the helper
  // gives shared memory); its owner frees it.
  bool LoadInProcess(const std::string& folder, const VoxelAllocator& allocate = nullptr);

  // Fills Tags from the first slice's header and prints them.
  void ReadTags();

  std::vector<std::string> FileNames;
  std::map<std::string, std::string> Tags;
  DicomImage::Pointer Image;
  // How often each value 0..65535 occurs among Image's voxels, when the load
  // counted them on its way (empty otherwise).
  std::vector<int64_t> ValueCounts;
  // The series' own values (HU for CT: its rescale slope and intercept
  // applied) that Image's 0..65535 stretches, lowest and highest.
  double OwnRange[2] = {0, 65535};
  // The series reader of the last in-process load on the general path; the
  // parallel path and loads through the helper leave it empty.
  DicomSeriesReader::Pointer Reader;
  // The header of the first slice, whichever path read it.
  itk::MetaDataDictionary FirstSliceHeader;
  // Names of the folder's files that the DICOM library cannot read: the last
  // load left them out (an in-process load leaves out those given here).
  std::vector<std::string> LeftOut;
  // What the last load has to tell the user beside its volume: the files it
  // left out, geometry it could not show as it is. One problem per text,
  // without the folder's name.
  std::vector<std::string> Notes;
};

using OrientationCodeMap = std::map<std::string, itk::SpatialOrientation::ValidCoordinateOrientationFlags>;
OrientationCodeMap make_orientation_code_map();

std::vector<std::string> get_dicom_series_file_names(const std::string& folder);

// The series a folder shows as get_dicom_series_file_names finds it, with the
// number of files of its series instance in the folder: discovery splits one
// series where its slice thickness or image size changes. A folder of
// several series shows its largest.
struct FirstDicomSeries {
  std::vector<std::string> Files;
  size_t SeriesFiles = 0;
  std::string SplitReason; // why the series was split, when it was
  // One text per series left out, naming it for the user.
  std::vector<std::string> OtherSeries;
  // The files of every series discovery found in the folder.
  std::vector<std::string> AllSeriesFiles;
};
FirstDicomSeries find_first_dicom_series(const std::string& folder);
// The same from the files' headers alone, read on every core: the same
// answer wherever GDCM can read every file of the series found (files whose
// pixel data it cannot read join series here, not there).
// visit sees each file's header as it is read.
FirstDicomSeries find_first_dicom_series_by_headers(
    const std::string& folder,
    const std::function<void(const std::string& file, const gdcm::Reader& reader)>& visit = nullptr);

DicomSeriesReader::Pointer read_dicom_series(const fvkDicomLoader& loader);

// Turns the grid toward (Right, Anterior, Superior); vendor becomes its
// canonical name. Prints the vendor note and the resulting direction matrix.
DicomFloatImage::Pointer orient_image_by_vendor(DicomFloatImage::Pointer image, std::string& vendor,
                                                const std::string& image_type);

// own_range receives the range of the image's values that the rescale
// stretches over 0..65535.
DicomImage::Pointer rescale_dicom_intensity(DicomFloatImage::Pointer image, double own_range[2]);

// A new vtkImageData with the image's size, spacing, origin and voxels (the
// direction stays identity). Voxels the image owns are moved, not copied:
// the ITK image is left without pixels.
vtkImageData* convert_itk_to_vtk(DicomImage::Pointer image);

// Writes the series of folder again into folder/Updated without its
// overlapping slices, through the helper program; the number of slices
// removed, 0 for nothing removed or any failure.
int export_without_overlapped_slices(const std::string& folder, const std::string& name,
                                     const std::string& axis);
int export_without_overlapped_slices_in_process(const std::string& folder, const std::string& name,
                                                const std::string& axis);

bool remove_overlapped_slices(std::vector<std::string>& file_names, DicomSeriesReader* reader,
                              const std::string& axis);

bool write_dicom_series(const std::string& folder, const std::string& name, DicomSeriesReader* reader);

} // namespace TVX
