#include "fvkMarkupsFile.h"

#include "Fle_System.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TVX {

namespace {

namespace fs = std::filesystem;

// What a number of the file stands for, and so which values a markup can
// take without breaking a view's camera or bounds.
enum class NumberMeaning { Position, Fraction, Size };

// One number attribute: its name, its meaning and where its value lives in a
// record.
struct NumberAttribute {
  std::string name;
  NumberMeaning meaning;
  double& (*field)(fvkMarkupRecord&);
};

template <double fvkMarkupRecord::*Member>
double& scalar(fvkMarkupRecord& record) {
  return record.*Member;
}
template <double (fvkMarkupRecord::*Member)[3], int Index>
double& component(fvkMarkupRecord& record) {
  return (record.*Member)[Index];
}

// "pos1x", "pos1y", "pos1z".
template <double (fvkMarkupRecord::*Member)[3]>
void add_xyz(std::vector<NumberAttribute>& table, const std::string& prefix,
             NumberMeaning meaning) {
  table.push_back({prefix + "x", meaning, component<Member, 0>});
  table.push_back({prefix + "y", meaning, component<Member, 1>});
  table.push_back({prefix + "z", meaning, component<Member, 2>});
}

// "pred", "pgreen", "pblue", "palpha".
template <double (fvkMarkupRecord::*Color)[3], double fvkMarkupRecord::*Alpha>
void add_rgba(std::vector<NumberAttribute>& table, const std::string& prefix) {
  table.push_back({prefix + "red", NumberMeaning::Fraction, component<Color, 0>});
  table.push_back({prefix + "green", NumberMeaning::Fraction, component<Color, 1>});
  table.push_back({prefix + "blue", NumberMeaning::Fraction, component<Color, 2>});
  table.push_back({prefix + "alpha", NumberMeaning::Fraction, scalar<Alpha>});
}

using R = fvkMarkupRecord;

std::vector<NumberAttribute> fiducial_attributes() {
  std::vector<NumberAttribute> table;
  add_xyz<&R::Point1>(table, "pos", NumberMeaning::Position);
  add_rgba<&R::PointColor, &R::PointAlpha>(table, "p");
  add_rgba<&R::TextColor, &R::TextAlpha>(table, "t");
  table.push_back({"psize", NumberMeaning::Size, scalar<&R::PointSize>});
  add_xyz<&R::TextScale>(table, "tscale", NumberMeaning::Size);
  return table;
}

// Rulers, angles and lines: two points, the angle also its centre.
std::vector<NumberAttribute> two_point_attributes(bool with_centre) {
  std::vector<NumberAttribute> table;
  add_xyz<&R::Point1>(table, "pos1", NumberMeaning::Position);
  add_xyz<&R::Point2>(table, "pos2", NumberMeaning::Position);
  if (with_centre)
    add_xyz<&R::Centre>(table, "posc", NumberMeaning::Position);
  add_rgba<&R::PointColor, &R::PointAlpha>(table, "p");
  add_rgba<&R::LineColor, &R::LineAlpha>(table, "l");
  add_rgba<&R::TextColor, &R::TextAlpha>(table, "t");
  add_xyz<&R::TextScale>(table, "tscale", NumberMeaning::Size);
  return table;
}

// The number attributes of a kind in the file's order; "label" comes first,
// then "id" for every kind but the fiducial.
const std::vector<NumberAttribute>& number_attributes(fvkMarkupKind kind) {
  static const std::vector<NumberAttribute> fiducial = fiducial_attributes();
  static const std::vector<NumberAttribute> ruler_or_line = two_point_attributes(false);
  static const std::vector<NumberAttribute> angle = two_point_attributes(true);
  switch (kind) {
  case fvkMarkupKind::Fiducial: return fiducial;
  case fvkMarkupKind::Angle: return angle;
  default: return ruler_or_line;
  }
}

bool can_hold_elements(pugi::xml_node node) {
  return node.type() == pugi::node_document || node.type() == pugi::node_element;
}

void write_record(pugi::xml_node child, fvkMarkupKind kind, const fvkMarkupRecord& record) {
  child.append_attribute("label") = record.Label.c_str();
  if (kind != fvkMarkupKind::Fiducial)
    child.append_attribute("id") = std::to_string(record.Id).c_str();
  fvkMarkupRecord values = record; // the table's fields hand out references
  for (const NumberAttribute& attribute : number_attributes(kind))
    child.append_attribute(attribute.name.c_str()) =
        markup_number_text(attribute.field(values)).c_str();
}

fvkMarkupRecord read_record(pugi::xml_node child, fvkMarkupKind kind) {
  fvkMarkupRecord record;
  record.Label = capped_markup_label(child.attribute("label").value());
  for (const NumberAttribute& attribute : number_attributes(kind))
    attribute.field(record) = read_markup_number(child.attribute(attribute.name.c_str()).value());
  return record;
}

// Why a value is none of its meaning, or null when it is one.
const char* number_fault(NumberMeaning meaning, double value) {
  switch (meaning) {
  case NumberMeaning::Position:
    return std::abs(value) <= MaxMarkupCoordinate ? nullptr : "is beyond 10 km";
  case NumberMeaning::Fraction:
    return value >= 0 && value <= 1 ? nullptr : "is not between 0 and 1";
  case NumberMeaning::Size:
    return value >= 0 && value <= MaxMarkupSize ? nullptr : "is not between 0 and 1000";
  }
  return nullptr;
}

// The first attribute of the markup whose value is no number of its
// meaning, said as "pos1x is beyond 10 km"; empty when there is none. A
// missing attribute is no fault: it reads as 0, which every meaning takes.
std::string record_fault(pugi::xml_node child, fvkMarkupKind kind) {
  for (const NumberAttribute& attribute : number_attributes(kind)) {
    const pugi::xml_attribute stored = child.attribute(attribute.name.c_str());
    if (!stored)
      continue;
    const std::optional<double> value = parse_markup_number(stored.value());
    if (!value)
      return attribute.name + " is no finite number";
    if (const char* fault = number_fault(attribute.meaning, *value))
      return attribute.name + " " + fault;
  }
  return {};
}

// The markups file of a user: a few hundred kilobytes at most. A larger file
// is refused before pugixml holds all of it in memory.
constexpr std::uintmax_t MaxMarkupsFileBytes = 64u << 20;

// A file name in the folder that nothing has: ".name.XXXXXX", opened for
// writing with the mode a new file gets (the umask applies). -1 on failure.
int create_sibling_file(const fs::path& target, std::string& created) {
  std::random_device seed;
  std::mt19937 random(seed());
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    const fs::path candidate = folder / ("." + target.filename().string() + suffix);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created = candidate.string();
      return fd;
    }
    if (errno != EEXIST)
      return -1;
  }
  return -1;
}

// Saves with the library's defaults and tells whether every byte reached the
// file: the stream's errors, the flush and the close all count.
bool write_document(const pugi::xml_document& document, std::FILE* file, bool sync) {
  pugi::xml_writer_file writer(file);
  document.save(writer);
  bool written = std::fflush(file) == 0 && !std::ferror(file);
  if (written && sync)
    written = ::fsync(::fileno(file)) == 0;
  return std::fclose(file) == 0 && written;
}

} // namespace

const char* markup_kind_element(fvkMarkupKind kind) {
  switch (kind) {
  case fvkMarkupKind::Fiducial: return "Fiducials";
  case fvkMarkupKind::Ruler: return "Rulers";
  case fvkMarkupKind::Angle: return "Angles";
  case fvkMarkupKind::Line: return "Lines";
  }
  return "";
}

const char* markup_kind_child(fvkMarkupKind kind) {
  switch (kind) {
  case fvkMarkupKind::Fiducial: return "fiducial";
  case fvkMarkupKind::Ruler: return "ruler";
  case fvkMarkupKind::Angle: return "angle";
  case fvkMarkupKind::Line: return "line";
  }
  return "";
}

bool append_markup_records(pugi::xml_node node, fvkMarkupKind kind,
                           const std::vector<fvkMarkupRecord>& records) {
  if (!can_hold_elements(node))
    return false;
  pugi::xml_node element = node.append_child(markup_kind_element(kind));
  if (!element)
    return false;
  for (const fvkMarkupRecord& record : records)
    write_record(element.append_child(markup_kind_child(kind)), kind, record);
  return true;
}

bool read_markup_records(pugi::xml_node node, fvkMarkupKind kind,
                         std::vector<fvkMarkupRecord>& records) {
  const pugi::xml_node element = node.child(markup_kind_element(kind));
  if (!element)
    return false;
  std::vector<fvkMarkupRecord> read;
  for (pugi::xml_node child : element.children()) {
    if (child.type() != pugi::node_element)
      continue;
    if (read.size() == MaxMarkupsPerKind)
      break;
    read.push_back(read_record(child, kind));
  }
  records = std::move(read);
  return true;
}

namespace {

// Visits the markups a file holds, kind by kind, each with its kind and its
// number within the kind, up to the most a kind may have; stops at the first
// visit that answers false.
template <class Visit>
void visit_markup_elements(pugi::xml_node node, Visit visit) {
  for (fvkMarkupKind kind : {fvkMarkupKind::Fiducial, fvkMarkupKind::Ruler, fvkMarkupKind::Angle,
                             fvkMarkupKind::Line}) {
    std::size_t number = 0;
    for (pugi::xml_node child : node.child(markup_kind_element(kind)).children()) {
      if (child.type() != pugi::node_element)
        continue;
      if (++number > MaxMarkupsPerKind)
        break;
      if (!visit(child, kind, number))
        return;
    }
  }
}

} // namespace

std::string markup_number_fault(pugi::xml_node node) {
  std::string fault;
  visit_markup_elements(node, [&fault](pugi::xml_node child, fvkMarkupKind kind, std::size_t number) {
    const std::string record = record_fault(child, kind);
    if (!record.empty())
      fault = std::string(markup_kind_child(kind)) + " " + std::to_string(number) + ": " + record;
    return fault.empty();
  });
  return fault;
}

std::size_t count_cut_markup_labels(pugi::xml_node node) {
  std::size_t cut = 0;
  visit_markup_elements(node, [&cut](pugi::xml_node child, fvkMarkupKind, std::size_t) {
    if (std::strlen(child.attribute("label").value()) > MaxMarkupLabelBytes)
      ++cut;
    return true;
  });
  return cut;
}

bool holds_markup_kind(pugi::xml_node node) {
  for (fvkMarkupKind kind : {fvkMarkupKind::Fiducial, fvkMarkupKind::Ruler, fvkMarkupKind::Angle,
                             fvkMarkupKind::Line})
    if (node.child(markup_kind_element(kind)))
      return true;
  return false;
}

std::string markup_number_text(double value) {
  char text[64];
  const std::to_chars_result end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
  return std::string(text, end.ptr);
}

double read_markup_number(const char* text) {
  return parse_markup_number(text).value_or(0);
}

std::optional<double> parse_markup_number(const char* text) {
  if (!text)
    return std::nullopt;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
    ++text;
  if (*text == '+')
    ++text;
  const char* end = text;
  while (*end)
    ++end;
  double value = 0;
  const std::from_chars_result parsed =
      std::from_chars(text, end, value, std::chars_format::general);
  if (parsed.ec != std::errc() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string capped_markup_label(const std::string& label) {
  if (label.size() <= MaxMarkupLabelBytes)
    return label;
  std::size_t end = MaxMarkupLabelBytes;
  // Back off the continuation bytes (10xxxxxx) of a character cut in two.
  while (end > 0 && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80)
    --end;
  return label.substr(0, end);
}

std::string markups_file_time(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::put_time(&local, "%Y-%m-%d %X");
  return text.str();
}

void append_product_element(pugi::xml_node node, const std::string& version,
                            const std::string& time) {
  pugi::xml_node product = node.append_child("Talvex");
  product.append_attribute("Application") = "Talvex Ombrelis";
  product.append_attribute("Version") = version.c_str();
  product.append_attribute("Author") = "Talvex imaging team";
  product.append_attribute("Website") = "https://www.talvex.example/ombrelis";
  product.append_attribute("Time") = time.c_str();
}

bool save_markups_document(const pugi::xml_document& document, const std::string& path) {
  if (path.empty())
    return false;
  std::error_code error;
  fs::path target(path);
  // Through a link the file it names gets the markups; the link stays.
  if (fs::is_symlink(target, error)) {
    target = fs::weakly_canonical(target, error);
    if (error)
      return false;
  }
  const fs::file_status status = fs::status(target, error);
  if (fs::is_directory(status))
    return false;
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A device or a pipe cannot be replaced by a renamed file.
    std::FILE* file = std::fopen(target.c_str(), "wb");
    return file && write_document(document, file, false);
  }

  std::string temporary;
  const int fd = create_sibling_file(target, temporary);
  if (fd < 0)
    return false;
  // The file keeps the permissions it had.
  if (fs::exists(status))
    ::fchmod(fd, static_cast<mode_t>(status.permissions()) & 07777);
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  if (!write_document(document, file, true) || std::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

fvkMarkupsFileRead load_markups_document(pugi::xml_document& document, const std::string& path,
                                         std::string* fault) {
  if (!is_file(path))
    return fvkMarkupsFileRead::Unreadable;
  std::error_code error;
  const std::uintmax_t bytes = fs::file_size(path, error);
  if (error || bytes > MaxMarkupsFileBytes)
    return fvkMarkupsFileRead::Unreadable;
  if (!document.load_file(path.c_str()))
    return fvkMarkupsFileRead::Unreadable;
  if (!holds_markup_kind(document))
    return fvkMarkupsFileRead::NoMarkups;
  std::string number_fault = markup_number_fault(document);
  if (number_fault.empty())
    return fvkMarkupsFileRead::Read;
  if (fault)
    *fault = std::move(number_fault);
  return fvkMarkupsFileRead::BadNumber;
}

} // namespace TVX
