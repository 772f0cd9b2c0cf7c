#pragma once

// The markups file without any widget: its elements and attributes, the
// numbers as text, and saving and loading the document. The managers turn
// their markups into records and back (WriteXml, ReadXml); the main window
// saves and loads the whole file.

#include "fvkMarkupHost.h"
#include "fvkMarkupRecord.h"

#include <pugixml.hpp>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace TVX {

// A label longer than this is cut when read: a label is shown in four views
// and the tree, and a file is outside input.
constexpr std::size_t MaxMarkupLabelBytes = 256;
// The markups of one kind read from a file at most; each becomes a widget in
// four views, and a file holding more is no file this program wrote.
constexpr std::size_t MaxMarkupsPerKind = 1000;
// The farthest a markup's point lies from the origin, in millimetres (10 km):
// points beyond stretch every view's bounds past what a camera can frame.
constexpr double MaxMarkupCoordinate = 1e7;
// The largest point size and label scale a markup file may hold; the size
// dialogs offer at most 100.
constexpr double MaxMarkupSize = 1000;

// "Fiducials", "Rulers", "Angles", "Lines".
const char* markup_kind_element(fvkMarkupKind kind);
// "fiducial", "ruler", "angle", "line".
const char* markup_kind_child(fvkMarkupKind kind);

// Appends the kind's element as node's last child, with one child per
// record, attributes in the file's order. False, with nothing appended, when
// node is neither a document nor an element.
bool append_markup_records(pugi::xml_node node, fvkMarkupKind kind,
                           const std::vector<fvkMarkupRecord>& records);

// The records of node's first child named as the kind's element: one per
// element child, whatever its name, in document order (text, comments and
// CDATA are no markups), at most MaxMarkupsPerKind. A missing or unreadable
// number reads as 0, a missing label as empty; "id" is not read. False, with
// records untouched, when node has no such element.
bool read_markup_records(pugi::xml_node node, fvkMarkupKind kind,
                         std::vector<fvkMarkupRecord>& records);

// The first number of node's markups that no markup can take, for the user:
// "ruler 2: pos1x is beyond 10 km". What is not finite or no number at all,
// a position beyond MaxMarkupCoordinate, a colour or opacity outside 0-1, and
// a size or scale that is negative or above MaxMarkupSize are faults; a
// missing attribute is none. Empty when every number can be used.
std::string markup_number_fault(pugi::xml_node node);

// How many of the markups read_markup_records reads from node have a label
// it cuts to MaxMarkupLabelBytes.
std::size_t count_cut_markup_labels(pugi::xml_node node);

// Whether node holds an element of at least one of the four kinds.
bool holds_markup_kind(pugi::xml_node node);

// A number as the file writes it: 17 significant digits, so that it reads
// back as the same double, with a dot whatever the locale.
std::string markup_number_text(double value);
// A number of the file: a decimal with a dot, blanks before it and anything
// after it ignored. What is no number, and what is not finite ("nan", "inf",
// "1e999"), reads as 0: a coordinate like that would break every view's
// camera.
double read_markup_number(const char* text);
// The same number, or none for what read_markup_number reads as 0 by default.
std::optional<double> parse_markup_number(const char* text);
// The label cut to MaxMarkupLabelBytes, never inside a UTF-8 character.
std::string capped_markup_label(const std::string& label);

// The local time as the file stamps it: "2026-12-17 14:05:09".
std::string markups_file_time(std::time_t when);
// The product's element, which readers skip: application, version, author,
// web site and the time of saving.
void append_product_element(pugi::xml_node node, const std::string& version,
                            const std::string& time);

// Writes the document to path so that a failure never costs the file that
// was there: into a new file in the same folder, flushed and closed with
// every error checked, then renamed over path. A path naming a device or a
// pipe is written in place. False when any step failed; a file at path is
// then as it was.
bool save_markups_document(const pugi::xml_document& document, const std::string& path);

enum class fvkMarkupsFileRead {
  Read,       // parsed, with at least one kind's element
  Unreadable, // missing, no regular file, too large or not XML
  NoMarkups,  // XML, but none of the four kinds' elements
  BadNumber,  // a markup holds a number no markup can take (see markup_number_fault)
};
// Loads and checks the file; for BadNumber, fault (when given) tells which.
fvkMarkupsFileRead load_markups_document(pugi::xml_document& document, const std::string& path,
                                         std::string* fault = nullptr);

} // namespace TVX
