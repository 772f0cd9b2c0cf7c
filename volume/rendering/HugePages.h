#pragma once

#include <cstddef>

namespace TVX {

// Asks the kernel to back the untouched memory at [data, data + bytes) with
// huge pages where it can. Filling a few hundred megabytes of new memory
// page by small page costs a fault every 4 KiB, which on a virtual machine
// can take longer than the work that fills them. Harmless where huge pages
// are off or the block is small; the memory is freed as usual.
void advise_huge_pages(void* data, std::size_t bytes);

} // namespace TVX
