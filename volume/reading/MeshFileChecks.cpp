/*
 * Tells whether an STL or PLY file holds as much data as its header announces, and whether the
 * cells of a mesh name only points it has. The binary STL test is one sum over the file's size.
 * The PLY test reads the text header into a PlyHeader, leaves the stream on the first data byte,
 * then walks the records in header order, counting words for ASCII and bytes for binary, since a
 * list's length is known only once its own count is read. The file tests run before VTK's reader,
 * the cell test on the mesh it gives.
 */
#include "MeshFileChecks.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkPolyData.h>
#include <vtksys/SystemTools.hxx>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

namespace TVX {

// ------------------------------------------------------------------- STL

namespace {

// A binary STL is 80 bytes of free text, a 4-byte triangle count, then 50 bytes a triangle: twelve
// 4-byte floats and a 2-byte attribute. One triangle thus needs a file of 84 + 50 = 134 bytes.
constexpr std::uint64_t stl_header_size = 80 + 4;
constexpr std::uint64_t stl_triangle_size = 50;

std::uint32_t little_endian_u32(const unsigned char bytes[4]) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

} // namespace

bool stl_file_is_complete(const std::string& path) {
  // The same test VTK's reader makes to choose between its two parsers.
  if (vtksys::SystemTools::DetectFileType(path.c_str()) == vtksys::SystemTools::FileTypeText)
    return true;
  // Opened at its end, so that the first tellg gives the size of the file.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file)
    return false;
  const auto size = static_cast<std::uint64_t>(file.tellg());
  if (size < stl_header_size)
    return false;
  unsigned char count[4];
  file.seekg(80);
  if (!file.read(reinterpret_cast<char*>(count), 4))
    return false;
  // The product is taken in 64 bits: the largest count, 4294967295, times 50 would not fit in 32.
  // Extra bytes after the last triangle are accepted.
  return size >= stl_header_size + stl_triangle_size * little_endian_u32(count);
}

// ------------------------------------------------------------------- PLY

namespace {

enum class PlyFormat { Ascii, BinaryLittleEndian, BinaryBigEndian };

struct PlyProperty {
  bool is_list = false;
  int count_size = 0; // bytes of a list's count
  int value_size = 0; // bytes of a scalar or of each list item
};

struct PlyElement {
  std::uint64_t count = 0;
  std::vector<PlyProperty> properties;
};

struct PlyHeader {
  PlyFormat format = PlyFormat::Ascii;
  std::vector<PlyElement> elements;
};

// The bytes a PLY type name takes in a binary file, under either of its two spellings; 0 for an
// unknown name, which parse_property refuses.
int ply_type_size(const std::string& type) {
  if (type == "char" || type == "uchar" || type == "int8" || type == "uint8")
    return 1;
  if (type == "short" || type == "ushort" || type == "int16" || type == "uint16")
    return 2;
  if (type == "int" || type == "uint" || type == "int32" || type == "uint32" || type == "float" ||
      type == "float32")
    return 4;
  if (type == "double" || type == "float64")
    return 8;
  return 0;
}

bool parse_format(std::istringstream& words, PlyHeader& header) {
  std::string format;
  words >> format;
  if (format == "ascii")
    header.format = PlyFormat::Ascii;
  else if (format == "binary_little_endian")
    header.format = PlyFormat::BinaryLittleEndian;
  else if (format == "binary_big_endian")
    header.format = PlyFormat::BinaryBigEndian;
  else
    return false;
  return true;
}

bool parse_property(std::istringstream& words, PlyHeader& header) {
  // A property belongs to the element line before it, so one that comes first has no owner, and
  // back() below would have nothing to give.
  if (header.elements.empty())
    return false;
  PlyProperty property;
  std::string type;
  words >> type;
  if (type == "list") {
    std::string count_type, value_type;
    words >> count_type >> value_type;
    property.is_list = true;
    property.count_size = ply_type_size(count_type);
    property.value_size = ply_type_size(value_type);
    // A count of 8 bytes would not fit the four-byte buffer binary_data_is_complete reads it into.
    if (property.count_size == 0 || property.count_size == 8)
      return false;
  } else {
    property.value_size = ply_type_size(type);
  }
  if (property.value_size == 0)
    return false;
  header.elements.back().properties.push_back(property);
  return true;
}

bool parse_header_line(const std::string& line, PlyHeader& header, bool& has_format) {
  std::istringstream words(line);
  std::string keyword;
  words >> keyword;
  if (keyword == "format")
    return has_format = parse_format(words, header);
  if (keyword == "element") {
    std::string name;
    // A missing or unreadable number fails the stream and a negative one fails the second test, so
    // the cast to unsigned below gets a count of 0 or more.
    long long count = -1;
    words >> name >> count;
    if (!words || count < 0)
      return false;
    header.elements.push_back({static_cast<std::uint64_t>(count), {}});
    return true;
  }
  if (keyword == "property")
    return parse_property(words, header);
  // Comments, object information and the free text some exporters write
  // (VTK's reader skips them too).
  return true;
}

// On success the stream stands just after the end_header line, on the first byte of the data,
// where both walks start. The header must begin with "ply" and name a known format before it ends.
bool read_ply_header(std::istream& file, PlyHeader& header) {
  std::string line;
  if (!std::getline(file, line) || line.compare(0, 3, "ply") != 0)
    return false;
  bool has_format = false;
  while (std::getline(file, line)) {
    // Files written with Windows line ends leave a '\r' here, and "end_header\r" would not match
    // below.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line == "end_header")
      return has_format;
    if (!parse_header_line(line, header, has_format))
      return false;
  }
  return false;
}

// Counts words without checking that they are numbers; only a list's first word is parsed, as it
// says how many follow. A face "3 0 1 2" takes four words: the count and its three items. Line
// breaks play no part.
bool ascii_data_is_complete(std::istream& file, const PlyHeader& header) {
  std::string token;
  for (const PlyElement& element : header.elements)
    for (std::uint64_t record = 0; record < element.count; ++record)
      for (const PlyProperty& property : element.properties) {
        if (!(file >> token))
          return false;
        if (!property.is_list)
          continue;
        long long items = -1;
        std::istringstream(token) >> items;
        if (items < 0)
          return false;
        for (long long item = 0; item < items; ++item)
          if (!(file >> token))
            return false;
      }
  return true;
}

// Puts the least significant byte lowest whatever the file's order: the big-endian bytes 01 02
// give 258, as do the little-endian bytes 02 01.
std::uint64_t read_binary_count(const unsigned char* bytes, int size, bool big_endian) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i)
    value |= std::uint64_t(bytes[big_endian ? size - 1 - i : i]) << (8 * i);
  return value;
}

// Walks the records in file order, reading only the list counts: the file
// must hold at least the bytes the header announces.
bool binary_data_is_complete(std::istream& file, const PlyHeader& header) {
  // Sizes are measured from here, the end of the header, not from the start of the file.
  const std::streamoff start = file.tellg();
  file.seekg(0, std::ios::end);
  const std::uint64_t available = static_cast<std::uint64_t>(file.tellg() - start);
  file.seekg(start);
  const bool big_endian = header.format == PlyFormat::BinaryBigEndian;
  // Both count from the start of the data: needed is what the records so far take up, read is
  // where the stream stands. Eight vertices of three floats make needed 96; the first face's
  // one-byte count is reached by skipping 96 - 0 bytes, and with a count of 3 four-byte items
  // needed becomes 97 + 12 = 109 while read stays at 97.
  std::uint64_t needed = 0, read = 0;
  for (const PlyElement& element : header.elements) {
    for (std::uint64_t record = 0; record < element.count; ++record) {
      for (const PlyProperty& property : element.properties) {
        if (!property.is_list) {
          needed += property.value_size;
          continue;
        }
        // Tested before the skip, so that needed stays within the file's size and its difference
        // to read fits the stream's signed count.
        if (needed + property.count_size > available)
          return false;
        file.ignore(static_cast<std::streamsize>(needed - read));
        unsigned char count[4];
        if (!file.read(reinterpret_cast<char*>(count), property.count_size))
          return false;
        needed += property.count_size;
        read = needed;
        needed += property.value_size * read_binary_count(count, property.count_size, big_endian);
      }
      // Tested after each record, so an element count far beyond the data ends the walk once its
      // records outgrow the file.
      if (needed > available)
        return false;
    }
  }
  return true;
}

} // namespace

bool ply_file_is_complete(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  PlyHeader header;
  if (!file || !read_ply_header(file, header))
    return false;
  if (header.format == PlyFormat::Ascii)
    return ascii_data_is_complete(file, header);
  return binary_data_is_complete(file, header);
}

// ------------------------------------------------------------ any reader

bool cells_reference_existing_points(vtkPolyData* mesh) {
  const double points = static_cast<double>(mesh->GetNumberOfPoints());
  for (vtkCellArray* cells : {mesh->GetVerts(), mesh->GetLines(), mesh->GetPolys(), mesh->GetStrips()}) {
    // An array without point numbers has no smallest and largest value to compare.
    if (!cells || cells->GetNumberOfConnectivityIds() == 0)
      continue;
    double range[2];
    cells->GetConnectivityArray()->GetRange(range);
    // Point numbers run from 0 to points - 1, so the two extremes decide for the whole array.
    if (range[0] < 0 || range[1] >= points)
      return false;
  }
  return true;
}

} // namespace TVX
