/*
 * A thread-shared linear congruential generator: rand advances one atomic state with a
 * compare-and-swap loop and returns bits 16 to 30 of the new state.
 */
#include "platform/random.h"

#include <atomic>
#include <cstdint>

namespace platform {
namespace {
std::atomic<std::uint32_t> state{1};
}

int rand() {
  std::uint32_t current = state.load(std::memory_order_relaxed);
  std::uint32_t next;
  do {
    next = current * 214013u + 2531011u;
  } while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed));
  // From the initial state 1, the first result is 41.
  return static_cast<int>((next >> 16) & 0x7FFF);
}

void srand(unsigned seed) { state.store(seed, std::memory_order_relaxed); }

}  // namespace platform
