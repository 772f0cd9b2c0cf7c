#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace TVX {

// The number of cores this process may run on.
int worker_count();

// Runs task(i) for i in [0, count), handed out in order to every core; stops
// handing out work once a task fails, and tells whether all succeeded.
template <class Task>
bool parallel_for(size_t count, Task task) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i; !failed && (i = next++) < count;)
      if (!task(i))
        failed = true;
  };
  const size_t workers = std::min<size_t>(static_cast<size_t>(worker_count()), count);
  std::vector<std::thread> threads;
  for (size_t k = 1; k < workers; ++k)
    threads.emplace_back(work);
  work();
  for (auto& thread : threads)
    thread.join();
  return !failed;
}

} // namespace TVX
