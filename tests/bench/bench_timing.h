#pragma once
// The median wall time of a benchmark step over several rounds.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace vesk::bench {

// Runs `fn` `rounds` times; `count` keeps what the last round answered (rows, members).
inline double median_ms(int rounds, const std::function<std::size_t()>& fn, std::size_t& count) {
  std::vector<double> t;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    count = fn();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace vesk::bench
