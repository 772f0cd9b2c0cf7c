#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace TVX {

// The number of cores this process may run on.
int worker_count();

// The number of workers parallel_for_workers runs for count tasks.
inline size_t workers_for(size_t count) { return std::min<size_t>(static_cast<size_t>(worker_count()), count); }

// Runs task(i, worker) for i in [0, count), handed out in order to every
// core; worker (below workers_for(count)) names the thread, so that each can
// keep a table of its own. Stops handing out work once a task fails, and
// tells whether all succeeded.
template <class Task>
bool parallel_for_workers(size_t count, Task task) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&](size_t worker) {
    for (size_t i; !failed && (i = next++) < count;)
      if (!task(i, worker))
        failed = true;
  };
  const size_t workers = workers_for(count);
  std::vector<std::thread> threads;
  for (size_t k = 1; k < workers; ++k)
    threads.emplace_back(work, k);
  work(0);
  for (auto& thread : threads)
    thread.join();
  return !failed;
}

// Runs task(i) for i in [0, count), as parallel_for_workers does.
template <class Task>
bool parallel_for(size_t count, Task task) {
  return parallel_for_workers(count, [&task](size_t i, size_t) { return task(i); });
}

} // namespace TVX
