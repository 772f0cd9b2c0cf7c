/*
 * Holds the decisions of the import commands that need no window: how a kept path is opened again,
 * what a DICOM volume is called, and how questions and notes are worded. Only the check for an
 * existing folder looks at the disk; the rest works on the strings and the callback it is given.
 */
#include "fvkImportRules.h"

#include "Fle_Strings.h"

#include <filesystem>
#include <system_error>

namespace TVX {

RecentImport recent_import_kind(const std::string& path) {
  if (path.empty())
    return RecentImport::Nothing;
  std::error_code error;
  // The folder test precedes the extension test, or an existing folder "study.2019" would be
  // judged by "2019" and come out as Unknown. With the error code a missing or unreadable path
  // gives false instead of an exception.
  if (std::filesystem::is_directory(path, error))
    return RecentImport::DicomFolder;
  const std::string extension = file_extension_lower(path);
  if (extension.empty())
    return RecentImport::DicomFolder;
  if (extension == "vti" || extension == "mhd")
    return RecentImport::ImageFile;
  if (extension == "raw" || extension == "vol")
    return RecentImport::RawFile;
  return RecentImport::Unknown;
}

std::string dicom_volume_name(const std::string& folder,
                              const std::function<bool(const std::string&)>& taken) {
  const std::string base = get_base_name(folder);
  // Also true for an empty base, since nothing is found in it, so a name like ".study" falls
  // through to the whole name.
  const bool only_digits = base.find_first_not_of("0123456789") == std::string::npos;
  if (!only_digits && !taken(base))
    return base;
  std::string whole = get_file_name(folder);
  if (whole.empty())
    whole = folder;
  if (!taken(whole))
    return whole;
  // Ends only when taken says no to some number. If "study" and "study.2019" are both in use, the
  // first try is "study.2019 (2)".
  for (int copy = 2;; ++copy) {
    const std::string numbered = whole + " (" + std::to_string(copy) + ")";
    if (!taken(numbered))
      return numbered;
  }
}

std::string many_dicom_folders_question(std::size_t count) {
  return "Ombrelis has detected " + std::to_string(count) +
         " DICOM folders. If you continue to import all DICOMs, the system will might be "
         "running low on memory or may crash.\nDo you still want to continue?";
}

std::string dicom_import_notes_message(const std::vector<DicomFolderNotes>& folders) {
  std::string message;
  for (const DicomFolderNotes& folder : folders) {
    if (folder.notes.empty())
      continue;
    message += "<b>" + escape_html(folder.name) + "</b><br>";
    for (const std::string& note : folder.notes)
      message += escape_html(note) + "<br>";
  }
  return message;
}

std::string volume_notes_tooltip(const std::vector<std::string>& notes) {
  std::string tooltip;
  for (const std::string& note : notes) {
    if (!tooltip.empty())
      tooltip += '\n';
    // FLTK draws "@..." as a symbol; "@@" is a plain '@'.
    for (char c : note)
      tooltip += c == '@' ? std::string("@@") : std::string(1, c);
  }
  return tooltip;
}

} // namespace TVX
