/*
 * System helpers for a Linux desktop: UTF-8 decoding, opening files through xdg-open, finding the
 * Documents and program folders, and listing the folders that hold files. They keep no state
 * between calls and signal failure by an empty or false result, in some cases with a line on the
 * error stream. The sorted listing is built on the plain one, which hands the traversal to
 * walk_file_folders.
 */
#include "Fle_System.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <system_error>
#include <thread>

// POSIX leaves this declaration to the program; shell_execute passes it on so that the child gets
// the same environment.
extern char** environ;

namespace fs = std::filesystem;

namespace TVX {

// Decodes one UTF-8 sequence starting at s[i]; advances i past it.
static wchar_t decode_utf8(const std::string& s, std::size_t& i) {
  // The lead byte is consumed before any return, so the loop in to_wide_string advances even on
  // malformed input.
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80)
    return lead;
  int continuation = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    continuation = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3;
    code = lead & 0x07;
  } else {
    return L'\uFFFD';
  }
  for (int k = 0; k < continuation; ++k) {
    // The byte that breaks a sequence is not consumed and is decoded next as a lead byte: C3
    // followed by "A" gives U+FFFD and then "A".
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
      return L'\uFFFD';
    // Each continuation byte adds six bits: for C3 A9, 0x03 shifted left by six and combined with
    // 0x29 gives 0xE9.
    code = (code << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, values above the Unicode range and surrogates. C0 80 decodes to 0,
  // below the 0x80 required of two bytes, so it becomes U+FFFD and does not end the string as a
  // real null would.
  if (code < smallest[continuation] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return L'\uFFFD';
  return static_cast<wchar_t>(code);
}

std::wstring to_wide_string(const std::string& s) {
  std::wstring wide;
  wide.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const wchar_t c = decode_utf8(s, i);
    if (c == L'\0')
      break;
    wide.push_back(c);
  }
  return wide;
}

// A child of xdg-open is waited for by a thread of its own, so that it is
// reaped as soon as it ends (never left a zombie until the next call) and
// the GUI thread never blocks on a viewer.
static void reap_when_finished(pid_t pid) {
  std::thread([pid] {
    // A signal can interrupt the wait, so EINTR alone is retried; any other error ends the thread.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

bool shell_execute(const std::string& file, const std::string& verb) {
  if (file.empty())
    return false;
  // xdg-open knows only the default action.
  if (!verb.empty() && verb != "open")
    return false;
  // argv takes pointers to non-const characters, hence these local strings, which must stay alive
  // until the spawn call returns.
  std::string program = "xdg-open";
  std::string argument = file;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number itself instead of setting errno, so
  // any nonzero result means failure.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
    return false;
  reap_when_finished(pid);
  return true;
}

// The value of XDG_DOCUMENTS_DIR in the user-dirs file, with $HOME expanded;
// empty when the file or the line is missing.
static std::string documents_dir_from_user_dirs(const std::string& home) {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  const std::string config =
      (config_home && *config_home) ? std::string(config_home) : home + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  for (std::string line; std::getline(file, line);) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    if (line.compare(0, key.size(), key) != 0)
      continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // With home "/home/u", the value "$HOME/Docs", its quotes already stripped, becomes
    // "/home/u/Docs".
    if (value.compare(0, 5, "$HOME") == 0)
      value = home + value.substr(5);
    // Only an absolute path is accepted; after any other value the loop goes on, so a later line
    // with the same key can still supply one.
    if (!value.empty() && value.front() == '/')
      return value;
  }
  return {};
}

std::string get_special_folder(int csidl) {
  if (csidl != CSIDL_PERSONAL)
    return {};
  const char* home = std::getenv("HOME");
  if (!home || !*home)
    return {};
  const std::string documents = documents_dir_from_user_dirs(home);
  // The fallback is only composed, not checked, so the returned folder may not exist.
  return documents.empty() ? std::string(home) + "/Documents" : documents;
}

bool is_file(std::string path) {
  try {
    // A missing path gives false without a message, since exists reports it as a plain result and
    // throws only on real errors.
    return fs::exists(path) && fs::is_regular_file(path);
  } catch (const fs::filesystem_error& e) {
    std::cerr << e.what() << "\n";
    return false;
  }
}

static void report_access_error(const fs::path& path, const std::error_code& error) {
  std::cerr << "Error While Accessing : " << path.string() << " :: " << error.message() << "\n";
}

// Walks depth first in the order of a recursive directory iterator, but opens
// each folder itself, so that a folder it cannot read is reported and skipped
// instead of ending the whole walk.
static void walk_file_folders(const fs::path& root, const std::vector<std::string>& excluded_names,
                              const std::string& suffix, std::vector<std::string>& result) {
  // Holds one open iterator for each folder on the current path, the deepest last; a folder is
  // popped when its iterator reaches the end.
  std::vector<fs::directory_iterator> stack;
  std::error_code error;
  stack.emplace_back(root, error);
  if (error) {
    report_access_error(root, error);
    return;
  }
  while (!stack.empty()) {
    fs::directory_iterator& it = stack.back();
    if (it == fs::directory_iterator()) {
      stack.pop_back();
      continue;
    }
    // The entry is copied and the iterator advanced before any child is pushed: push_back may
    // reallocate the stack and leave the reference it dangling, so it must not be used after that.
    const fs::directory_entry entry = *it;
    const fs::path path = entry.path();
    it.increment(error);
    // A failed advance drops the rest of this folder, but the entry already copied is still
    // handled below.
    if (error) {
      report_access_error(path, error);
      stack.pop_back();
      error.clear();
    }

    std::error_code status_error;
    // This test follows links, so a link to a folder lands in this branch and is neither entered
    // nor listed. A status error counts as false, so an entry whose type cannot be read is passed
    // over silently.
    const bool is_directory = entry.is_directory(status_error);
    if (is_directory) {
      const std::string name = path.filename().string();
      const bool excluded =
          std::find(excluded_names.begin(), excluded_names.end(), name) != excluded_names.end();
      // Like the recursive iterator's defaults: links to folders are not followed.
      if (!excluded && !entry.is_symlink(status_error)) {
        fs::directory_iterator child(path, error);
        if (error) {
          report_access_error(path, error);
          error.clear();
        } else {
          stack.push_back(std::move(child));
        }
      }
    } else if (entry.is_regular_file(status_error)) {
      // Adds the parent once per file: "/data/a/x.txt" with suffix "/" adds "/data/a/", and a
      // second file there adds it again. Links to regular files count as well.
      result.push_back(path.parent_path().string() + suffix);
    }
  }
}

std::vector<std::string> list_file_folders(std::string folder,
                                           std::vector<std::string> excluded_names,
                                           std::string suffix) {
  std::vector<std::string> result;
  try {
    if (!fs::exists(folder) || !fs::is_directory(folder))
      return result;
    walk_file_folders(folder, excluded_names, suffix, result);
  } catch (const std::system_error& e) {
    std::cerr << "Exception occurs: " << e.what();
  }
  return result;
}

std::vector<std::string> list_file_folders_sorted(std::string folder,
                                                  std::vector<std::string> excluded_names,
                                                  std::string suffix) {
  std::vector<std::string> folders =
      list_file_folders(std::move(folder), std::move(excluded_names), std::move(suffix));
  if (folders.size() >= 2) {
    // unique removes only adjacent duplicates, so the sort has to come first.
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  }
  return folders;
}

std::string running_program_folder() {
  char path[PATH_MAX];
  // readlink writes no terminating null, so the string below is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0)
    return {};
  const std::string program(path, static_cast<size_t>(length));
  // Drops the last slash along with the program name: "/opt/app/bin/tool" gives "/opt/app/bin".
  return program.substr(0, program.rfind('/'));
}

} // namespace TVX
