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
#include <set>
#include <sstream>

namespace TVX {

namespace {

using namespace itk::SpatialOrientation;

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
  if (!loader.Reader || !loader.Reader->GetOutput() || loader.Reader->GetMetaDataDictionaryArray()->empty())
    return false;
  loader.FirstSliceHeader = *loader.Reader->GetMetaDataDictionaryArray()->front();
  return true;
}

std::vector<SliceGeometry> series_geometry(const DicomSeriesReader& reader) {
  std::vector<SliceGeometry> slices;
  for (const itk::MetaDataDictionary* header : *reader.GetMetaDataDictionaryArray())
    slices.push_back(slice_geometry_of(*header));
  return slices;
}

// Outside text (a header value, a file name) fit for a message line: no
// control characters, not too long.
std::string printable(const std::string& text) {
  constexpr size_t Longest = 64;
  std::string shown;
  for (char c : text.substr(0, Longest))
    shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return shown;
}

// One note per file of the folder that is in no series, or whose pixel data
// is cut short; the files the library aborts on are named already (left_out).
std::vector<std::string> notes_on_files_left_out(const std::string& folder, const fvkDicomSeriesVoxels& voxels,
                                                 const std::vector<std::string>& left_out) {
  // Beyond these, a count: a folder of other files need not fill the message.
  constexpr size_t FilesNamed = 10;
  std::set<std::string> accounted(left_out.begin(), left_out.end());
  for (const std::string& file : voxels.AllSeriesFiles)
    accounted.insert(file_name_of(file));
  std::vector<std::string> notes;
  // A folder without any series holds no DICOM images: nothing is left out
  // of anything there.
  const bool series_found = !voxels.AllSeriesFiles.empty() || !voxels.CutShort.empty() || !voxels.Damaged.empty() ||
                            !voxels.ColourRescaled.empty();
  for (const std::string& file : voxels.CutShort)
    notes.push_back(printable(file_name_of(file)) + " left out: its pixel data is shorter than its header declares");
  for (const std::string& file : voxels.ColourRescaled)
    notes.push_back(printable(file_name_of(file)) +
                    " left out: its colour pixels have a rescale slope or intercept, which the DICOM library reads wrongly");
  for (const std::string& file : voxels.Damaged)
    notes.push_back(printable(file_name_of(file)) + " left out: the DICOM library cannot decode its pixel data");
  for (const std::string& file : series_found ? files_directly_in(folder) : std::vector<std::string>()) {
    const std::string name = file_name_of(file);
    if (!accounted.count(name))
      notes.push_back(printable(name) + (regular_file_size(file) == 0 ? " left out: it is empty"
                                                           : " left out: not a DICOM image the library can read"));
  }
  if (notes.size() > FilesNamed) {
    const size_t more = notes.size() - FilesNamed;
    notes.resize(FilesNamed);
    notes.push_back(std::to_string(more) + " more files left out");
  }
  return notes;
}

bool is_identity_order(const std::vector<size_t>& order, size_t count) {
  if (order.size() != count)
    return false;
  for (size_t i = 0; i < count; ++i)
    if (order[i] != i)
      return false;
  return true;
}

// Copies the voxels into memory from allocate; the image keeps its geometry.
void move_into(DicomImage::Pointer& image, const fvkDicomLoader::VoxelAllocator& allocate) {
  const size_t count = image->GetLargestPossibleRegion().GetNumberOfPixels();
  unsigned short* target = allocate(count);
  if (!target) {
    image = nullptr;
    return;
  }
  std::copy_n(image->GetBufferPointer(), count, target);
  image->GetPixelContainer()->SetImportPointer(target, count, false);
}

} // namespace

OrientationCodeMap make_orientation_code_map() {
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

bool fvkDicomLoader::LoadInProcess(const std::string& folder, const VoxelAllocator& allocate) {
  Notes.clear();
  if (folder.empty())
    return false;
  ValueCounts.clear();
  fvkDicomSeriesVoxels voxels;
  // The voxels are read from its links until the volume is whole.
  const FolderWithout readable(folder, LeftOut);
  bool parallel = voxels.ReadFolder(readable.Path(), FileNames);
  readable.RestorePaths(FileNames);
  Notes = voxels.SeriesNotes;
  for (const std::string& note : notes_on_files_left_out(folder, voxels, LeftOut))
    Notes.push_back(note);
  const auto print_notes = [&] {
    for (const std::string& note : Notes)
      std::cout << folder << ": " << note << "\n";
  };
  if (FileNames.empty() || (!parallel && !read_series_headers(*this))) {
    print_notes();
    return false;
  }

  // Several images at each position (the first volume is kept), or slices
  // not read in their order along the normal: read again as they stack.
  const SeriesGeometry geometry = examine_series_geometry(parallel ? voxels.Geometry() : series_geometry(*Reader));
  if (!is_identity_order(geometry.Kept, FileNames.size())) {
    std::vector<std::string> kept;
    for (size_t index : geometry.Kept)
      kept.push_back(FileNames[index]);
    FileNames = kept;
    parallel = voxels.Read(FileNames);
    if (!parallel && !read_series_headers(*this)) {
      print_notes();
      return false;
    }
  }
  if (parallel) {
    Reader = nullptr;
    FirstSliceHeader = voxels.FirstSliceHeader;
  }
  Notes.insert(Notes.end(), geometry.Notes.begin(), geometry.Notes.end());
  print_notes();

  ReadTags();
  std::string vendor = Tags["Vendor"];
  const std::string image_type = Tags["ImageType"];
  std::cout << vendor << "\t" << image_type << "\n";

  Image = nullptr;
  unsigned short* target = nullptr;
  if (parallel) {
    // Each voxel is rescaled straight to its turned place in its final memory.
    const VoxelReorientation turn =
        plan_patient_orientation(voxels.Size, voxels.Spacing, voxels.Origin, voxels.Direction);
    // The headers read so far are freed: their pages go back to the system
    // before the voxels take theirs, so the two never count together.
    ::malloc_trim(0);
    if (allocate)
      target = allocate(voxels.Size[0] * voxels.Size[1] * voxels.Size[2]);
    Image = voxels.RescaleToUnsignedShort(target, &turn);
    ValueCounts = std::move(voxels.OutputCounts);
    std::copy(std::begin(voxels.OwnRange), std::end(voxels.OwnRange), OwnRange);
    name_vendor(vendor, image_type);
    if (Image)
      print_direction(Image->GetDirection());
  } else {
    Image = rescale_dicom_intensity(orient_image_by_vendor(Reader->GetOutput(), vendor, image_type), OwnRange);
  }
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
  Tags = values;
}

std::vector<std::string> get_dicom_series_file_names(const std::string& folder) {
  const FolderWithout plain_files(folder, {});
  std::vector<std::string> files = find_first_dicom_series(plain_files.Path()).Files;
  plain_files.RestorePaths(files);
  return files;
}

namespace {

// The header values by which series discovery splits a series, as text,
// and those that name a series to the user.
struct SeriesDetails {
  std::string uid, thickness, rows, columns;
  std::string number, description;
};

SeriesDetails series_details(const std::string& file) {
  const gdcm::Tag uid(0x0020, 0x000e), thickness(0x0018, 0x0050), rows(0x0028, 0x0010), columns(0x0028, 0x0011),
      number(0x0020, 0x0011), description(0x0008, 0x103e);
  gdcm::Reader reader;
  reader.SetFileName(file.c_str());
  if (!reader.ReadSelectedTags({uid, thickness, rows, columns, number, description}))
    return {};
  const gdcm::DataSet& header = reader.GetFile().GetDataSet();
  // Rows and columns are binary: compared as bytes.
  return {dicom_element_text(header, uid),    dicom_element_text(header, thickness),
          dicom_element_text(header, rows),   dicom_element_text(header, columns),
          dicom_element_text(header, number), dicom_element_text(header, description)};
}

// One series instance as discovery found it: the parts it split it into,
// in discovery order.
struct SeriesParts {
  SeriesDetails details;
  std::vector<std::vector<std::string>> parts;
  size_t files = 0;
};

std::string series_name(const SeriesDetails& details) {
  std::string name = "series";
  if (!details.number.empty())
    name += " " + printable(details.number);
  if (!details.description.empty())
    name += " \"" + printable(details.description) + "\"";
  return name;
}

// The series a folder shows: of several, the one of the most images (the
// first of equals), so that a scout or a localiser beside the main series
// never takes its place; the others are named with why they are left out.
template <class Discovery>
FirstDicomSeries first_series_of(Discovery& names) {
  std::vector<SeriesParts> series;
  for (const std::string& uid : names.GetSeriesUIDs()) {
    std::vector<std::string> part = names.GetFileNames(uid);
    if (part.empty())
      continue;
    const SeriesDetails details = series_details(part.front());
    auto same = std::find_if(series.begin(), series.end(), [&](const SeriesParts& known) {
      return !details.uid.empty() && known.details.uid == details.uid;
    });
    if (same == series.end())
      same = series.insert(series.end(), SeriesParts{details, {}, 0});
    same->files += part.size();
    same->parts.push_back(std::move(part));
  }
  FirstDicomSeries found;
  if (series.empty())
    return found;
  const auto shown = std::max_element(series.begin(), series.end(), [](const SeriesParts& a, const SeriesParts& b) {
    return a.files < b.files;
  });
  // Files of no series (without its identifier: a damaged header, a file
  // that is no image) are named one by one by the caller, when left out.
  for (auto other = series.begin(); other != series.end(); ++other) {
    if (other->details.uid.empty() && other != shown)
      continue;
    for (const std::vector<std::string>& part : other->parts)
      found.AllSeriesFiles.insert(found.AllSeriesFiles.end(), part.begin(), part.end());
    if (other == shown)
      continue;
    const std::string count = other->files == 1 ? "1 image: " + printable(file_name_of(other->parts[0][0]))
                                                : std::to_string(other->files) + " images";
    found.OtherSeries.push_back(series_name(other->details) + " (" + count +
                                ") left out: the folder's largest series is shown");
  }
  found.Files = shown->parts.front();
  found.SeriesFiles = shown->files;
  if (shown->parts.size() < 2)
    return found;
  // Parts of the same series the discovery split off by their details.
  const SeriesDetails& first = shown->details;
  bool thickness_changes = false, size_changes = false;
  for (size_t i = 1; i < shown->parts.size(); ++i) {
    const SeriesDetails details = series_details(shown->parts[i].front());
    thickness_changes = thickness_changes || details.thickness != first.thickness;
    size_changes = size_changes || details.rows != first.rows || details.columns != first.columns;
  }
  found.SplitReason = thickness_changes ? "the slice thickness changes"
                      : size_changes    ? "the image size changes"
                                        : "the series is split";
  return found;
}

} // namespace

FirstDicomSeries find_first_dicom_series(const std::string& folder) {
  gdcm::Trace::WarningOff();
  itk::Object::GlobalWarningDisplayOff();
  auto names = itk::GDCMSeriesFileNames::New();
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
  if (loader.FileNames.empty())
    return nullptr;
  gdcm::Trace::WarningOff();
  auto io = itk::GDCMImageIO::New();
  io->SetGlobalWarningDisplay(false);
  io->LoadPrivateTagsOn();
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
  name_vendor(vendor, image_type);
  if (!image)
    return image;
  auto filter = itk::OrientImageFilter<DicomFloatImage, DicomFloatImage>::New();
  filter->UseImageDirectionOff();
  filter->SetGivenCoordinateOrientation(nearest_orientation_code(image->GetDirection()));
  filter->SetDesiredCoordinateOrientation(ITK_COORDINATE_ORIENTATION_LPI);
  filter->SetInput(image);
  try {
    filter->Update();
  } catch (const itk::ExceptionObject& error) {
    std::cerr << error << "\n";
    return nullptr;
  }
  image = filter->GetOutput();
  image->DisconnectPipeline();
  print_direction(image->GetDirection());
  return image;
}

DicomImage::Pointer rescale_dicom_intensity(DicomFloatImage::Pointer image, double own_range[2]) {
  if (!image)
    return nullptr;
  using Filter = itk::RescaleIntensityImageFilter<DicomFloatImage, DicomImage>;
  auto filter = Filter::New();
  filter->SetOutputMinimum(0);
  filter->SetOutputMaximum(65535);
  filter->SetInput(image);
  try {
    filter->Update();
  } catch (const itk::ExceptionObject& error) {
    std::cerr << error << "\n" << error.GetDescription() << "\n";
    return nullptr;
  }
  own_range[0] = filter->GetInputMinimum();
  own_range[1] = filter->GetInputMaximum();
  DicomImage::Pointer output = filter->GetOutput();
  output->DisconnectPipeline();
  return output;
}

int export_without_overlapped_slices_in_process(const std::string& folder, const std::string& name,
                                                const std::string& axis) {
  if (folder.empty() || name.empty() || axis.empty())
    return 0;
  fvkDicomLoader loader;
  loader.FileNames = get_dicom_series_file_names(folder);
  if (loader.FileNames.empty())
    return 0;
  const int count = static_cast<int>(loader.FileNames.size());

  DicomSeriesReader::Pointer all = read_dicom_series(loader);
  if (!all)
    return 0;
  all->ReleaseDataFlagOn();
  if (!remove_overlapped_slices(loader.FileNames, all, axis))
    return 0;
  all = nullptr;

  DicomSeriesReader::Pointer kept = read_dicom_series(loader);
  if (!kept)
    return 0;
  kept->ReleaseDataFlagOn();

  const std::string updated = folder + "/Updated/";
  if (::mkdir(updated.c_str(), 0777) != 0)
    return 0;
  if (!write_dicom_series(folder + "/Updated", name, kept))
    return 0;
  return count - static_cast<int>(loader.FileNames.size());
}

namespace {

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
    for (const std::string& key : header->GetKeys()) {
      unsigned group = 0, element = 0;
      if (std::sscanf(key.c_str(), "%4x|%4x", &group, &element) == 2 && (group % 2) == 1 && element > 0xff)
        copy.Erase(key);
    }
    writable.push_back(copy);
  }
  return writable;
}

} // namespace

bool remove_overlapped_slices(std::vector<std::string>& file_names, DicomSeriesReader* reader,
                              const std::string& axis) {
  if (file_names.empty() || !reader)
    return false;
  const auto& headers = *reader->GetMetaDataDictionaryArray();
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
    by_position.emplace(position[selected], file_names[i]);
  }
  std::map<int, std::string> by_whole_position;
  for (const auto& [position, file] : by_position)
    by_whole_position.emplace(static_cast<int>(position), file);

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
    names->SetSeriesFormat(escape_percent(folder) + "/" + "%d_" + escape_percent(name) + ".dcm");
    names->SetStartIndex(1);
    names->SetEndIndex(reader->GetOutput()->GetLargestPossibleRegion().GetSize()[2]);

    using Writer = itk::ImageSeriesWriter<DicomFloatImage, itk::Image<float, 2>>;
    auto writer = Writer::New();
    writer->SetInput(reader->GetOutput());
    writer->SetImageIO(reader->GetImageIO());
    writer->SetFileNames(names->GetFileNames());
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
