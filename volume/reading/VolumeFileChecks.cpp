/*
 * Judges a MetaImage or VTI file from its header and file sizes alone, before a library reader
 * allocates anything for it. Each check works out the bytes the header declares (voxels times
 * components times type size) and refuses the file when its data cannot hold them; compressed data
 * gets a generous factor instead of an exact comparison. Problems come back as a text, an empty
 * one meaning none, and declared_bytes is written only in that case. The spacing and origin checks
 * work on numbers already read, so they run after the reader.
 */
#include "VolumeFileChecks.h"

#include "FolderFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace TVX {

namespace {

// zlib cannot expand data by more than about 1032 times.
constexpr double MostCompression = 1100;

// The header keys MetaIO keeps in buffers of 255 characters.
constexpr size_t LongestMetaImageKey = 255;

// "." for a bare file name. A file in the root gives an empty text, and path_beside's "/" then
// makes the path right again.
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// '\r' counts as space, so headers with Windows line ends give the same keys and values.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Longer header lines are refused unread: a line that never ends would
// otherwise be read whole into memory.
constexpr size_t LongestHeaderLine = 65536;

// End means nothing was left to read; a last line without a line end still counts as Line.
enum class LineRead { Line, End, TooLong };

// One line of at most `longest` characters, its end of line dropped.
LineRead read_bounded_line(std::istream& in, std::string& line, size_t longest) {
  line.clear();
  for (std::istream::int_type c; (c = in.get()) != std::istream::traits_type::eof();) {
    if (c == '\n')
      return LineRead::Line;
    // Tested before the character is added: a line of exactly longest characters passes if its end
    // follows.
    if (line.size() == longest)
      return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
  return line.empty() ? LineRead::End : LineRead::Line;
}

bool is_key(const std::string& key) {
  return !key.empty() &&
         std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

struct MetaImageHeader {
  std::map<std::string, std::string> values;
  uint64_t end = 0; // the offset of the first byte after the header
  std::string problem;
};

// Collects "key = value" lines up to ElementDataFile, which closes the header. When problem is
// empty, values is sure to hold that key, and metaimage_data_bytes relies on it. A key given twice
// keeps its last value.
MetaImageHeader read_metaimage_header(const std::string& path) {
  MetaImageHeader header;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    header.problem = "the file cannot be opened (" + std::string(std::strerror(errno)) + ")";
    return header;
  }
  std::string line;
  // Blank lines count too. The limit ends the search in a file that goes on without ever naming
  // its data.
  for (int lines = 0; lines < 200; ++lines) {
    const LineRead read = read_bounded_line(file, line, LongestHeaderLine);
    if (read == LineRead::End)
      break;
    if (read == LineRead::TooLong) {
      header.problem = "a header line is longer than " + std::to_string(LongestHeaderLine) + " characters";
      return header;
    }
    if (trimmed(line).empty())
      continue;
    const size_t equals = line.find('=');
    const std::string key = equals == std::string::npos ? std::string() : trimmed(line.substr(0, equals));
    // MetaIO's own test: the file starts with one of its keys.
    if (header.values.empty() && !is_key(key)) {
      header.problem = "it is not a MetaImage file";
      return header;
    }
    // Past the first key, a line without '=' is passed over rather than refused.
    if (equals == std::string::npos)
      continue;
    if (key.size() > LongestMetaImageKey) {
      header.problem = "a header key is longer than 255 characters";
      return header;
    }
    header.values[key] = trimmed(line.substr(equals + 1));
    if (key == "ElementDataFile") {
      // With the data in the same file, the first voxel byte follows this line's end. If the file
      // stops without a line end, tellg gives -1, which becomes the largest offset, and a LOCAL
      // file then counts no data bytes.
      header.end = static_cast<uint64_t>(file.tellg());
      return header;
    }
  }
  header.problem = "the header names no data file";
  return header;
}

// Bytes of one element, or 0 for a type that is not in the table, a missing one included; the
// caller refuses those.
int metaimage_type_size(const std::string& type) {
  static const std::map<std::string, int> sizes = {
      {"MET_CHAR", 1},  {"MET_UCHAR", 1}, {"MET_SHORT", 2}, {"MET_USHORT", 2},
      {"MET_INT", 4},   {"MET_UINT", 4},  {"MET_FLOAT", 4}, {"MET_DOUBLE", 8}};
  const auto found = sizes.find(type);
  return found == sizes.end() ? 0 : found->second;
}

// True only if the whole text is numbers: "512 512 x" stops before its end and fails, and so does
// an empty text, which is how missing keys are refused.
bool read_numbers(const std::string& text, std::vector<long double>& numbers) {
  std::istringstream words(text);
  numbers.clear();
  for (long double number; words >> number;)
    numbers.push_back(number);
  return words.eof() && !numbers.empty();
}

// A data file pattern ("slice%03d.raw 1 40 1") holds exactly one integer
// field: its printf flags and width are applied here, so the name is never
// handed to printf. Nothing when the pattern holds anything else.
struct NamePattern {
  std::string before, after;
  bool left_aligned = false, zero_filled = false;
  int width = 0;
  bool valid = false;

  // The name of a number of 0 or more.
  std::string Name(long long number) const {
    // As printf pads: for 7, "%03d" gives "007" and "%-3d" gives "7" and two spaces; '-' overrides
    // '0'. A number wider than the field is kept whole, so 1234 stays "1234" in "%03d".
    std::string digits = std::to_string(number);
    if (digits.size() < size_t(width))
      digits.insert(left_aligned ? digits.size() : 0, width - digits.size(),
                    zero_filled && !left_aligned ? '0' : ' ');
    return before + digits + after;
  }
};

NamePattern parse_name_pattern(const std::string& text) {
  NamePattern pattern;
  // Plain text goes to before until the field is seen, then to after.
  std::string* part = &pattern.before;
  bool field_seen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      part->push_back(text[i]);
      continue;
    }
    // "%%" stands for one '%' and is no field. A lone '%' at the end falls through to the test for
    // 'd' or 'i', which refuses it.
    if (++i < text.size() && text[i] == '%') {
      part->push_back('%');
      continue;
    }
    if (field_seen)
      return {};
    for (; i < text.size() && (text[i] == '0' || text[i] == '-'); ++i)
      (text[i] == '0' ? pattern.zero_filled : pattern.left_aligned) = true;
    // Stops at three digits, so a width is at most 999: "%1000d" leaves a '0' where the 'd' should
    // be and is refused.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && pattern.width < 100; ++i)
      pattern.width = pattern.width * 10 + (text[i] - '0');
    // Precision, length letters and other conversions such as "%s" or "%ld" end here.
    if (i >= text.size() || (text[i] != 'd' && text[i] != 'i'))
      return {};
    field_seen = true;
    part = &pattern.after;
  }
  pattern.valid = field_seen;
  return pattern;
}

// A name starting with '/' is kept; others are taken from the header's folder, not from the
// process's working folder.
std::string path_beside(const std::string& header_path, const std::string& name) {
  return !name.empty() && name.front() == '/' ? name : folder_of(header_path) + "/" + name;
}

// The data files the header names and their bytes together; a problem when
// one is missing or not a plain file (a FIFO would never end).
std::string metaimage_data_bytes(const std::string& path, const MetaImageHeader& header, uint64_t& bytes) {
  const std::string& data = header.values.at("ElementDataFile");
  if (data == "LOCAL") {
    const int64_t size = regular_file_size(path);
    // Never a negative difference: 0 when nothing follows the header, which the caller then finds
    // too small for even one voxel.
    bytes = size > 0 && uint64_t(size) > header.end ? uint64_t(size) - header.end : 0;
    return {};
  }
  if (data == "LIST")
    return "a list of data files is not read";
  std::vector<std::string> files;
  // As MetaIO does: only a value holding '%' is a pattern with its numbers;
  // any other is one file name, spaces and all.
  if (data.find('%') != std::string::npos) {
    // "slice%03d.raw 1 40 1" names the forty files slice001.raw to slice040.raw.
    std::istringstream words(data);
    std::string text;
    long long first = 0, last = 0, step = 0;
    if (!(words >> text >> first >> last >> step))
      return "its data file pattern has no first, last and step numbers";
    const NamePattern pattern = parse_name_pattern(text);
    if (!pattern.valid)
      return "its data file pattern does not hold exactly one whole-number field";
    if (first < 0 || last > 1000000000)
      return "its data file numbers are not within 0 to 1000000000";
    // Checked before the names are built. A step of 0 would never reach last, and the division
    // bounds the list at 100001 names.
    if (step <= 0 || last < first || (last - first) / step > 100000)
      return "the data file pattern does not count upwards";
    for (long long i = first; i <= last; i += step)
      files.push_back(path_beside(path, pattern.Name(i)));
  } else {
    files.push_back(path_beside(path, data));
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

// The value of name="value" in an XML tag, found by a linear scan: a regex
// over a tag of outside text recurses as deep as the tag is long.
std::string attribute(const std::string& tag, const std::string& name) {
  // A match inside a longer name is skipped: looking for "type" passes over header_type, whose '_'
  // comes just before it.
  const auto is_name_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  const auto skip_spaces = [&](size_t at) {
    while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at])))
      ++at;
    return at;
  };
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    if (at > 0 && is_name_char(tag[at - 1]))
      continue;
    size_t next = skip_spaces(at + name.size());
    if (next >= tag.size() || tag[next] != '=')
      continue;
    next = skip_spaces(next + 1);
    if (next >= tag.size() || tag[next] != '"')
      continue;
    const size_t close = tag.find('"', next + 1);
    // An unclosed quote gives the same empty text as a missing attribute.
    if (close == std::string::npos)
      return {};
    return tag.substr(next + 1, close - next - 1);
  }
  return {};
}

// The opening tags named `name` in an XML text, each up to its '>'.
std::vector<std::string> tags_named(const std::string& text, const std::string& name) {
  std::vector<std::string> tags;
  const std::string opening = "<" + name;
  // Each search goes on after the last tag's end: every byte is looked at
  // a bounded number of times, however the tags nest or fail to close.
  for (size_t at = text.find(opening); at != std::string::npos;) {
    const size_t after = at + opening.size();
    // The name must end here, so that "<DataArray" does not match a tag whose name only begins
    // that way.
    if (after < text.size() && !std::isspace(static_cast<unsigned char>(text[after])) && text[after] != '>' &&
        text[after] != '/') {
      at = text.find(opening, after);
      continue;
    }
    const size_t close = text.find('>', after);
    // A tag that is never closed is taken to the end of the text, and the search stops after it.
    tags.push_back(text.substr(at, close == std::string::npos ? std::string::npos : close - at));
    at = close == std::string::npos ? close : text.find(opening, close);
  }
  return tags;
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
  // Comes before the file is opened: opening a FIFO would wait for a writer.
  if (regular_file_size(path) < 0)
    return "the file is missing or not a plain file";
  const MetaImageHeader header = read_metaimage_header(path);
  if (!header.problem.empty())
    return header.problem;
  // A missing key reads as an empty text, which the number checks below refuse where the key is
  // required.
  const auto value = [&](const char* key) {
    const auto found = header.values.find(key);
    return found == header.values.end() ? std::string() : found->second;
  };
  std::vector<long double> numbers;
  if (!read_numbers(value("NDims"), numbers) || numbers.size() != 1 || numbers[0] < 1 || numbers[0] > 4 ||
      numbers[0] != std::floor(numbers[0]))
    return "its number of dimensions is not 1 to 4";
  const size_t dimensions = static_cast<size_t>(numbers[0]);
  std::vector<long double> sizes;
  if (!read_numbers(value("DimSize"), sizes) || sizes.size() != dimensions)
    return "its size does not match its number of dimensions";
  // Floating point, as four sizes of up to 1e9 multiply to 1e36, far past 64 bits.
  long double voxels = 1;
  for (long double size : sizes) {
    if (size < 1 || size != std::floor(size) || size > 1e9)
      return "its size is not a positive whole number";
    voxels *= size;
  }
  const int type_size = metaimage_type_size(value("ElementType"));
  if (type_size == 0)
    return "its element type " + value("ElementType") + " is not read";
  // A file that does not give its channels has one.
  long double channels = 1;
  if (!value("ElementNumberOfChannels").empty() &&
      (!read_numbers(value("ElementNumberOfChannels"), numbers) || numbers.size() != 1 || numbers[0] < 1 ||
       numbers[0] > 64))
    return "its number of channels is not 1 to 64";
  else if (!value("ElementNumberOfChannels").empty())
    channels = numbers[0];
  // Even a 0 is refused: the byte count below has no place for data that starts at another offset.
  if (!value("HeaderSize").empty())
    return "a header size before the data is not read";

  uint64_t available = 0;
  const std::string problem = metaimage_data_bytes(path, header, available);
  if (!problem.empty())
    return problem;
  // 512 x 512 x 100 voxels of MET_SHORT with one channel declare 26214400 x 2 = 52428800 bytes.
  const long double declared = voxels * channels * type_size;
  const bool compressed = value("CompressedData") == "True" || value("CompressedData") == "true";
  // One megabyte of compressed data may thus declare up to 1100 megabytes. More data than declared
  // is accepted in both cases.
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
  if (!file)
    return "the file cannot be opened (" + std::string(std::strerror(errno)) + ")";
  // The XML header, however long its tags, lies in the first megabyte:
  // parsing it is linear, so that much costs nothing.
  std::string head(1 << 20, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer would otherwise leave zero bytes after its text.
  head.resize(static_cast<size_t>(file.gcount()));
  // The header part only: appended raw data may follow.
  head = head.substr(0, head.find("<AppendedData"));

  const size_t image = head.find("<ImageData");
  if (image == std::string::npos)
    return "it holds no image data";
  const std::string image_tag = head.substr(image, head.find('>', image) - image);
  std::vector<long double> extent;
  if (!read_numbers(attribute(image_tag, "WholeExtent"), extent) || extent.size() != 6)
    return "its extent is not six numbers";
  long double voxels = 1;
  for (int axis = 0; axis < 3; ++axis) {
    // Both ends of an extent are included: "0 511 0 511 0 99" is 512 x 512 x 100 points.
    const long double count = extent[2 * axis + 1] - extent[2 * axis] + 1;
    if (count < 1 || count > 1e9 || std::abs(extent[2 * axis]) > 1e9)
      return "its extent is reversed or out of range";
    voxels *= count;
  }

  // The compressor is named on the tag that encloses the image, so only the text before
  // "<ImageData" is searched.
  const bool compressed = !attribute(head.substr(0, image), "compressor").empty();
  // Sums over the data arrays, since they share one file. With none it stays 0 and passes here;
  // read_image_file_in_process then refuses an image without voxels.
  long double declared = 0;
  for (const std::string& tag : tags_named(head, "DataArray")) {
    const std::string type = attribute(tag, "type");
    const int type_size = vti_type_size(type);
    if (type.empty())
      return "a data array has no type";
    if (type_size == 0)
      return "its data type " + type + " is not read";
    // One component unless the tag says otherwise.
    std::vector<long double> components{1};
    if (!attribute(tag, "NumberOfComponents").empty() &&
        (!read_numbers(attribute(tag, "NumberOfComponents"), components) || components[0] < 1 ||
         components[0] > 64))
      return "its number of components is not 1 to 64";
    // Text takes at least two bytes a value; base64 four for every three.
    const std::string format = attribute(tag, "format");
    // The type size cancels out for ascii: a Float32 value counts 4 x 2 / 4 = 2 bytes, a digit and
    // a separator. Three bytes in base64 count as four, and appended data counts as it is.
    const long double bytes_per_byte = format == "ascii" ? 2.0L / type_size : format == "binary" ? 4.0L / 3 : 1;
    declared += voxels * components[0] * type_size * bytes_per_byte;
  }
  if (compressed ? declared > size * MostCompression : declared > size)
    return "it declares more voxels than the file holds";
  if (declared_bytes)
    *declared_bytes = static_cast<uint64_t>(declared);
  return {};
}

// Refuses zero, negative and non-finite spacings as well as extreme ones; 1e-4 and 1e5 themselves
// pass.
std::string spacing_problem(const double spacing[3]) {
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::isfinite(spacing[axis]) && spacing[axis] >= 1e-4 && spacing[axis] <= 1e5)) {
      std::ostringstream text;
      text << "its spacing " << spacing[0] << " x " << spacing[1] << " x " << spacing[2] << " mm is not usable";
      return text.str();
    }
  return {};
}

// The limit holds on both sides of zero, and the explicit isfinite refuses NaN and infinities.
std::string origin_problem(const double origin[3]) {
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::isfinite(origin[axis]) && std::abs(origin[axis]) <= 1e6)) {
      std::ostringstream text;
      text << "its origin " << origin[0] << ", " << origin[1] << ", " << origin[2]
           << " mm lies outside any scanner's range";
      return text.str();
    }
  return {};
}

} // namespace TVX
