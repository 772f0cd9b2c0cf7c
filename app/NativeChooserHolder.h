#pragma once

#include "NativeChooser.h"

#include <memory>

namespace TVX {

// The chooser of one command: empty until the first chooser function runs
// with it, then the same dialog object for the rest of the command, which
// reads its paths from it. The object is released with the holder.
class NativeChooserHolder {
public:
  NativeChooserHolder();
  ~NativeChooserHolder();
  NativeChooserHolder(const NativeChooserHolder&) = delete;
  NativeChooserHolder& operator=(const NativeChooserHolder&) = delete;

  // The chooser, or null while the holder is empty.
  NativeChooser* chooser() const { return chooser_.get(); }
  // The chooser, made by the installed back end when the holder is empty.
  NativeChooser& acquire();

private:
  std::unique_ptr<NativeChooser> chooser_;
};

} // namespace TVX
