// One fork-join over the indices 0..count-1: body(k) for every k, concurrently, returning when all are
// done. Through the task library normally. Under ThreadSanitizer each index runs on a thread of its own,
// started and joined here: the system's task library is not instrumented, so the sanitizer cannot see
// its hand-offs (nor its reuse of task memory) and would report every access of a body; names cannot
// single out its reports either, since every frame of a body carries the library's template names. With
// plain threads the sanitizer sees the ordering exactly, and whatever it reports is a race of ours.
#pragma once

#if defined(__SANITIZE_THREAD__)
#include <thread>
#include <vector>
#else
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#endif

namespace velm {

template <class Body>
void forkJoin(int count, const Body& body) {
#if defined(__SANITIZE_THREAD__)
  std::vector<std::thread> threads;
  for (int k = 1; k < count; ++k) threads.emplace_back([&body, k] { body(k); });
  if (count > 0) body(0);
  for (std::thread& t : threads) t.join();
#else
  tbb::parallel_for(tbb::blocked_range<int>(0, count, 1), [&](const tbb::blocked_range<int>& r) {
    for (int k = r.begin(); k < r.end(); ++k) body(k);
  });
#endif
}

}  // namespace velm
