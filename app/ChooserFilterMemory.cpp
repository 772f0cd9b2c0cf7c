#include "ChooserFilterMemory.h"

#include <cstring>

namespace TVX {

void ChooserFilterMemory::remember(const char* filter_list) {
  const char* list = filter_list ? filter_list : "";
  const std::string kept(list, strnlen(list, capacity));
  if (kept == filter_list_)
    return;
  filter_list_ = kept;
  filter_index_ = 0;
}

ChooserFilterMemory& ChooserFilterMemory::shared() {
  static ChooserFilterMemory memory;
  return memory;
}

} // namespace TVX
