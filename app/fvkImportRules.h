#pragma once

#include <functional>
#include <string>
#include <vector>

namespace TVX {

// How the recent-file entry re-opens the path it keeps.
enum class RecentImport {
  Nothing,     // no path kept
  DicomFolder, // a folder, or a path with no extension (a folder since moved)
  ImageFile,   // .vti or .mhd in any case
  RawFile,     // .raw or .vol in any case
  Unknown,     // a file of any other kind
};

// Looks at the disk: an existing folder is a DICOM folder whatever dots its
// name or its parents' names hold.
RecentImport recent_import_kind(const std::string& path);

// The name a DICOM folder's volume gets: the folder's name cut before its
// first '.' ("study.2019" gives "study"); the whole folder name when the cut
// leaves digits only (series folders named by UIDs, "1.2.840...", would all
// be "1") or nothing, or a name already taken; when that is taken too, the
// whole name followed by " (2)", " (3)"...
std::string dicom_volume_name(const std::string& folder,
                              const std::function<bool(const std::string&)>& taken);

// What a DICOM import has to tell about one folder: the volume's name (or
// the folder's, when it gave none) and the loader's notes.
struct DicomFolderNotes {
  std::string name;
  std::vector<std::string> notes;
};

// The message shown after an import whose folders had something to tell:
// each folder's name, then its notes, one a line, as the text of an
// information box (HTML; names and notes are escaped). Empty when no folder
// has a note.
std::string dicom_import_notes_message(const std::vector<DicomFolderNotes>& folders);

// A volume's notes as the text of its object-tree tooltip, one a line.
std::string volume_notes_tooltip(const std::vector<std::string>& notes);

// The question asked before importing many folders.
std::string many_dicom_folders_question(std::size_t count);

} // namespace TVX
