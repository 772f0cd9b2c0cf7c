#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace TVX::testing {

// The folder of shared test data: $OMBRELIS_DATA_DIR, else the build's default
// (the shared data folder beside the work tree).
std::string test_data_dir();

// The absolute path of a file or folder inside the test data folder.
std::string test_data_path(const std::string& relative);

// Whether a file or folder exists (no exception).
bool data_exists(const std::string& path);

// Whether the tests run under CI, where missing data is a failure, not a skip.
bool running_under_ci();

// The names of the entries of a folder, sorted; none when it cannot be read.
std::vector<std::string> files_in(const std::string& folder);

// Sets an environment variable (or unsets it, given no value) for the
// object's life, then puts back what was there.
class ScopedEnv {
public:
  ScopedEnv(const char* name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* name_;
  std::optional<std::string> old_value_;
};

// A scratch folder removed when the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

} // namespace TVX::testing

// Skips the test when the data is missing, or fails it under CI.
#define OMBRELIS_REQUIRE_DATA(relative)                                                       \
  do {                                                                                        \
    const std::string required_data_ = ::TVX::testing::test_data_path(relative);              \
    if (!::TVX::testing::data_exists(required_data_)) {                                       \
      if (::TVX::testing::running_under_ci())                                                 \
        FAIL() << "test data missing under CI: " << required_data_;                           \
      GTEST_SKIP() << "test data missing: " << required_data_;                                \
    }                                                                                         \
  } while (0)
