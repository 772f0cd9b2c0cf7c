#include "ParallelFor.h"

#include <sched.h>

namespace TVX {

int worker_count() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof(cores), &cores) == 0)
    return std::max(1, CPU_COUNT(&cores));
  return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace TVX
