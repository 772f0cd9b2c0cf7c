/*
 * Loads a volume into one VTK image, derives the facts the views need from it, and writes it out
 * as slice pictures, VTI or MetaImage files. Both loading paths of the class, KeepImageCopy and
 * TakeDicomImage, store the new image first, then call UpdateInfo and last ComputeWindowLevel,
 * which depends on the scalar range and value counts that UpdateInfo settles. The image's own
 * direction stays the identity for drawing, while PatientAxes carries the real one to the exports.
 * Slice pictures read the voxels through typed pointers into ImageData, so these must be refreshed
 * whenever the image changes. The free functions below the class read raw files, rescale, write
 * and rotate images without touching its state.
 */
#include "fvkVolumeData.h"

#include "ReplacingFiles.h"
#include "Fle_Strings.h"
#include "FolderFiles.h"
#include "ImageFileReading.h"
#include "ScalarRangeCache.h"
#include "VolumeFileChecks.h"
#include "fvkDicomHelperClient.h"
#include "fvkProgressSink.h"
#include "fvkProgressWatch.h"

#include <vtkDataArray.h>
#include <vtkImageAccumulate.h>
#include <vtkImageData.h>
#include <vtkImageReader2.h>
#include <vtkImageReslice.h>
#include <vtkImageShiftScale.h>
#include <vtkMatrix3x3.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkXMLImageDataWriter.h>

#include <itkMetaImageIO.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>


#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>

namespace TVX {

namespace {

// Drops its reference at the end of the scope, so early returns and exceptions release the VTK
// object too.
template <class T>
using Owned = vtkSmartPointer<T>;

// A label that is not in the table leaves the type as it was: the caller passes the reader's
// present type as the fallback.
int vtk_type_of_raw(const std::string& type, int current) {
  static const std::map<std::string, int> types = {
      {"Unsigned 8bit", VTK_UNSIGNED_CHAR}, {"Signed 8bit", VTK_CHAR},   {"Unsigned 16bit", VTK_UNSIGNED_SHORT},
      {"Signed 16bit", VTK_SHORT},          {"Unsigned 32bit", VTK_UNSIGNED_INT},
      {"Signed 32bit", VTK_INT},            {"Float 32bit", VTK_FLOAT}};
  const auto found = types.find(type);
  return found == types.end() ? current : found->second;
}

// Row-major 3 x 3 matrix, also used by the writers when the caller passes no patient axes.
const double identity_axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Types without an ITK counterpart give UNKNOWNCOMPONENTTYPE, on which write_mhd stops before it
// opens any file.
itk::IOComponentEnum itk_component_of(int vtk_type) {
  switch (vtk_type) {
  case VTK_CHAR:
  case VTK_SIGNED_CHAR:
    return itk::IOComponentEnum::CHAR;
  case VTK_UNSIGNED_CHAR:
    return itk::IOComponentEnum::UCHAR;
  case VTK_SHORT:
    return itk::IOComponentEnum::SHORT;
  case VTK_UNSIGNED_SHORT:
    return itk::IOComponentEnum::USHORT;
  case VTK_INT:
    return itk::IOComponentEnum::INT;
  case VTK_UNSIGNED_INT:
    return itk::IOComponentEnum::UINT;
  case VTK_LONG:
  case VTK_LONG_LONG:
    return sizeof(long) == 8 ? itk::IOComponentEnum::LONG : itk::IOComponentEnum::LONGLONG;
  case VTK_UNSIGNED_LONG:
  case VTK_UNSIGNED_LONG_LONG:
    return sizeof(long) == 8 ? itk::IOComponentEnum::ULONG : itk::IOComponentEnum::ULONGLONG;
  case VTK_FLOAT:
    return itk::IOComponentEnum::FLOAT;
  case VTK_DOUBLE:
    return itk::IOComponentEnum::DOUBLE;
  default:
    return itk::IOComponentEnum::UNKNOWNCOMPONENTTYPE;
  }
}

// An image of one value v has no span to stretch: like the volume's
// information, it is taken as the range (v - 1, v), so it maps to 65535.
double stretch_minimum(const double range[2]) { return range[0] < range[1] ? range[0] : range[1] - 1; }

// Resize target keeping at least one pixel each way.
cv::Size at_least_one_pixel(double width, double height) {
  // Casting NaN or infinity to int is undefined, so those become 1. Finite values lose their
  // fraction: 99.9 gives 99, and 0.4 gives 0, which is raised to 1.
  const auto pixels = [](double v) { return std::isfinite(v) ? std::max(1, static_cast<int>(v)) : 1; };
  return cv::Size(pixels(width), pixels(height));
}

} // namespace

// Starts without an image. The raw reader is created here with one reference owned by this object,
// which the destructor gives back.
fvkVolumeData::fvkVolumeData(const std::string& name, const std::string& path)
    : ImageData(nullptr), RawReader(vtkImageReader2::New()), Name(name), Path(path) {
  ResetInfo();
}

// Delete gives up only this object's reference; an image that something else still references
// lives on.
fvkVolumeData::~fvkVolumeData() {
  if (ImageData)
    ImageData->Delete();
  if (RawReader)
    RawReader->Delete();
}

// Resets the derived facts only; ImageData and ValueCounts stay as they are. The typed voxel
// pointers are cleared because they point into an image they do not own, and the aspect ratios
// become 1, which means square pixels.
void fvkVolumeData::ResetInfo() {
  std::fill(std::begin(ScalarRange), std::end(ScalarRange), 0.0);
  std::fill(std::begin(Dimensions), std::end(Dimensions), 0);
  std::fill(std::begin(SliceIndex), std::end(SliceIndex), 0);
  std::fill(std::begin(Spacing), std::end(Spacing), 0.0);
  std::fill(std::begin(Origin), std::end(Origin), 0.0);
  std::copy(std::begin(identity_axes), std::end(identity_axes), PatientAxes);
  std::fill(std::begin(Bounds), std::end(Bounds), 0.0);
  std::fill(std::begin(Extent), std::end(Extent), 0);
  std::fill(std::begin(AspectRatio), std::end(AspectRatio), 1.0f);
  DefaultWindow = DefaultLevel = 0.0;
  ColorWindow = ColorLevel = 0.0;
  Units = ValueUnits();
  NumberOfVoxels = 0;
  ScalarType = 0;
  UnsignedCharData = nullptr;
  ShortData = nullptr;
  UnsignedShortData = nullptr;
}

// Expects the extension in lower case and without a dot. Any other extension returns false with
// empty Notes, while a failed read leaves its reason there. A read that fails before the copy
// starts keeps the previous image.
bool fvkVolumeData::ReadImageFile(const std::string& extension) {
  Notes.clear();
  if (extension != "vti" && extension != "mhd")
    return false;
  // The cheap checks here say the clearer message; the library reads in the
  // helper, where a file that crashes it or asks for all memory ends only that.
  std::string problem = image_file_problem(Path, extension);
  vtkSmartPointer<vtkImageData> image;
  if (problem.empty())
    image = read_image_file_through_helper(Path, extension, problem);
  try {
    if (image) {
      // Must come before the direction is copied, because KeepImageCopy sets PatientAxes back to
      // the identity. It throws bad_alloc when the copy got no voxels, which the catch below turns
      // into a note.
      KeepImageCopy(image, image->GetScalarType());
      // The file's direction is kept for the exports only: the views draw
      // the voxel axes as they are.
      std::copy_n(image->GetDirectionMatrix()->GetData(), 9, PatientAxes);
      ImageData->SetDirectionMatrix(identity_axes);
    }
  } catch (const std::exception& error) {
    problem = std::string("the volume does not fit in memory (") + error.what() + ")";
    image = nullptr;
  }
  // The image pointer doubles as the success flag: it is null when the helper gave nothing and
  // when the catch cleared it.
  if (image)
    return true;
  std::cerr << "Cannot read " << Path << ": " << problem << ".\n";
  Notes.push_back(problem);
  return false;
}

// Replaces ImageData with a private copy, stretched to unsigned short when the type is short,
// float or double. Other types are copied as they are. The caller keeps its own reference to the
// image it passed.
void fvkVolumeData::KeepImageCopy(vtkImageData* image, int scalar_type) {
  double range[2];
  image->GetScalarRange(range);
  // A null result is not an error here: it means that the original values are kept, and Units
  // below are chosen to match.
  vtkImageData* rescaled = rescale_to_unsigned_short(image, range, scalar_type);
  if (ImageData)
    ImageData->Delete();
  ImageData = vtkImageData::New();
  // A deep copy, so the voxels do not depend on the caller's image or on the filter's output,
  // which is released next.
  ImageData->DeepCopy(rescaled ? rescaled : image);
  if (rescaled)
    rescaled->Delete();
  // VTK reports a failed allocation only on the console and leaves the copy
  // without its voxels: the caller refuses the volume.
  vtkDataArray* copied = ImageData->GetPointData()->GetScalars();
  if (!copied || copied->GetNumberOfTuples() != image->GetNumberOfPoints()) {
    ImageData->Delete();
    // Cleared before the throw, so that neither the destructor nor a later load deletes the same
    // image twice.
    ImageData = nullptr;
    throw std::bad_alloc();
  }
  // Built from the same range that the rescale used, so stored values can be related to the
  // original ones.
  Units = rescaled ? units_of_rescale(range) : ValueUnits();
  std::copy(std::begin(identity_axes), std::end(identity_axes), PatientAxes);
  // Has to run before the window and level are computed: it sets ScalarRange and makes sure the
  // value counts belong to the new image.
  UpdateInfo();
  ComputeWindowLevel(1, DefaultWindow, DefaultLevel);
  ColorWindow = DefaultWindow;
  ColorLevel = DefaultLevel;
}

// Moves the loader's image into this volume. The old image is deleted only after the conversion
// has succeeded, so a failure returns false with the previous volume still in place; the loader's
// image is dropped either way.
bool fvkVolumeData::TakeDicomImage() {
  // Taken before the conversion, which leaves the ITK image empty.
  double axes[9];
  // Stored row by row, the same layout as PatientAxes and the identity matrix above.
  if (DicomLoader.Image)
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        axes[3 * row + column] = DicomLoader.Image->GetDirection()[row][column];
  vtkImageData* converted = convert_itk_to_vtk(DicomLoader.Image);
  DicomLoader.Image = nullptr;
  if (!converted)
    return false;
  if (ImageData)
    ImageData->Delete();
  ImageData = converted;
  std::copy(std::begin(axes), std::end(axes), PatientAxes);
  Units = ValueUnits::OfStretch(DicomLoader.OwnRange[0], DicomLoader.OwnRange[1]);
  // The helper counted the values as it wrote them: no pass over them here.
  ValueCounts = VoxelValueCounts(ImageData, std::move(DicomLoader.ValueCounts));
  // A moved-from container may hold anything, so it is emptied explicitly.
  DicomLoader.ValueCounts.clear();
  // The counts are already attached to the new image at this point; if they describe it,
  // UpdateInfo skips its own pass over the voxels.
  UpdateInfo();
  ComputeWindowLevel(1, DefaultWindow, DefaultLevel);
  ColorWindow = DefaultWindow;
  ColorLevel = DefaultLevel;
  return true;
}

// Recomputes every derived fact from ImageData and moves the three slices to the middle. Without
// an image it returns with the old values untouched; ResetInfo is what clears them.
void fvkVolumeData::UpdateInfo() {
  if (!ImageData)
    return;
  ImageData->GetDimensions(Dimensions);
  for (int axis = 0; axis < 3; ++axis)
    SliceIndex[axis] = Dimensions[axis] / 2;
  // Widened before multiplying: 2048 x 2048 x 1024 is 2^32 voxels, which no longer fits in an int.
  NumberOfVoxels = int64_t(Dimensions[0]) * Dimensions[1] * Dimensions[2];
  ImageData->GetSpacing(Spacing);
  ImageData->GetOrigin(Origin);
  ImageData->GetBounds(Bounds);
  ImageData->GetExtent(Extent);

  // Equal spacings are answered without dividing, so two zero spacings give 1 and not NaN.
  const auto ratio = [](double a, double b) { return a == b ? 1.0f : static_cast<float>(a / b); };
  // Indexed by the slice axis of GetSliceImage: the spacing across the picture divided by the
  // spacing down it, for the XY, YZ and XZ slices in turn.
  AspectRatio[0] = ratio(Spacing[0], Spacing[1]);
  AspectRatio[1] = ratio(Spacing[1], Spacing[2]);
  AspectRatio[2] = ratio(Spacing[0], Spacing[2]);

  // One pass over the voxels gives both the range and, later, the
  // histogram of the default window and level.
  if (!ValueCounts.Describes(ImageData))
    ValueCounts = VoxelValueCounts(ImageData);
  if (ValueCounts.Range(ScalarRange))
    remember_scalar_range(ImageData->GetPointData()->GetScalars(), ScalarRange);
  else
    ImageData->GetScalarRange(ScalarRange);
  if (ScalarRange[0] > ScalarRange[1])
    std::swap(ScalarRange[0], ScalarRange[1]);
  // A constant image would give a span of zero, by which FillSlice divides. A volume holding only
  // 7 gets the range (6, 7).
  if (ScalarRange[0] == ScalarRange[1])
    ScalarRange[0] = ScalarRange[1] - 1;

  ScalarType = ImageData->GetScalarType();
  // At most one of the three pointers is set again below. They are borrowed from ImageData and go
  // stale when its voxels are replaced. For any other voxel type all stay null and GetSliceImage
  // returns black pictures.
  UnsignedCharData = nullptr;
  ShortData = nullptr;
  UnsignedShortData = nullptr;
  void* first = ImageData->GetPointData()->GetScalars() ? ImageData->GetScalarPointer() : nullptr;
  if (ScalarType == VTK_UNSIGNED_CHAR)
    UnsignedCharData = static_cast<unsigned char*>(first);
  else if (ScalarType == VTK_SHORT)
    ShortData = static_cast<short*>(first);
  else if (ScalarType == VTK_UNSIGNED_SHORT)
    UnsignedShortData = static_cast<unsigned short*>(first);
}

// Moves the slices back to the middle without the range and count work of UpdateInfo.
void fvkVolumeData::CenterSlices() {
  if (!ImageData)
    return;
  ImageData->GetDimensions(Dimensions);
  for (int axis = 0; axis < 3; ++axis)
    SliceIndex[axis] = Dimensions[axis] / 2;
}

// Without an image the array is left unwritten, so the caller should fill it beforehand. The
// bounds run between voxel centres: 10 voxels spaced 2 apart measure 18, not 20.
void fvkVolumeData::GetBoundsSize(double size[3]) const {
  if (!ImageData)
    return;
  double bounds[6];
  ImageData->GetBounds(bounds);
  for (int axis = 0; axis < 3; ++axis)
    size[axis] = bounds[2 * axis + 1] - bounds[2 * axis];
}

// Finds a default window by cutting about p percent of the voxels from each end of a 1001-bin
// histogram over ScalarRange. The full range is set first and is what the early returns leave
// behind.
void fvkVolumeData::ComputeWindowLevel(double p, double& window, double& level) {
  const double minimum = ScalarRange[0], maximum = ScalarRange[1];
  window = maximum - minimum;
  level = (maximum + minimum) / 2.0;
  if (!ImageData)
    return;

  // A thousandth of the range, so the minimum falls in bin 0 and the maximum alone opens bin 1000.
  // For 0 to 65535 a bin is 65.535 wide.
  const double width = (maximum - minimum) / 1000.0;
  std::vector<int64_t> counts;
  int64_t voxels = 0;
  // Counts that belong to this image save a second pass over the voxels; the VTK histogram in the
  // other branch uses the same 1001 bins.
  if (ValueCounts.Describes(ImageData)) {
    counts = ValueCounts.Histogram(minimum, width, 1001, voxels);
  } else {
    auto histogram = Owned<vtkImageAccumulate>::New();
    histogram->SetInputData(ImageData);
    histogram->SetComponentExtent(0, 1000, 0, 0, 0, 0);
    histogram->SetComponentSpacing(width, 0, 0);
    histogram->SetComponentOrigin(minimum, 0, 0);
    histogram->Update();
    voxels = histogram->GetVoxelCount();
    // VTK 9 counts in a vtkIdTypeArray; any integer array is read the same way.
    vtkDataArray* bins = histogram->GetOutput()->GetPointData()->GetScalars();
    if (!bins || !(bins->IsA("vtkIntArray") || bins->IsA("vtkIdTypeArray"))) {
      std::cout << "Error: cannot cast point data to integers.\n";
      return;
    }
    for (vtkIdType bin = 0; bin < bins->GetNumberOfTuples(); ++bin)
      counts.push_back(static_cast<int64_t>(bins->GetComponent(bin, 0)));
  }
  // Voxels that make up one percent: 50,000 in a volume of 5 million. Dividing a bin by it gives
  // that bin's share in percent.
  const double per_percent = static_cast<double>(voxels) / 100.0;
  const auto count = [&](int bin) { return static_cast<double>(counts[static_cast<size_t>(bin)]); };

  // The search starts at bin 1, and the one from the top at 999, so values at the very ends of the
  // range, such as a uniform background, do not count towards p. The second loop condition keeps i
  // inside the histogram when the share is never reached.
  int i = 1;
  double lower = 0;
  while (p > lower && 1000 - p > i) {
    lower += count(i) / per_percent;
    ++i;
  }
  int n = 999;
  double upper = 0;
  while (p > upper && n > 0) {
    upper += count(n) / per_percent;
    --n;
  }
  // The bins count from the minimum in the image's own values, whatever
  // range its voxel type gives them. Without two distinct percentiles (a
  // constant volume, or all voxels in the outer bins) the window spans the
  // values present, centred on them: a constant volume shows mid grey.
  if (n > i) {
    // With i = 100, n = 600, a minimum of 0 and bins 65.535 wide, the window is 500 bins or
    // 32767.5, and the level is 350 bins or 22937.25.
    window = (n - i) * width;
    level = minimum + (n + i) / 2.0 * width;
  } else {
    // Reached when, for instance, all inner bins are empty: with p = 1, i runs up to 999 and n
    // down to 0. The window keeps the full range, so a volume holding only 7 gets window 1 and
    // level 7.
    double present[2];
    ImageData->GetScalarRange(present);
    level = (present[0] + present[1]) / 2.0;
  }
  std::cout << window << "\t" << level << "\n";
}

// Paints one slice in 8-bit grey. The voxel pointer must match ScalarType and hold one component
// per voxel, the index must lie inside the volume, and the picture must already have the size that
// GetSliceImage gives it.
template <class T>
void fvkVolumeData::FillSlice(const T* voxels, int axis, int index, cv::Mat& slice) const {
  const int64_t nx = Dimensions[0], ny = Dimensions[1], nz = Dimensions[2];
  const double minimum = ScalarRange[0], span = ScalarRange[1] - ScalarRange[0];
  // Voxels are stored with x running fastest, and the offset is computed in 64 bits so large
  // volumes do not overflow. The range is stretched to 0 to 255 and truncated: with a range of 0
  // to 65535, the value 32768 gives 127.5 and so 127.
  const auto grey = [&](int64_t x, int64_t y, int64_t z) {
    const double v = static_cast<double>(voxels[(z * ny + y) * nx + x]);
    return static_cast<unsigned char>(static_cast<int>((v - minimum) * 255.0 / span));
  };
  for (int row = 0; row < slice.rows; ++row) {
    unsigned char* pixels = slice.ptr<unsigned char>(row);
    for (int col = 0; col < slice.cols; ++col) {
      // Both picture directions run against the voxel axes. In an XY slice 512 voxels wide, column
      // 0 shows x = 511 and row 0 shows the highest y; in the other two, row 0 shows the highest
      // z.
      if (axis == 0)
        pixels[col] = grey(nx - 1 - col, ny - 1 - row, index);
      else if (axis == 1)
        pixels[col] = grey(index, ny - 1 - col, nz - 1 - row);
      else
        pixels[col] = grey(nx - 1 - col, index, nz - 1 - row);
    }
  }
}

// Axis 0 gives XY slices counted along z, axis 1 YZ slices along x, and axis 2 XZ slices along y.
// A missing image, a wrong axis or an index out of range gives an empty picture, which callers
// must test for.
cv::Mat fvkVolumeData::GetSliceImage(int axis, int index) const {
  if (!ImageData || axis < 0 || axis > 2)
    return {};
  const int nx = Dimensions[0], ny = Dimensions[1], nz = Dimensions[2];
  const int along[3] = {nz, nx, ny};
  const int widths[3] = {nx, ny, nx};
  const int heights[3] = {ny, nz, nz};
  if (index < 0 || index >= along[axis] || widths[axis] <= 0 || heights[axis] <= 0) {
    if (axis == 1)
      std::cout << "Unable to create YZ image.\n";
    if (axis == 2)
      std::cout << "Unable to create ZX image.\n";
    return {};
  }
  // Starts black and stays so if none of the typed pointers below fits.
  cv::Mat slice(heights[axis], widths[axis], CV_8UC1, cv::Scalar(0));
  if (ScalarType == VTK_UNSIGNED_CHAR && UnsignedCharData)
    FillSlice(UnsignedCharData, axis, index, slice);
  else if (ScalarType == VTK_SHORT && ShortData)
    FillSlice(ShortData, axis, index, slice);
  else if (ScalarType == VTK_UNSIGNED_SHORT && UnsignedShortData)
    FillSlice(UnsignedShortData, axis, index, slice);

  // Square pixels; a one-slice volume or a zero spacing must not shrink the
  // image to nothing.
  const double ratio = AspectRatio[axis];
  // Only the height is corrected, the width stays one pixel per voxel. With x spacing 0.5 and z
  // spacing 2 the ratio is 0.25, so 100 rows become 400. The cap on the height keeps an extreme
  // ratio from asking for a huge picture.
  const double height = (std::isfinite(ratio) && ratio > 0) ? slice.rows / ratio : slice.rows;
  cv::Mat square;
  cv::resize(slice, square, at_least_one_pixel(slice.cols, std::min<double>(height, MaxSliceImageSide)), 0, 0,
             cv::INTER_LINEAR);
  return square;
}

namespace {

// Returns false in every case, so a writer can report and fail in a single return statement.
bool said_not_written(const std::string& path, const ReplacingFiles& files) {
  std::cerr << "Cannot write " << path;
  if (!files.problem().empty())
    std::cerr << ": " << files.problem();
  std::cerr << "\n";
  return false;
}

} // namespace

// Writes every slice along all three axes. The path supplies the place and the picture format,
// with .jpg as the default; the files are named after the volume, such as head_s12.png for a
// volume called head. A width and height of 0 keep each slice's own size.
bool fvkVolumeData::ExportSliceImages(const std::string& path, int width, int height) {
  if (path.empty() || !ImageData)
    return false;
  const std::string found = file_extension(path);
  const std::string extension = found.empty() ? ".jpg" : "." + found;
  const bool fit = !(width == 0 && height == 0);

  struct Slice {
    int axis;
    const char* tag;
    int index;
  };
  // The axis numbers are those of GetSliceImage, not of x, y and z: slices counted along x are its
  // axis 1, along y its axis 2 and along z its axis 0.
  std::vector<Slice> slices;
  for (int i = 0; i < Dimensions[0]; ++i)
    slices.push_back({1, "_s", i});
  for (int i = 0; i < Dimensions[1]; ++i)
    slices.push_back({2, "_c", i});
  for (int i = 0; i < Dimensions[2]; ++i)
    slices.push_back({0, "_a", i});
  // Runs parallel to the slice list, so that the same index names a slice and its file.
  std::vector<std::string> targets;
  for (const Slice& slice : slices)
    targets.push_back(replace_file_name(path, Name + slice.tag + std::to_string(slice.index) + extension));
  // All slices replace the old files together, or none does.
  ReplacingFiles files(targets);
  if (!files.ok())
    return said_not_written(path, files);

  const auto save = [&](const Slice& slice, const std::string& file) {
    cv::Mat image = GetSliceImage(slice.axis, slice.index);
    if (image.empty())
      return false;
    // Stretches each slice to its own full contrast, so the same grey in two exported slices need
    // not mean the same value.
    cv::normalize(image, image, 0, 255, cv::NORM_MINMAX);
    if (fit) {
      // Fits the slice inside the box and keeps its proportions. A picture of 512 x 256 becomes
      // 400 x 200 in a box of 400 x 400, where the width limits it, and 200 x 100 in a box of 400
      // x 100, where the height does.
      const double rows = image.rows, cols = image.cols;
      const cv::Size size = height >= rows / cols * width ? at_least_one_pixel(width, rows / cols * width)
                                                          : at_least_one_pixel(cols / rows * height, height);
      cv::resize(image, image, size, 0, 0, cv::INTER_LINEAR);
    }
    // OpenCV throws, for example, when it has no encoder for the extension; this becomes an
    // ordinary failure of the export.
    try {
      return cv::imwrite(file, image);
    } catch (const cv::Exception& error) {
      std::cerr << error.what() << "\n";
      return false;
    }
  };
  // The slices done tell how far the export is, in whole percents.
  fvkProgressSink* const progress = fvkProgressSink::Current();
  // No real percentage, so that the first slice is reported even at 0.
  int percent_told = -1;
  for (std::size_t i = 0; i < slices.size(); ++i) {
    if (!save(slices[i], files.path(targets[i])))
      return said_not_written(targets[i], files);
    // Counts the slice just saved, so the last one gives exactly 100. With 1000 slices there are
    // 101 reports, 0 to 100, instead of 1000.
    const int percent = static_cast<int>(100 * (i + 1) / slices.size());
    if (progress && percent != percent_told) {
      percent_told = percent;
      progress->Report(percent / 100.0);
    }
  }
  // Reached only when every slice was saved; the early return above leaves the set uncommitted.
  return files.commit() || said_not_written(path, files);
}

namespace {

// Returns an empty string when the file fits exactly. The product is taken in 64 bits: 512 x 512 x
// 100 voxels of 16 bits need 52,428,800 bytes, and one byte more or less is refused.
std::string raw_size_problem(const std::string& path, const std::string& type, const int dimensions[3],
                             int scalar_type) {
  const int64_t needed = int64_t(dimensions[0]) * dimensions[1] * dimensions[2] *
                         vtkDataArray::GetDataTypeSize(scalar_type);
  const int64_t available = regular_file_size(path);
  if (available < 0)
    return "the file is missing or not a plain file";
  if (available == needed)
    return {};
  // Read as zeros past a short file's end, or cut from a longer one: either
  // way the voxels would not be the file's.
  return "the file holds " + std::to_string(available) + " bytes, but " + std::to_string(dimensions[0]) + " x " +
         std::to_string(dimensions[1]) + " x " + std::to_string(dimensions[2]) + " voxels of " + type + " take " +
         std::to_string(needed);
}

// Returns the first problem found, or an empty string. The minimum of 2 voxels agrees with the
// check that read_raw_volume makes on the reader's output.
std::string raw_parameters_problem(const std::string& path, const double size[3], const double spacing[3],
                                   const double origin[3]) {
  if (path.empty())
    return "no file was named";
  for (int axis = 0; axis < 3; ++axis)
    if (size[axis] < 2)
      return "a volume needs at least 2 voxels along each axis";
  std::string problem = spacing_problem(spacing);
  return problem.empty() ? origin_problem(origin) : problem;
}

// Logs the reason, hands it to the caller if a string was given, and returns false so that it can
// end the caller directly.
bool refuse_raw(const std::string& path, const std::string& said, std::string* problem) {
  std::cerr << "Raw volume " << path << ": " << said << ".\n";
  if (problem)
    *problem = said;
  return false;
}

} // namespace

// Checks the parameters and the file size before it changes the reader, so those refusals leave
// the reader's settings as they were. On success the voxels stay in the reader's output, and no
// image is handed over here.
bool read_raw_volume(vtkImageReader2* reader, const std::string& path, const std::string& type,
                     const double size[3], const double spacing[3], const double origin[3], std::string* problem) {
  if (!reader)
    return false;
  std::string said = raw_parameters_problem(path, size, spacing, origin);
  if (!said.empty())
    return refuse_raw(path, said, problem);

  // The sizes arrive as doubles and lose any fraction here, so the size check and the reader work
  // with the same whole numbers.
  const int dimensions[3] = {static_cast<int>(size[0]), static_cast<int>(size[1]), static_cast<int>(size[2])};
  const int scalar_type = vtk_type_of_raw(type, reader->GetDataScalarType());
  // VTK reads a missing or short file as zeros without an error.
  said = raw_size_problem(path, type, dimensions, scalar_type);
  if (!said.empty())
    return refuse_raw(path, said, problem);

  reader->SetFileName(path.c_str());
  reader->SetNumberOfScalarComponents(1);
  reader->SetFileDimensionality(3);
  // The extent includes both ends: 512 voxels are numbered 0 to 511.
  reader->SetDataExtent(0, dimensions[0] - 1, 0, dimensions[1] - 1, 0, dimensions[2] - 1);
  reader->SetDataSpacing(spacing[0], spacing[1], spacing[2]);
  reader->SetDataOrigin(origin[0], origin[1], origin[2]);
  // The bytes are taken as little-endian whatever machine this runs on, and the first row in the
  // file becomes the lowest y.
  reader->SetDataByteOrderToLittleEndian();
  reader->FileLowerLeftOn();
  reader->SetDataScalarType(scalar_type);

  try {
    fvkProgressWatch watch(reader);
    reader->Update();
  } catch (const std::exception& error) {
    return refuse_raw(path, std::string("its voxels do not fit in memory (") + error.what() + ")", problem);
  }
  vtkImageData* output = reader->GetOutput();
  int dims[3] = {0, 0, 0};
  if (output)
    output->GetDimensions(dims);
  // The dimensions were preset to 0, so a missing output is refused just like an empty one.
  if (dims[0] > 1 && dims[1] > 1 && dims[2] > 1)
    return true;
  return refuse_raw(path, "the reader gave no voxels", problem);
}

// Shares stretch_minimum with rescale_to_unsigned_short, so that the units match the stretch even
// for a constant image.
ValueUnits units_of_rescale(const double range[2]) {
  return ValueUnits::OfStretch(stretch_minimum(range), range[1]);
}

// Returns an image that the caller must Delete, or null when the type is not one of the three or
// the filter threw. The range must cover all values of the image, and the type is expected to be
// the image's own.
vtkImageData* rescale_to_unsigned_short(vtkImageData* image, const double range[2], int type) {
  if (!image)
    return nullptr;
  if (type == VTK_SHORT)
    std::cout << "Data type conversion: VTK_SHORT --> unsigned short\n";
  else if (type == VTK_FLOAT)
    std::cout << "Data type conversion: VTK_FLOAT --> unsigned short\n";
  else if (type == VTK_DOUBLE)
    std::cout << "Data type conversion: VTK_DOUBLE --> unsigned short\n";
  else {
    std::cout << "Could not rescale the data because data type must be one of these types: VTK_SHORT, "
                 "VTK_FLOAT, VTK_DOUBLE.\n";
    return nullptr;
  }
  const double maximum = range[1];
  const double minimum = stretch_minimum(range);
  // A range of -1024 to 3071 gives a scale of 65535 / 4095, about 16.004, so -1024 maps to 0 and
  // 3071 to 65535. The span is never zero for a constant image, as stretch_minimum lowers its
  // minimum by 1.
  const double scale = 65535.0 / (maximum - minimum);
  try {
    auto filter = Owned<vtkImageShiftScale>::New();
    filter->SetOutputScalarTypeToUnsignedShort();
    filter->ReleaseDataFlagOn();
    // Clamping is not needed as long as the range covers the values, since the stretch then ends
    // within 0 to 65535.
    filter->ClampOverflowOff();
    // The filter adds the shift before it multiplies by the scale, hence the minus sign and the
    // unscaled minimum.
    filter->SetShift(-minimum);
    filter->SetScale(scale);
    filter->SetInputData(image);
    filter->Update();
    vtkImageData* output = filter->GetOutput();
    // Takes a reference for the caller; without it the output would die with the filter at the end
    // of this block.
    output->Register(nullptr);
    return output;
  } catch (const std::exception& error) {
    std::cerr << "Exception in rescaling volume data.\n" << error.what() << "\n";
    return nullptr;
  }
}

// Writes through a replacement file that takes the target's place only on commit. Null patient
// axes mean the identity.
bool write_vti(const std::string& path, vtkImageData* image, const double patient_axes[9]) {
  if (path.empty() || !image)
    return false;
  ReplacingFiles files({path});
  if (!files.ok())
    return said_not_written(path, files);
  // A shallow copy carries the direction, so that the views' image keeps
  // drawing its voxel axes as they are.
  auto placed = Owned<vtkImageData>::New();
  // Shares the voxels instead of duplicating them, while the direction set next belongs to the
  // copy alone.
  placed->ShallowCopy(image);
  placed->SetDirectionMatrix(patient_axes ? patient_axes : identity_axes);
  // VTK's writer answers 1 on an unwritable path: its error code and the
  // file itself tell the truth. It goes before the file is checked.
  const bool written = [&] {
    auto writer = Owned<vtkXMLImageDataWriter>::New();
    writer->SetFileName(files.path(path).c_str());
    writer->SetInputData(placed);
    fvkProgressWatch watch(writer);
    return writer->Write() == 1 && writer->GetErrorCode() == 0;
  }();
  // The order matters: after a failed write the commit is not attempted.
  if (!written || !files.commit())
    return said_not_written(path, files);
  return true;
}

// Writes a MetaImage header and, when a raw name is given, its data file, both replaced in one
// commit. An image without voxels or with a type ITK does not know is refused before any file is
// prepared.
bool write_mhd(const std::string& header, const std::string& raw, vtkImageData* image, const double patient_axes[9]) {
  if (header.empty() || !image || !image->GetPointData()->GetScalars())
    return false;
  const itk::IOComponentEnum component = itk_component_of(image->GetScalarType());
  if (component == itk::IOComponentEnum::UNKNOWNCOMPONENTTYPE)
    return false;
  const double* axes = patient_axes ? patient_axes : identity_axes;
  ReplacingFiles files(raw.empty() ? std::vector<std::string>{header} : std::vector<std::string>{header, raw});
  if (!files.ok())
    return said_not_written(header, files);

  // VTK's MetaImage writer has no direction to write: ITK's writes the
  // patient frame as plain ITK reads it.
  auto io = itk::MetaImageIO::New();
  io->SetNumberOfDimensions(3);
  itk::ImageIORegion region(3);
  int dimensions[3];
  image->GetDimensions(dimensions);
  for (unsigned axis = 0; axis < 3; ++axis) {
    io->SetDimensions(axis, static_cast<unsigned>(dimensions[axis]));
    io->SetSpacing(axis, image->GetSpacing()[axis]);
    io->SetOrigin(axis, image->GetOrigin()[axis]);
    // ITK wants the direction of one axis, which is a column of the row-major matrix: for axis 1
    // these are the elements 1, 4 and 7.
    io->SetDirection(axis, std::vector<double>{axes[axis], axes[3 + axis], axes[6 + axis]});
    region.SetIndex(axis, 0);
    region.SetSize(axis, static_cast<itk::SizeValueType>(dimensions[axis]));
  }
  const int components = image->GetNumberOfScalarComponents();
  io->SetNumberOfComponents(static_cast<unsigned>(components));
  io->SetPixelType(components == 1 ? itk::IOPixelEnum::SCALAR : itk::IOPixelEnum::VECTOR);
  io->SetComponentType(component);
  io->SetIORegion(region);
  // Without compression the data file's size is known in advance, which the size expected below
  // relies on.
  io->SetUseCompression(false);
  io->SetFileName(files.path(header));
  // The data file is named by the caller, beside the header: MetaIO would
  // otherwise derive it from a header name that may hold a '%', which it
  // reads as a pattern of numbered slice files.
  if (!raw.empty()) {
    io->SetDataFileName(std::filesystem::path(raw).filename().c_str());
    // Number of values times bytes per value; the number already includes all components of each
    // voxel.
    files.expect_size(raw, static_cast<uint64_t>(image->GetPointData()->GetScalars()->GetDataSize()) *
                               static_cast<uint64_t>(image->GetPointData()->GetScalars()->GetDataTypeSize()));
  }
  try {
    io->WriteImageInformation();
    io->Write(image->GetScalarPointer());
  } catch (const itk::ExceptionObject& error) {
    std::cerr << "Cannot write " << header << ": " << error.GetDescription() << "\n";
    return false;
  }
  io = nullptr; // closes whatever it still holds open before the files are checked
  return files.commit() || said_not_written(header, files);
}

// Fills a row-major 4 x 4 matrix that takes a point as the views place it to its place in the
// patient frame. The origin itself stays where it is.
void patient_matrix(const double origin[3], const double patient_axes[9], double matrix[16]) {
  // p = origin + axes * (w - origin): the views lay the voxel axes out from
  // the origin as if they were x, y and z.
  for (int row = 0; row < 3; ++row) {
    // Builds origin - axes * origin for this row. With origin (10, 0, 0) and a quarter turn whose
    // rows are (0, -1, 0), (1, 0, 0) and (0, 0, 1), the shift is (10, -10, 0), so (10, 0, 0) maps
    // to itself and (11, 0, 0) to (10, 1, 0).
    double shift = origin[row];
    for (int column = 0; column < 3; ++column) {
      matrix[4 * row + column] = patient_axes[3 * row + column];
      shift -= patient_axes[3 * row + column] * origin[column];
    }
    matrix[4 * row + 3] = shift;
  }
  const double last_row[4] = {0, 0, 0, 1};
  std::copy(last_row, last_row + 4, matrix + 12);
}

namespace {

// Resamples the source turned about its centre onto the source's own grid;
// the caller picks the part of the grid to compute by the output extent.
Owned<vtkImageReslice> reslice_about_center(vtkImageData* source, double angle, double x, double y, double z) {
  double bounds[6];
  source->GetBounds(bounds);
  const double center[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2};
  // VTK applies the call made last first: a point is moved so that the centre lies at zero, then
  // turned, then moved back.
  auto transform = Owned<vtkTransform>::New();
  transform->Translate(center);
  transform->RotateWXYZ(angle, x, y, z);
  transform->Translate(-center[0], -center[1], -center[2]);

  auto reslice = Owned<vtkImageReslice>::New();
  reslice->SetInputData(source);
  // This transform leads from an output point to the place in the source to sample, so the
  // picture's content turns the opposite way to the angle given.
  reslice->SetResliceTransform(transform);
  reslice->SetInterpolationModeToCubic();
  // Keeping the source's grid means the result has the same size and place; whatever turns out of
  // the grid is cut off.
  reslice->SetOutputSpacing(source->GetSpacing());
  reslice->SetOutputOrigin(source->GetOrigin());
  reslice->SetOutputExtent(source->GetExtent());
  return reslice;
}

} // namespace

// Computes the whole rotated volume before the target is touched. Null images make it do nothing.
void rotate_image_about_center(vtkImageData* source, vtkImageData* target, double angle, double x, double y,
                               double z) {
  if (!source || !target)
    return;
  auto reslice = reslice_about_center(source, angle, x, y, z);
  {
    fvkProgressWatch watch(reslice);
    reslice->Update();
  }
  // Frees the target's old voxels before the copy allocates new ones, so both are not held at
  // once.
  target->ReleaseData();
  target->DeepCopy(reslice->GetOutput());
}

// Recomputes only the listed planes of an existing target, on the same grid as the full rotation;
// all other voxels keep what they held. Returns false with the target unchanged if its type,
// components or extent differ from the source's, or if it has no voxels.
bool rotate_image_planes_about_center(vtkImageData* source, vtkImageData* target, double angle, double x,
                                      double y, double z, const std::vector<ImagePlane>& planes) {
  if (!source || !target || source->GetScalarType() != target->GetScalarType() ||
      source->GetNumberOfScalarComponents() != target->GetNumberOfScalarComponents())
    return false;
  int extent[6], target_extent[6];
  source->GetExtent(extent);
  target->GetExtent(target_extent);
  if (!std::equal(extent, extent + 6, target_extent) || !target->GetScalarPointer())
    return false;
  auto reslice = reslice_about_center(source, angle, x, y, z);
  for (const ImagePlane& plane : planes) {
    // Plane indices count in the image's extent, which need not start at 0. Planes outside it are
    // skipped and do not make the call fail.
    if (plane.Axis < 0 || plane.Axis > 2 || plane.Index < extent[2 * plane.Axis] ||
        plane.Index > extent[2 * plane.Axis + 1])
      continue;
    int plane_extent[6];
    std::copy(extent, extent + 6, plane_extent);
    // Narrows the output to one slice: axis 2 and index 40 turn 0..511, 0..511, 0..99 into 0..511,
    // 0..511, 40..40. It starts from the full extent each time, so no plane narrows the next.
    plane_extent[2 * plane.Axis] = plane_extent[2 * plane.Axis + 1] = plane.Index;
    reslice->SetOutputExtent(plane_extent);
    reslice->Update();
    target->CopyAndCastFrom(reslice->GetOutput(), plane_extent);
  }
  // The voxels were written in place, so the image must be marked as changed for VTK filters and
  // mappers to pick up the new planes.
  target->Modified();
  return true;
}

} // namespace TVX
