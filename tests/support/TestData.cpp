/*
 * Finds shared test data through the environment, and backs the scoped helpers that change a
 * variable or make a folder and undo it in their destructors. A path that cannot be read counts as
 * absent, or as an empty folder.
 */
#include "TestData.h"

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace TVX::testing {

std::string test_data_dir() {
  const char* configured = std::getenv("OMBRELIS_DATA_DIR");
  // A variable set to the empty string counts as unset.
  if (configured && *configured)
    return configured;
  return OMBRELIS_DEFAULT_DATA_DIR;
}

std::string test_data_path(const std::string& relative) {
  return test_data_dir() + "/" + relative;
}

bool running_under_ci() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

bool data_exists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

static void set_or_unset(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
  // Copied now, since getenv's pointer need not survive the change that follows.
  if (const char* old = std::getenv(name))
    old_value_ = old;
  set_or_unset(name_, value);
}

ScopedEnv::~ScopedEnv() {
  set_or_unset(name_, old_value_);
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "ombrelis-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code error;
  fs::remove_all(path_, error);
}

std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace TVX::testing
