/*
 * Compares what the headers of MetaImage and VTK XML image files declare with the bytes on disk,
 * without decoding any voxels. Each check returns the first problem it finds as text, or an empty
 * string, and writes the declared byte count only on success. For a MetaImage, the header's keys
 * are collected first, then its data file entry is turned into a number of available bytes; for a
 * VTK image, the tags near the start of the file are searched. The spacing check stands apart and
 * looks only at three numbers.
 */
#include "VolumeFileChecks.h"

#include "FolderFiles.h"

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

namespace TVX {

namespace {

// zlib cannot expand data by more than about 1032 times.
constexpr double MostCompression = 1100;

// The header keys MetaIO keeps in buffers of 255 characters.
constexpr size_t LongestMetaImageKey = 255;

// For "/a.mhd" this gives an empty string, which still works because callers add the slash
// themselves; a bare name gives the current folder.
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Carriage returns are trimmed too, so headers with Windows line ends give the same keys and
// values.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// An empty problem means that reading got as far as the ElementDataFile key, so that key is then
// present in values.
struct MetaImageHeader {
  std::map<std::string, std::string> values;
  uint64_t end = 0; // the offset of the first byte after the header
  std::string problem;
};

MetaImageHeader read_metaimage_header(const std::string& path) {
  MetaImageHeader header;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    header.problem = "the file cannot be opened";
    return header;
  }
  std::string line;
  // The line limit ends the search in a file that is no header at all; lines without an equals
  // sign are skipped.
  for (int lines = 0; lines < 200 && std::getline(file, line); ++lines) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
      continue;
    const std::string key = trimmed(line.substr(0, equals));
    if (key.size() > LongestMetaImageKey) {
      header.problem = "a header key is longer than 255 characters";
      return header;
    }
    // When a key is repeated, its last value counts.
    header.values[key] = trimmed(line.substr(equals + 1));
    if (key == "ElementDataFile") {
      // ElementDataFile closes the header, so for data kept in the same file the voxels start at
      // the very next byte.
      header.end = static_cast<uint64_t>(file.tellg());
      return header;
    }
  }
  header.problem = "the header names no data file";
  return header;
}

int metaimage_type_size(const std::string& type) {
  static const std::map<std::string, int> sizes = {
      {"MET_CHAR", 1},  {"MET_UCHAR", 1}, {"MET_SHORT", 2}, {"MET_USHORT", 2},
      {"MET_INT", 4},   {"MET_UINT", 4},  {"MET_FLOAT", 4}, {"MET_DOUBLE", 8}};
  const auto found = sizes.find(type);
  return found == sizes.end() ? 0 : found->second;
}

// Succeeds only if the whole text was numbers: "512 512" reaches the end, while "512 mm" stops at
// the m and fails. Empty text fails as well.
bool read_numbers(const std::string& text, std::vector<long double>& numbers) {
  std::istringstream words(text);
  numbers.clear();
  for (long double number; words >> number;)
    numbers.push_back(number);
  return words.eof() && !numbers.empty();
}

// The data files the header names and their bytes together; a problem when
// one is missing or not a plain file (a FIFO would never end).
std::string metaimage_data_bytes(const std::string& path, const MetaImageHeader& header, uint64_t& bytes) {
  // The lookup throws if the key is absent, so call this only with a header that has no problem.
  const std::string& data = header.values.at("ElementDataFile");
  if (data == "LOCAL") {
    const int64_t size = regular_file_size(path);
    // A file that ends with its header gives 0 bytes, which the caller's comparison then refuses,
    // since at least one voxel is declared.
    bytes = size > 0 && uint64_t(size) > header.end ? uint64_t(size) - header.end : 0;
    return {};
  }
  if (data == "LIST")
    return "a list of data files is not read";
  std::vector<std::string> files;
  std::istringstream words(data);
  std::string pattern;
  long long first = 0, last = 0, step = 0;
  // Only a name followed by three whole numbers is a numbered series. Other entries are one file
  // and keep their whole text, so a name with blanks such as "my scan.raw" works.
  if (words >> pattern >> first >> last >> step) {
    // A positive step makes sure the loop ends, and the limit keeps a short header from asking for
    // millions of files.
    if (step <= 0 || last < first || (last - first) / step > 100000)
      return "the data file pattern does not count upwards";
    char name[4096];
    for (long long i = first; i <= last; i += step) {
      std::snprintf(name, sizeof(name), pattern.c_str(), static_cast<int>(i));
      files.push_back(folder_of(path) + "/" + name);
    }
  } else {
    files.push_back(data.front() == '/' ? data : folder_of(path) + "/" + data);
  }
  bytes = 0;
  for (const std::string& file : files) {
    const int64_t size = regular_file_size(file);
    if (size < 0)
      return "its data file " + file_name_of(file) + " is missing or not a plain file";
    bytes += uint64_t(size);
  }
  return {};
}

// Returns an empty string for a missing attribute as well as for an empty one. The name goes into
// the pattern as it is, so it must be a plain word; the word boundary keeps "type" from matching
// inside a longer word such as "datatype".
std::string attribute(const std::string& tag, const std::string& name) {
  const std::regex pattern("\\b" + name + "\\s*=\\s*\"([^\"]*)\"");
  std::smatch found;
  return std::regex_search(tag, found, pattern) ? found[1].str() : std::string();
}

int vti_type_size(const std::string& type) {
  static const std::map<std::string, int> sizes = {
      {"Int8", 1},  {"UInt8", 1},  {"Int16", 2},   {"UInt16", 2},  {"Int32", 4},
      {"UInt32", 4}, {"Int64", 8}, {"UInt64", 8}, {"Float32", 4}, {"Float64", 8}};
  const auto found = sizes.find(type);
  return found == sizes.end() ? 0 : found->second;
}

} // namespace

std::string metaimage_file_problem(const std::string& path, uint64_t* declared_bytes) {
  if (regular_file_size(path) < 0)
    return "the file is missing or not a plain file";
  const MetaImageHeader header = read_metaimage_header(path);
  if (!header.problem.empty())
    return header.problem;
  const auto value = [&](const char* key) {
    const auto found = header.values.find(key);
    return found == header.values.end() ? std::string() : found->second;
  };
  std::vector<long double> numbers;
  // Dimensions are read as a floating-point number, so a value like 2.5 has to be refused before
  // the cast below would cut it to 2.
  if (!read_numbers(value("NDims"), numbers) || numbers.size() != 1 || numbers[0] < 1 || numbers[0] > 4 ||
      numbers[0] != std::floor(numbers[0]))
    return "its number of dimensions is not 1 to 4";
  const size_t dimensions = static_cast<size_t>(numbers[0]);
  std::vector<long double> sizes;
  if (!read_numbers(value("DimSize"), sizes) || sizes.size() != dimensions)
    return "its size does not match its number of dimensions";
  long double voxels = 1;
  for (long double size : sizes) {
    // Four sizes at the limit multiply to 1e36, which a long double holds, while a 64-bit integer
    // would wrap around and could make a huge image look small.
    if (size < 1 || size != std::floor(size) || size > 1e9)
      return "its size is not a positive whole number";
    voxels *= size;
  }
  const int type_size = metaimage_type_size(value("ElementType"));
  if (type_size == 0)
    return "its element type " + value("ElementType") + " is not read";
  long double channels = 1;
  // Without this key the image has one channel.
  if (!value("ElementNumberOfChannels").empty() &&
      (!read_numbers(value("ElementNumberOfChannels"), numbers) || numbers.size() != 1 || numbers[0] < 1 ||
       numbers[0] > 64))
    return "its number of channels is not 1 to 64";
  else if (!value("ElementNumberOfChannels").empty())
    channels = numbers[0];
  // Any value is refused, even 0, because the byte count below assumes that the data follows
  // without a gap.
  if (!value("HeaderSize").empty())
    return "a header size before the data is not read";

  uint64_t available = 0;
  const std::string problem = metaimage_data_bytes(path, header, available);
  if (!problem.empty())
    return problem;
  // 512 x 512 x 100 voxels of MET_SHORT with one channel declare 52,428,800 bytes.
  const long double declared = voxels * channels * type_size;
  const bool compressed = value("CompressedData") == "True" || value("CompressedData") == "true";
  // Raw data needs a byte for each declared one, and surplus bytes are accepted. Compressed data
  // may declare up to 1100 times its size, so 1,000,000 bytes can stand for at most 1.1e9.
  if (compressed ? declared > available * MostCompression : declared > available)
    return "it declares more voxels than its data holds";
  if (declared_bytes)
    *declared_bytes = static_cast<uint64_t>(declared);
  return {};
}

std::string vti_file_problem(const std::string& path, uint64_t* declared_bytes) {
  const int64_t size = regular_file_size(path);
  if (size < 0)
    return "the file is missing or not a plain file";
  std::ifstream file(path, std::ios::binary);
  // At most the first 64 KiB are read; the buffer is then cut to what arrived, so a short file
  // leaves no padding to search.
  std::string head(65536, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(file.gcount()));
  // The header part only: appended raw data may follow.
  head = head.substr(0, head.find("<AppendedData"));

  const size_t image = head.find("<ImageData");
  if (image == std::string::npos)
    return "it holds no image data";
  // If the tag is never closed, substr takes the rest of the text.
  const std::string image_tag = head.substr(image, head.find('>', image) - image);
  std::vector<long double> extent;
  if (!read_numbers(attribute(image_tag, "WholeExtent"), extent) || extent.size() != 6)
    return "its extent is not six numbers";
  long double voxels = 1;
  for (int axis = 0; axis < 3; ++axis) {
    // Both ends of an extent are included: "0 511" is 512 voxels.
    const long double count = extent[2 * axis + 1] - extent[2 * axis] + 1;
    if (count < 1 || count > 1e9 || std::abs(extent[2 * axis]) > 1e9)
      return "its extent is reversed or out of range";
    voxels *= count;
  }

  // The compressor is named on the element that encloses the image, so only the text before the
  // image tag is searched.
  const bool compressed = !attribute(head.substr(0, image), "compressor").empty();
  long double declared = 0;
  const std::regex array_pattern("<DataArray[^>]*>");
  // The arrays share one file, so their sizes are added up before the comparison.
  for (auto it = std::sregex_iterator(head.begin(), head.end(), array_pattern); it != std::sregex_iterator(); ++it) {
    const std::string tag = it->str();
    const int type_size = vti_type_size(attribute(tag, "type"));
    if (type_size == 0)
      return "its data type " + attribute(tag, "type") + " is not read";
    // One component is the default; read_numbers replaces it when the attribute exists, and its
    // success guarantees a first element to test.
    std::vector<long double> components{1};
    if (!attribute(tag, "NumberOfComponents").empty() &&
        (!read_numbers(attribute(tag, "NumberOfComponents"), components) || components[0] < 1 ||
         components[0] > 64))
      return "its number of components is not 1 to 64";
    // Text takes at least two bytes a value; base64 four for every three.
    const std::string format = attribute(tag, "format");
    // For text the type size cancels out: a Float64 value counts as 8 x 2 / 8 = 2 bytes, a digit
    // and a separator. An Int16 in base64 counts as about 2.67 bytes, and in any other format as
    // its plain 2.
    const long double bytes_per_byte = format == "ascii" ? 2.0L / type_size : format == "binary" ? 4.0L / 3 : 1;
    declared += voxels * components[0] * type_size * bytes_per_byte;
  }
  if (compressed ? declared > size * MostCompression : declared > size)
    return "it declares more voxels than the file holds";
  if (declared_bytes)
    *declared_bytes = static_cast<uint64_t>(declared);
  return {};
}

// Accepts 0.0001 to 100000 on each axis, limits included, so zero, negative, infinite and NaN
// spacings are refused. The message shows all three values, whichever axis failed.
std::string spacing_problem(const double spacing[3]) {
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::isfinite(spacing[axis]) && spacing[axis] >= 1e-4 && spacing[axis] <= 1e5)) {
      std::ostringstream text;
      text << "its spacing " << spacing[0] << " x " << spacing[1] << " x " << spacing[2] << " mm is not usable";
      return text.str();
    }
  return {};
}

} // namespace TVX
