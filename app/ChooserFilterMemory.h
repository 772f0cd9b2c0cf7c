#pragma once

#include <cstddef>
#include <string>

namespace TVX {

// The filter list of the last chooser and the filter line the user had
// selected in it, so that the next chooser with the same list reopens on
// that line. Lists are compared and kept by their first `capacity` bytes.
class ChooserFilterMemory {
public:
  static constexpr std::size_t capacity = 1024;

  // Takes the list of a chooser about to open: a list other than the kept
  // one replaces it and starts over on the first line. Null counts as empty.
  void remember(const char* filter_list);

  const std::string& filter_list() const { return filter_list_; }
  int filter_index() const { return filter_index_; }
  void filter_index(int index) { filter_index_ = index; }

  // The one memory that every chooser of the program shares.
  static ChooserFilterMemory& shared();

private:
  std::string filter_list_;
  int filter_index_ = 0;
};

} // namespace TVX
