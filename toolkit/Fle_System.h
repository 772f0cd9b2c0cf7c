#pragma once

#include <string>
#include <vector>

namespace TVX {

// Shell folder identifiers understood by get_special_folder.
constexpr int CSIDL_PERSONAL = 0x0005; // the user's Documents folder

// UTF-8 text as a wide string, up to its first null character. Bytes that
// are not valid UTF-8 become U+FFFD.
std::wstring to_wide_string(const std::string& s);

// Applies a shell verb ("open", or empty for the default) to a file through
// xdg-open. The file is passed as its own argument, never through a shell.
// False when xdg-open could not be started (what it does with the file is
// its own business).
bool shell_execute(const std::string& file, const std::string& verb);

// The path of a special folder, or an empty string when it cannot be given.
std::string get_special_folder(int csidl);

// Whether the path names a regular file (links followed). File-system
// errors are written to the error stream and give false.
bool is_file(std::string path);

// The folder of the running program's executable (links resolved); empty
// when the system does not say.
std::string running_program_folder();

// The parent folder (followed by suffix) of every regular file under folder,
// once per file, in walking order. Folders named in excluded_names are not
// entered; a folder that cannot be read is reported and skipped.
std::vector<std::string> list_file_folders(std::string folder,
                                           std::vector<std::string> excluded_names,
                                           std::string suffix);

// list_file_folders, sorted by bytes with duplicates removed.
std::vector<std::string> list_file_folders_sorted(std::string folder,
                                                  std::vector<std::string> excluded_names,
                                                  std::string suffix);

} // namespace TVX
