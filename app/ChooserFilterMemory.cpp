/*
 * Carries the picked filter line from one chooser to the next for as long as they offer the same
 * filter list.
 */
#include "ChooserFilterMemory.h"

#include <string_view>

namespace TVX {

void ChooserFilterMemory::remember(const char* filter_list) {
  const std::string_view list = filter_list ? filter_list : "";
  const std::string kept(list.substr(0, capacity));
  if (kept == filter_list_)
    return;
  // An index into the old list means nothing in the new one, so both change together.
  filter_list_ = kept;
  filter_index_ = 0;
}

ChooserFilterMemory& ChooserFilterMemory::shared() {
  static ChooserFilterMemory memory;
  return memory;
}

} // namespace TVX
