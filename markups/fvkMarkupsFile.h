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
#include <string>
#include <vector>

namespace TVX {

// A label longer than this is cut when read: a label is shown in four views
// and the tree, and a file is outside input.
constexpr std::size_t MaxMarkupLabelBytes = 256;
// The markups of one kind read from a file at most; each becomes a widget in
// four views, and a file holding more is no file this program wrote.
constexpr std::size_t MaxMarkupsPerKind = 1000;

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
};
fvkMarkupsFileRead load_markups_document(pugi::xml_document& document, const std::string& path);

} // namespace TVX
