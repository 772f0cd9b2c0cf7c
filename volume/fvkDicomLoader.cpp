/*
 * Turns a folder of DICOM files into one 16-bit volume with its tags and notes, and rewrites a
 * series without the slices that share a whole-number position. LoadInProcess tries
 * fvkDicomSeriesVoxels first and falls back to ITK's series reader; either way FileNames and
 * FirstSliceHeader must be set before ReadTags runs, and only then are the voxels turned and
 * rescaled. The export goes through discovery, reading, removal, a second reading and writing, and
 * stops at the first step that fails.
 */
#include "fvkDicomLoader.h"

#include "DicomSeriesGeometry.h"
#include "DicomSeriesSets.h"
#include "FolderFiles.h"
#include "fvkDicomSeriesVoxels.h"
#include "fvkSharedVoxelContainer.h"
#include "VoxelReorientation.h"

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImageSeriesWriter.h>
#include <itkMetaDataObject.h>
#include <itkNumericSeriesFileNames.h>
#include <itkOrientImageFilter.h>
#include <itkRescaleIntensityImageFilter.h>

#include <gdcmReader.h>
#include <gdcmTrace.h>

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>

namespace TVX {

namespace {

using namespace itk::SpatialOrientation;

// A missing key leaves the text empty, so callers cannot tell it from an empty element.
std::string header_text(const itk::MetaDataDictionary& header, const std::string& key) {
  std::string value;
  itk::ExposeMetaData<std::string>(header, key, value);
  return value;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool contains_any(const std::string& text, std::initializer_list<const char*> parts) {
  for (const char* part : parts)
    if (contains(text, part))
      return true;
  return false;
}

// The canonical name of a manufacturer text; the first name found decides.
std::string canonical_vendor(const std::string& vendor) {
  // GE is matched in capitals only, while the names below are each listed in more than one
  // spelling.
  if (contains(vendor, "GE"))
    return "GE";
  if (contains_any(vendor, {"SIEMENS", "siemens", "Siemens"}))
    return "SIEMENS";
  if (contains_any(vendor, {"PHILIPS", "philips", "Philips"}))
    return "PHILIPS";
  if (contains_any(vendor, {"TOSHIBA", "toshiba", "Toshiba"}))
    return "TOSHIBA";
  if (contains_any(vendor, {"XORAN", "Xoran"}))
    return "XORAN";
  if (contains_any(vendor, {"CPS", "cps"}))
    return "CPS";
  if (contains_any(vendor, {"ESAOTE", "esaote"}))
    return "ESAOTE";
  return "UNKNOWN";
}

// Gives the vendor its canonical name and prints the maker's note.
void name_vendor(std::string& vendor, const std::string& image_type) {
  // Overwrites the caller's text. LoadInProcess passes a copy, so Tags keeps the vendor as the
  // header gives it.
  vendor = canonical_vendor(vendor);
  if (vendor == "SIEMENS")
    std::cout << (contains_any(image_type, {"MOSAIC", "mosaic"}) ? "Siemens MOSAIC" : "Siemens SPLIT") << "\n";
  else if (vendor == "UNKNOWN")
    std::cout << "SV_UNKNOWN_VENDOR\n";
}

void print_direction(const DicomImage::DirectionType& direction) {
  for (unsigned row = 0; row < 3; ++row)
    std::cout << direction[row][0] << " " << direction[row][1] << " " << direction[row][2] << "\n";
  std::cout << "\n";
}

// Image Orientation (Patient) as GDCM keeps it: text of six numbers.
void print_image_orientation(const std::string& text) {
  std::cout << "Image Orientation (Patient):\n";
  std::istringstream numbers(text);
  std::string number;
  const char* separator = "";
  // DICOM separates values with a backslash: 1\0\0\0\1\0 prints as 1 0 0 0 1 0. A part that is not
  // a number prints as 0.
  while (std::getline(numbers, number, '\\')) {
    std::cout << separator << std::strtod(number.c_str(), nullptr);
    separator = " ";
  }
  std::cout << "\n";
}

// The general path: ITK's series reader over the loader's files, with the
// first slice's header.
bool read_series_headers(fvkDicomLoader& loader) {
  loader.Reader = read_dicom_series(loader);
  // The emptiness check comes before front(), which needs at least one dictionary.
  if (!loader.Reader || !loader.Reader->GetOutput() || loader.Reader->GetMetaDataDictionaryArray()->empty())
    return false;
  // Copied, because the dictionaries belong to the reader and go away with it.
  loader.FirstSliceHeader = *loader.Reader->GetMetaDataDictionaryArray()->front();
  return true;
}

std::vector<SliceGeometry> series_geometry(const DicomSeriesReader& reader) {
  std::vector<SliceGeometry> slices;
  // One entry per slice in the reader's order, which lets LoadInProcess use geometry indexes on
  // FileNames.
  for (const itk::MetaDataDictionary* header : *reader.GetMetaDataDictionaryArray())
    slices.push_back(slice_geometry_of(*header));
  return slices;
}

// Copies the voxels into memory from allocate; the image keeps its geometry.
void move_into(DicomImage::Pointer& image, const fvkDicomLoader::VoxelAllocator& allocate) {
  const size_t count = image->GetLargestPossibleRegion().GetNumberOfPixels();
  unsigned short* target = allocate(count);
  // Without memory there is no image, which the caller reports as a failed load.
  if (!target) {
    image = nullptr;
    return;
  }
  // The copy must come first: setting the new pointer releases the memory the container managed.
  std::copy_n(image->GetBufferPointer(), count, target);
  // The false leaves ownership with whoever supplied the allocator; that memory must outlive the
  // image.
  image->GetPixelContainer()->SetImportPointer(target, count, false);
}

} // namespace

OrientationCodeMap make_orientation_code_map() {
// Text and constant come from the same token, RIP giving "RIP" and ITK_COORDINATE_ORIENTATION_RIP,
// so the two cannot drift apart. The 48 entries are the 6 axis orders times the 8 choices of side.
#define TVX_ORIENTATION(code) {#code, ITK_COORDINATE_ORIENTATION_##code}
  return {TVX_ORIENTATION(RIP), TVX_ORIENTATION(LIP), TVX_ORIENTATION(RSP), TVX_ORIENTATION(LSP),
          TVX_ORIENTATION(RIA), TVX_ORIENTATION(LIA), TVX_ORIENTATION(RSA), TVX_ORIENTATION(LSA),
          TVX_ORIENTATION(IRP), TVX_ORIENTATION(ILP), TVX_ORIENTATION(SRP), TVX_ORIENTATION(SLP),
          TVX_ORIENTATION(IRA), TVX_ORIENTATION(ILA), TVX_ORIENTATION(SRA), TVX_ORIENTATION(SLA),
          TVX_ORIENTATION(RPI), TVX_ORIENTATION(LPI), TVX_ORIENTATION(RAI), TVX_ORIENTATION(LAI),
          TVX_ORIENTATION(RPS), TVX_ORIENTATION(LPS), TVX_ORIENTATION(RAS), TVX_ORIENTATION(LAS),
          TVX_ORIENTATION(PRI), TVX_ORIENTATION(PLI), TVX_ORIENTATION(ARI), TVX_ORIENTATION(ALI),
          TVX_ORIENTATION(PRS), TVX_ORIENTATION(PLS), TVX_ORIENTATION(ARS), TVX_ORIENTATION(ALS),
          TVX_ORIENTATION(IPR), TVX_ORIENTATION(SPR), TVX_ORIENTATION(IAR), TVX_ORIENTATION(SAR),
          TVX_ORIENTATION(IPL), TVX_ORIENTATION(SPL), TVX_ORIENTATION(IAL), TVX_ORIENTATION(SAL),
          TVX_ORIENTATION(PIR), TVX_ORIENTATION(PSR), TVX_ORIENTATION(AIR), TVX_ORIENTATION(ASR),
          TVX_ORIENTATION(PIL), TVX_ORIENTATION(PSL), TVX_ORIENTATION(AIL), TVX_ORIENTATION(ASL)};
#undef TVX_ORIENTATION
}

fvkDicomLoader::~fvkDicomLoader() = default;

// Returns true only when Image is set. A failed load may already have replaced FileNames, Tags or
// Notes, so the return value decides whether they can be used.
bool fvkDicomLoader::LoadInProcess(const std::string& folder, const VoxelAllocator& allocate) {
  Notes.clear();
  if (folder.empty())
    return false;
  ValueCounts.clear();
  fvkDicomSeriesVoxels voxels;
  // The voxels are read from its links until the volume is whole.
  const FolderWithout readable(folder, LeftOut);
  // A false result with names filled in means the series was found but has to be read by ITK
  // instead.
  bool parallel = voxels.ReadFolder(readable.Path(), FileNames);
  // Done before the fallback below, which opens the files by these names.
  readable.RestorePaths(FileNames);
  if (FileNames.empty())
    return false;
  if (!parallel && !read_series_headers(*this))
    return false;

  // Several images at each position: the first volume, read again alone.
  const SeriesGeometry geometry = examine_series_geometry(parallel ? voxels.Geometry() : series_geometry(*Reader));
  // Kept holds indexes into FileNames, so the list must still be in the order the geometry was
  // taken from. If 20 of 40 files are kept, those 20 are read again; if all are kept, the first
  // reading stands.
  if (geometry.Kept.size() < FileNames.size()) {
    std::vector<std::string> kept;
    for (size_t index : geometry.Kept)
      kept.push_back(FileNames[index]);
    FileNames = kept;
    // The second reading may take the other path than the first, so the flag is set anew and the
    // code below follows the last reading.
    parallel = voxels.Read(FileNames);
    if (!parallel && !read_series_headers(*this))
      return false;
  }
  if (parallel) {
    // An ITK reader left from the first reading or an earlier load would hold another volume.
    Reader = nullptr;
    FirstSliceHeader = voxels.FirstSliceHeader;
  }
  if (!voxels.SplitNote.empty())
    Notes.push_back(voxels.SplitNote);
  Notes.insert(Notes.end(), geometry.Notes.begin(), geometry.Notes.end());
  for (const std::string& note : Notes)
    std::cout << folder << ": " << note << "\n";

  // Needs FirstSliceHeader, which both paths have filled by now.
  ReadTags();
  std::string vendor = Tags["Vendor"];
  const std::string image_type = Tags["ImageType"];
  std::cout << vendor << "\t" << image_type << "\n";

  // The previous volume is let go before memory for the new one is taken.
  Image = nullptr;
  unsigned short* target = nullptr;
  if (parallel) {
    // Each voxel is rescaled straight to its turned place in its final memory.
    const VoxelReorientation turn =
        plan_patient_orientation(voxels.Size, voxels.Spacing, voxels.Origin, voxels.Direction);
    // The headers read so far are freed: their pages go back to the system
    // before the voxels take theirs, so the two never count together.
    ::malloc_trim(0);
    // Without an allocator target stays null, and the voxels are not placed in memory of the
    // caller's.
    if (allocate)
      target = allocate(voxels.Size[0] * voxels.Size[1] * voxels.Size[2]);
    Image = voxels.RescaleToUnsignedShort(target, &turn);
    // ITK's path has no counts to give, so there ValueCounts stays empty as cleared above.
    ValueCounts = std::move(voxels.OutputCounts);
    std::copy(std::begin(voxels.OwnRange), std::end(voxels.OwnRange), OwnRange);
    name_vendor(vendor, image_type);
    if (Image)
      print_direction(Image->GetDirection());
  } else {
    // Both steps pass a null image on, so a failed turn ends as a null Image here.
    Image = rescale_dicom_intensity(orient_image_by_vendor(Reader->GetOutput(), vendor, image_type), OwnRange);
  }
  // When the voxels were rescaled straight into target the pointers match and nothing is copied.
  // ITK's path leaves target null, so its image is copied whenever there is an allocator.
  if (Image && allocate && Image->GetBufferPointer() != target)
    move_into(Image, allocate);
  return Image.IsNotNull();
}

void fvkDicomLoader::ReadTags() {
  struct TagLine {
    const char* key;
    const char* label;
    const char* stored_as;
  };
  // Keys are written the way ITK's dictionary spells them, group and element in hexadecimal. A
  // null stored_as means the value is printed but not kept.
  static const TagLine lines[] = {
      {"0008|0070", "Vendor: ", "Vendor"},
      {"0008|0008", "ImageType: ", "ImageType"},
      {"0008|0060", "Modality: ", "Modality"},
      {"0018|0050", "Slice Thickness: ", "SliceThickness"},
      {"0018|0088", "Spacing Between Slices: ", "Spacing"},
      {"0020|0013", "Image Number: ", "ImageNumber"},
      {"0020|0032", "Image Position (Patient): ", nullptr},
  };
  std::map<std::string, std::string> values;
  for (const TagLine& line : lines) {
    const std::string value = header_text(FirstSliceHeader, line.key);
    std::cout << line.label << value << "\n";
    if (line.stored_as)
      values[line.stored_as] = value;
  }
  print_image_orientation(header_text(FirstSliceHeader, "0020|0037"));
  // Replaced as a whole, so no tag of an earlier load remains; an element missing from the header
  // is stored as an empty text.
  Tags = values;
}

std::vector<std::string> get_dicom_series_file_names(const std::string& folder) {
  const FolderWithout plain_files(folder, {});
  std::vector<std::string> files = find_first_dicom_series(plain_files.Path()).Files;
  plain_files.RestorePaths(files);
  return files;
}

namespace {

// The header values by which series discovery splits a series, as text.
struct SeriesDetails {
  std::string uid, thickness, rows, columns;
};

SeriesDetails series_details(const std::string& file) {
  const gdcm::Tag uid(0x0020, 0x000e), thickness(0x0018, 0x0050), rows(0x0028, 0x0010), columns(0x0028, 0x0011);
  gdcm::Reader reader;
  reader.SetFileName(file.c_str());
  // Only these four elements are asked for. A file that cannot be read gives an empty uid, which
  // first_series_of takes as no match.
  if (!reader.ReadSelectedTags({uid, thickness, rows, columns}))
    return {};
  const gdcm::DataSet& header = reader.GetFile().GetDataSet();
  // Rows and columns are binary: compared as bytes.
  return {dicom_element_text(header, uid), dicom_element_text(header, thickness), dicom_element_text(header, rows),
          dicom_element_text(header, columns)};
}

// The first series of a discovery (ITK's or ours: the same two calls).
template <class Discovery>
FirstDicomSeries first_series_of(Discovery& names) {
  // An identifier here may stand for only part of a series, so several can share one series UID;
  // the UID is therefore read from the files again below.
  const std::vector<std::string> uids = names.GetSeriesUIDs();
  FirstDicomSeries found;
  if (uids.empty())
    return found;
  found.Files = names.GetFileNames(uids.front());
  found.SeriesFiles = found.Files.size();
  // With a single identifier nothing was split off: SeriesFiles equals the size of Files and
  // SplitReason stays empty.
  if (uids.size() < 2 || found.Files.empty())
    return found;
  // Parts of the same series the discovery split off by their details.
  const SeriesDetails first = series_details(found.Files.front());
  bool thickness_changes = false, size_changes = false;
  for (size_t i = 1; i < uids.size(); ++i) {
    const std::vector<std::string> part = names.GetFileNames(uids[i]);
    if (part.empty())
      continue;
    const SeriesDetails details = series_details(part.front());
    // Without the empty check, two unreadable files would count as the same series.
    if (first.uid.empty() || details.uid != first.uid)
      continue;
    // Only the count grows: 120 files in the first part and 30 in another give SeriesFiles 150,
    // while Files keeps its 120.
    found.SeriesFiles += part.size();
    thickness_changes = thickness_changes || details.thickness != first.thickness;
    size_changes = size_changes || details.rows != first.rows || details.columns != first.columns;
  }
  // A thickness change is named before a size change when both occur. The reason is filled in
  // whenever there are two or more identifiers, even of unrelated series, so SeriesFiles above the
  // size of Files is the sign of a real split.
  found.SplitReason = thickness_changes ? "the slice thickness changes"
                      : size_changes    ? "the image size changes"
                                        : "the series is split";
  return found;
}

} // namespace

FirstDicomSeries find_first_dicom_series(const std::string& folder) {
  // Both switches hold for the whole process and stay off after the return.
  gdcm::Trace::WarningOff();
  itk::Object::GlobalWarningDisplayOff();
  auto names = itk::GDCMSeriesFileNames::New();
  // Makes ITK add details such as slice thickness and image size to its identifiers, which is what
  // can split a series.
  names->SetUseSeriesDetails(true);
  names->SetDirectory(folder);
  return first_series_of(*names);
}

FirstDicomSeries find_first_dicom_series_by_headers(
    const std::string& folder,
    const std::function<void(const std::string& file, const gdcm::Reader& reader)>& visit) {
  gdcm::Trace::WarningOff();
  DicomSeriesSets sets(folder, visit);
  return first_series_of(sets);
}

DicomSeriesReader::Pointer read_dicom_series(const fvkDicomLoader& loader) {
  // Guards the front() below, which needs at least one name.
  if (loader.FileNames.empty())
    return nullptr;
  gdcm::Trace::WarningOff();
  auto io = itk::GDCMImageIO::New();
  io->SetGlobalWarningDisplay(false);
  // Private elements reach the slice headers this way; writable_headers takes them out again
  // before an export.
  io->LoadPrivateTagsOn();
  // Only the first file is probed. Trouble in a later one shows up as an exception from Update.
  if (!io->CanReadFile(loader.FileNames.front().c_str()))
    return nullptr;
  auto reader = DicomSeriesReader::New();
  reader->SetGlobalWarningDisplay(false);
  reader->SetImageIO(io);
  reader->SetFileNames(loader.FileNames);
  try {
    reader->Update();
  } catch (const itk::ExceptionObject& error) {
    std::cerr << "Exception is DICOM file reader\n"
              << error.GetDescription() << "\n"
              << error.GetLocation() << "\n";
    return nullptr;
  }
  return reader;
}

// Every maker's volume is turned the same way, toward the patient's Right,
// Anterior and Superior: the right-handed frame the views and their labels
// are drawn in. A rule per maker would leave some grids left-handed, and the
// patients in them mirrored.
DicomFloatImage::Pointer orient_image_by_vendor(DicomFloatImage::Pointer image, std::string& vendor,
                                                const std::string& image_type) {
  // Comes before the null check, so the vendor has its canonical name even when there is no image
  // to turn.
  name_vendor(vendor, image_type);
  if (!image)
    return image;
  auto filter = itk::OrientImageFilter<DicomFloatImage, DicomFloatImage>::New();
  // The starting orientation is taken from the image's own direction matrix.
  filter->UseImageDirectionOn();
  // ITK's code names the side each axis starts from: Left, Posterior, Inferior, hence running
  // toward Right, Anterior, Superior.
  filter->SetDesiredCoordinateOrientation(ITK_COORDINATE_ORIENTATION_LPI);
  filter->SetInput(image);
  try {
    filter->Update();
  } catch (const itk::ExceptionObject& error) {
    std::cerr << error << "\n";
    return nullptr;
  }
  image = filter->GetOutput();
  // Cuts the image loose from the filter, which ends with this function, so that later updates do
  // not reach back to it.
  image->DisconnectPipeline();
  print_direction(image->GetDirection());
  return image;
}

DicomImage::Pointer rescale_dicom_intensity(DicomFloatImage::Pointer image, double own_range[2]) {
  if (!image)
    return nullptr;
  using Filter = itk::RescaleIntensityImageFilter<DicomFloatImage, DicomImage>;
  auto filter = Filter::New();
  // The mapping is linear over the volume's own range: with values from -1000 to 3000, -1000
  // becomes 0, 3000 becomes 65535 and 1000 lands in the middle.
  filter->SetOutputMinimum(0);
  filter->SetOutputMaximum(65535);
  filter->SetInput(image);
  try {
    filter->Update();
  } catch (const itk::ExceptionObject& error) {
    std::cerr << error << "\n" << error.GetDescription() << "\n";
    return nullptr;
  }
  // The filter finds the input range during Update, so it can be read only now. The caller needs
  // it to get from 16-bit values back to the original ones; on failure own_range is left
  // untouched.
  own_range[0] = filter->GetInputMinimum();
  own_range[1] = filter->GetInputMaximum();
  DicomImage::Pointer output = filter->GetOutput();
  output->DisconnectPipeline();
  return output;
}

// Returns how many slices were left out: 120 files with 100 kept give 20. Zero stands both for a
// failure and for a series with nothing to remove.
int export_without_overlapped_slices_in_process(const std::string& folder, const std::string& name,
                                                const std::string& axis) {
  if (folder.empty() || name.empty() || axis.empty())
    return 0;
  fvkDicomLoader loader;
  loader.FileNames = get_dicom_series_file_names(folder);
  if (loader.FileNames.empty())
    return 0;
  // Counted now, because remove_overlapped_slices shortens this same list.
  const int count = static_cast<int>(loader.FileNames.size());

  DicomSeriesReader::Pointer all = read_dicom_series(loader);
  if (!all)
    return 0;
  all->ReleaseDataFlagOn();
  if (!remove_overlapped_slices(loader.FileNames, all, axis))
    return 0;
  // Frees the full series before the kept one is read, so both are not in memory together.
  all = nullptr;

  DicomSeriesReader::Pointer kept = read_dicom_series(loader);
  if (!kept)
    return 0;
  kept->ReleaseDataFlagOn();

  const std::string updated = folder + "/Updated/";
  // mkdir also fails when the folder exists, so an earlier export is left alone and the result is
  // 0.
  if (::mkdir(updated.c_str(), 0777) != 0)
    return 0;
  if (!write_dicom_series(folder + "/Updated", name, kept))
    return 0;
  return count - static_cast<int>(loader.FileNames.size());
}

namespace {

// Accepts a capital letter or a digit. Other text gives -1, with which remove_overlapped_slices
// places no slice and returns false.
int axis_of(const std::string& axis) {
  if (axis == "X" || axis == "0")
    return 0;
  if (axis == "Y" || axis == "1")
    return 1;
  if (axis == "Z" || axis == "2")
    return 2;
  return -1;
}

// printf formatting reads every '%' of the name: a literal one is doubled.
std::string escape_percent(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    // A name such as 50%dose becomes 50%%dose, which formatting turns back into 50%dose.
    escaped += c;
    if (c == '%')
      escaped += '%';
  }
  return escaped;
}

// The slice headers to write again, without private data elements: GDCM
// converts each back from ITK's text through its private dictionary and
// aborts the process on a type it does not know (real CT files carry them).
// Private creators stay, being plain text.
std::vector<itk::MetaDataDictionary> writable_headers(const DicomSeriesReader::DictionaryArrayType& headers) {
  std::vector<itk::MetaDataDictionary> writable;
  writable.reserve(headers.size());
  for (const itk::MetaDataDictionary* header : headers) {
    itk::MetaDataDictionary copy = *header;
    // The keys come from the original header while the copy is changed, so erasing does not
    // disturb the loop.
    for (const std::string& key : header->GetKeys()) {
      unsigned group = 0, element = 0;
      // Odd groups are private, and elements up to ff hold their creators: 0029|1010 is erased,
      // 0029|0010 stays. Keys that do not read as two hexadecimal numbers, such as ITK's own
      // entries, stay as well.
      if (std::sscanf(key.c_str(), "%4x|%4x", &group, &element) == 2 && (group % 2) == 1 && element > 0xff)
        copy.Erase(key);
    }
    writable.push_back(copy);
  }
  return writable;
}

} // namespace

// On true the list holds the kept files in rising position along the axis; on false it is
// unchanged, since it is cleared only after the last check.
bool remove_overlapped_slices(std::vector<std::string>& file_names, DicomSeriesReader* reader,
                              const std::string& axis) {
  if (file_names.empty() || !reader)
    return false;
  const auto& headers = *reader->GetMetaDataDictionaryArray();
  // Headers and names are paired by index below, so there must be one header per file.
  if (headers.size() != file_names.size())
    return false;

  const int selected = axis_of(axis);
  std::map<float, std::string> by_position;
  for (size_t i = 0; i < file_names.size() && selected >= 0; ++i) {
    float position[3];
    const std::string text = header_text(*headers[i], "0020|0032");
    // A position that is not three numbers cannot be placed: rather than
    // guess, the series is not rewritten.
    if (std::sscanf(text.c_str(), "%f\\%f\\%f", &position[0], &position[1], &position[2]) != 3)
      return false;
    // emplace keeps the first file met at a position; a later one at the same position is not
    // added.
    by_position.emplace(position[selected], file_names[i]);
  }
  // Positions are visited in rising order and the first of each whole number stays: 10.0, 10.5 and
  // 11.0 become 10 and 11, and the file at 10.5 is left out.
  std::map<int, std::string> by_whole_position;
  for (const auto& [position, file] : by_position)
    by_whole_position.emplace(static_cast<int>(position), file);

  // Equal sizes mean that no two distinct positions shared a whole number, or that the axis was
  // unknown and both maps are empty.
  if (by_position.size() == by_whole_position.size())
    return false;
  file_names.clear();
  for (const auto& entry : by_whole_position)
    file_names.push_back(entry.second);
  return true;
}

bool write_dicom_series(const std::string& folder, const std::string& name, DicomSeriesReader* reader) {
  if (!reader || !reader->GetOutput())
    return false;
  try {
    auto names = itk::NumericSeriesFileNames::New();
    // The only live format is %d, the slice number: the name scan gives 1_scan.dcm, 2_scan.dcm and
    // so on.
    names->SetSeriesFormat(escape_percent(folder) + "/" + "%d_" + escape_percent(name) + ".dcm");
    names->SetStartIndex(1);
    // The end index is included, so counting from 1 gives exactly one name per slice.
    names->SetEndIndex(reader->GetOutput()->GetLargestPossibleRegion().GetSize()[2]);

    using Writer = itk::ImageSeriesWriter<DicomFloatImage, itk::Image<float, 2>>;
    auto writer = Writer::New();
    writer->SetInput(reader->GetOutput());
    writer->SetImageIO(reader->GetImageIO());
    writer->SetFileNames(names->GetFileNames());
    // Must live until Update returns: the writer is given pointers into this vector, which is not
    // resized after they are taken.
    std::vector<itk::MetaDataDictionary> headers = writable_headers(*reader->GetMetaDataDictionaryArray());
    Writer::DictionaryArrayType header_array;
    for (auto& header : headers)
      header_array.push_back(&header);
    writer->SetMetaDataDictionaryArray(&header_array);
    writer->Update();
  } catch (const itk::ExceptionObject& error) {
    std::cerr << "Exception thrown while writing the DICOM series.\n"
              << error.GetDescription() << "\n"
              << error.GetLocation() << "\n";
    return false;
  }
  return true;
}

} // namespace TVX
