#pragma once

#include "TestData.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace TVX::testing {

// Moves the user's home to a scratch folder for the object's life, so that
// the preferences store ($HOME/.fltk/...) and the Documents folder the
// program reads are the test's own and never the user's.
class ScratchHome {
public:
  ScratchHome() : old_home_(read("HOME")), old_config_(read("XDG_CONFIG_HOME")) {
    setenv("HOME", dir_.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  ~ScratchHome() {
    restore("HOME", old_home_);
    restore("XDG_CONFIG_HOME", old_config_);
  }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  const std::string& path() const { return dir_.path(); }
  // Where FLTK keeps the program's user preferences.
  std::string preferences_file() const { return dir_.path() + "/.fltk/Talvex/Ombrelis.prefs"; }

private:
  static std::optional<std::string> read(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  std::optional<std::string> old_home_;
  std::optional<std::string> old_config_;
  TempDir dir_;
};

} // namespace TVX::testing
