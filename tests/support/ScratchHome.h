#pragma once

#include "TestData.h"

#include <string>

namespace TVX::testing {

// Moves the user's home to a scratch folder for the object's life, so that
// the preferences store ($HOME/.fltk/...) and the Documents folder the
// program reads are the test's own and never the user's.
class ScratchHome {
public:
  const std::string& path() const { return dir_.path(); }
  // Where FLTK keeps the program's user preferences.
  std::string preferences_file() const { return dir_.path() + "/.fltk/Talvex/Ombrelis.prefs"; }

private:
  TempDir dir_;
  ScopedEnv home_{"HOME", dir_.path()};
  ScopedEnv config_home_{"XDG_CONFIG_HOME", std::nullopt};
};

} // namespace TVX::testing
