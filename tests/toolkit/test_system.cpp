/*
 * Checks folder listing, file tests, UTF-8 decoding, the documents folder and the opening of files
 * in a viewer against the real file system and real processes. Tests that need files build them in
 * a TempDir of their own, and ScopedEnv points HOME or PATH at it where a lookup must end there.
 * The viewer tests put a script called xdg-open first in PATH, then watch the files it leaves and
 * the children listed in /proc. Since children belong to the whole process, a test that starts a
 * viewer also waits until it is reaped, so that later counts are not disturbed.
 */
#include "Fle_System.h"
#include "FltkTestKit.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

using namespace TVX;
using TVX::testing::run_until;
using TVX::testing::ScopedEnv;
using TVX::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary that closes at the end of the statement, so the content is written out
// before the function returns. The parent folder must exist beforehand.
void write_system_file(const std::string& path, const std::string& content = "x") {
  std::ofstream(path) << content;
}

// A missing file reads as empty text, so callers that must tell the two apart check for existence
// first.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// This process's children, the ended ones nobody reaped yet included: a
// program this process starts is one from the moment it is spawned, so no
// wait is needed to see that none was started.
int child_processes() {
  const std::string self = std::to_string(::getpid());
  int children = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Some entries of /proc are not processes, and a process may vanish between the listing and
    // the read. Neither yields a line, and both are skipped.
    if (!std::getline(stat, line))
      continue;
    // The program name stands in parentheses and may itself contain ")" or blanks, so the fields
    // are counted from the last one: "42 (a) b) S 7" leaves " S 7", state "S" and parent "7".
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos)
      continue;
    std::istringstream fields(line.substr(name_end + 1));
    std::string state, parent;
    fields >> state >> parent;
    children += parent == self;
  }
  return children;
}

// A chain of nested folders whose full path grows past PATH_MAX, built and
// removed through folder handles: its deepest folders cannot be opened by
// path, whoever runs the test (root included).
class TooDeepChain {
public:
  // Each folder is made and opened relative to its parent's handle, so no call sees the full path.
  // The parent's handle is closed once the child is open, which leaves one handle in use during
  // the descent.
  explicit TooDeepChain(const std::string& parent) : parent_(parent) {
    int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < levels; ++level) {
      mkdirat(fd, name().c_str(), 0755);
      const int child = openat(fd, name().c_str(), O_RDONLY | O_DIRECTORY);
      close(fd);
      fd = child;
    }
    // After the loop fd is the innermost folder. The file gives the walk something to find there
    // and is created empty.
    close(openat(fd, "deep_file", O_CREAT | O_WRONLY, 0644));
    close(fd);
  }
  ~TooDeepChain() { remove_level(open(parent_.c_str(), O_RDONLY | O_DIRECTORY), 0); }

  static std::string name() { return std::string(200, 'd'); }
  // Each level adds 200 characters and a slash, so the chain adds 24 * 201 = 4824 bytes, more than
  // Linux's PATH_MAX of 4096, while each name stays under the usual limit of 255.
  static constexpr int levels = 24;

private:
  // Owns fd and closes it. A folder can be removed only when empty, so the recursion goes down
  // first and deletes on the way back: the file at level 24, then each child from its parent. At
  // the deepest point 25 handles are open.
  static void remove_level(int fd, int level) {
    if (level < levels) {
      remove_level(openat(fd, name().c_str(), O_RDONLY | O_DIRECTORY), level + 1);
      unlinkat(fd, name().c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(fd, "deep_file", 0);
    }
    close(fd);
  }
  std::string parent_;
};

} // namespace

TEST(ListFileFolders, ListsTheParentOfEveryFileInWalkingOrder) {
  TempDir root;
  fs::create_directory(root.file("sub"));
  write_system_file(root.file("a.dcm"));
  write_system_file(root.file("b.dcm"));
  write_system_file(root.file("sub/c.dcm"));

  // There is one entry for each file, so the root appears twice, for a.dcm and b.dcm. Directory
  // iteration has no fixed order, hence the sort before comparing.
  auto folders = list_file_folders(root.path(), {}, "");
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{root.path(), root.path(), root.file("sub")}));

  // The sorted variant also drops the duplicate root.
  EXPECT_EQ(list_file_folders_sorted(root.path(), {}, ""),
            (std::vector<std::string>{root.path(), root.file("sub")}));
}

TEST(ListFileFolders, AppendsSuffixAndSkipsExcludedFolders) {
  TempDir root;
  fs::create_directories(root.file("keep"));
  fs::create_directories(root.file("skip/inner"));
  write_system_file(root.file("keep/1"));
  write_system_file(root.file("skip/2"));
  write_system_file(root.file("skip/inner/3"));

  // An excluded name cuts off the whole subtree: neither "skip" nor "skip/inner" is listed, though
  // both hold files.
  EXPECT_EQ(list_file_folders_sorted(root.path(), {"skip"}, "/*"),
            (std::vector<std::string>{root.file("keep") + "/*"}));
}

TEST(ListFileFolders, MissingFolderOrPlainFileGivesNothing) {
  TempDir root;
  write_system_file(root.file("file"));
  EXPECT_TRUE(list_file_folders(root.file("missing"), {}, "").empty());
  EXPECT_TRUE(list_file_folders(root.file("file"), {}, "").empty());
  EXPECT_TRUE(list_file_folders_sorted(root.file("missing"), {}, "").empty());
}

TEST(ListFileFolders, ReportsAFolderItCannotReadAndGoesOn) {
  TempDir root;
  fs::create_directories(root.file("a"));
  fs::create_directories(root.file("z"));
  write_system_file(root.file("a/1"));
  write_system_file(root.file("z/2"));
  // Declared after root, so it is destroyed first, while the parent folder that its destructor
  // opens by path still exists.
  TooDeepChain chain(root.path());

  ::testing::internal::CaptureStderr();
  const auto folders = list_file_folders_sorted(root.path(), {}, "");
  const std::string errors = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(errors.find("Error While Accessing : "), std::string::npos) << errors;
  // Nothing fixes whether the chain is visited before or after its neighbours, so both are checked
  // to show that the walk went on past the error.
  EXPECT_NE(std::find(folders.begin(), folders.end(), root.file("a")), folders.end());
  EXPECT_NE(std::find(folders.begin(), folders.end(), root.file("z")), folders.end());
}

TEST(IsFile, TrueOnlyForRegularFilesThroughLinks) {
  TempDir root;
  write_system_file(root.file("f"));
  fs::create_symlink(root.file("f"), root.file("link"));
  fs::create_directory(root.file("d"));
  EXPECT_TRUE(is_file(root.file("f")));
  EXPECT_TRUE(is_file(root.file("link")));
  EXPECT_FALSE(is_file(root.file("d")));
  EXPECT_FALSE(is_file(root.file("missing")));
  EXPECT_FALSE(is_file(""));
}

TEST(ToWideString, DecodesUtf8UpToTheFirstNull) {
  // The literal is split because a hex escape takes every hex digit that follows, and "e" is one.
  EXPECT_EQ(to_wide_string("Gr\xC3\xBC\xC3\x9F" "e"), L"Gr\u00FC\u00DFe");
  // The explicit length keeps the null inside the string; a plain literal would already end there.
  EXPECT_EQ(to_wide_string(std::string("ab\0cd", 5)), L"ab");
  // The byte FF cannot occur in UTF-8; it becomes one replacement character and decoding continues
  // with the "b".
  EXPECT_EQ(to_wide_string("a\xFF" "b"), L"a\uFFFDb");
  EXPECT_EQ(to_wide_string(""), L"");
}

TEST(SpecialFolder, DocumentsComeFromTheUserDirsFileOrHome) {
  TempDir home;
  ScopedEnv home_env("HOME", home.path());
  ScopedEnv config_env("XDG_CONFIG_HOME", home.file("config"));
  // The config folder does not exist yet, so this is the fallback under HOME.
  EXPECT_EQ(get_special_folder(CSIDL_PERSONAL), home.file("Documents"));

  fs::create_directory(home.file("config"));
  // The lookup must pass over the comment and the desktop entry, and replace $HOME in the value.
  write_system_file(home.file("config/user-dirs.dirs"),
             "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(get_special_folder(CSIDL_PERSONAL), home.file("Dokumente"));

  EXPECT_EQ(get_special_folder(0x7777), "");
}

TEST(ShellExecute, PassesThePathAsOneArgumentNeverThroughAShell) {
  TempDir bin;
  const std::string record = bin.file("record");
  // The script records its argument count and first argument in a temporary file, then renames it.
  // The record therefore appears complete, and waiting for its existence is enough.
  write_system_file(bin.file("xdg-open"),
             "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record + ".tmp'\nmv '" + record +
                 ".tmp' '" + record + "'\n");
  fs::permissions(bin.file("xdg-open"), fs::perms::owner_all);
  // The test's folder comes first, so its xdg-open is found before an installed one; the old PATH
  // stays behind it for mv.
  ScopedEnv path_env("PATH", bin.path() + ":" + std::getenv("PATH"));

  // A shell would split this name at the blank and the semicolon and run touch, which would create
  // "pwned". No file of this name is made, yet the call must return true.
  const std::string hostile = bin.file("a b;touch " + bin.file("pwned") + " $(id)'\".pdf");
  EXPECT_TRUE(shell_execute(hostile, "open"));

  run_until([&] { return fs::exists(record); }, 10.0);
  ASSERT_TRUE(fs::exists(record));
  EXPECT_EQ(read_file(record), "1\n" + hostile + "\n");
  EXPECT_FALSE(fs::exists(bin.file("pwned")));
  // The viewer has written its record; it ends and is reaped before the
  // next case counts this process's children.
  EXPECT_TRUE(run_until([] { return child_processes() == 0; }, 10.0));
}

// The children of this process that have ended and wait to be reaped.
int zombie_children() {
  int zombies = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line))
      continue;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
      continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    long parent = 0;
    rest >> state >> parent;
    // State Z marks a process that has ended but whose parent has not yet waited for it.
    if (state == 'Z' && parent == static_cast<long>(getpid()))
      ++zombies;
  }
  return zombies;
}

TEST(ShellExecute, AViewerThatEndsIsReapedWithoutAnotherCall) {
  TempDir bin;
  write_system_file(bin.file("xdg-open"), "#!/bin/sh\ntouch '" + bin.file("ran") + "'\n");
  fs::permissions(bin.file("xdg-open"), fs::perms::owner_all);
  ScopedEnv path_env("PATH", bin.path() + ":" + std::getenv("PATH"));
  // A zombie left by an earlier test is caught here instead of being blamed on the call below.
  ASSERT_EQ(zombie_children(), 0);
  shell_execute(bin.file("help.html"), "open");
  ASSERT_TRUE(run_until([&] { return fs::exists(bin.file("ran")); }, 10.0));
  EXPECT_TRUE(run_until([] { return zombie_children() == 0; }, 10.0))
      << "xdg-open is left a zombie";
}

TEST(ShellExecute, EmptyFileStartsNothing) {
  TempDir bin;
  write_system_file(bin.file("xdg-open"), "#!/bin/sh\ntouch '" + bin.file("ran") + "'\n");
  fs::permissions(bin.file("xdg-open"), fs::perms::owner_all);
  ScopedEnv path_env("PATH", bin.path() + ":" + std::getenv("PATH"));
  // Comparing with the count before the call keeps children started elsewhere out of the result.
  const int children = child_processes();
  EXPECT_FALSE(shell_execute("", "open"));
  EXPECT_EQ(child_processes(), children) << "a program was started";
  EXPECT_FALSE(fs::exists(bin.file("ran")));
}
