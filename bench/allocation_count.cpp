/*
 * Replaces the global scalar operator new and delete. Each new call bumps a relaxed atomic counter
 * that AllocationCount reads and takes its block from std::malloc, which is why both deletes
 * release with std::free.
 */
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocationsMade{0};
}  // namespace

void* operator new(std::size_t size) {
  allocationsMade.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace bench_support {

long long AllocationCount() { return allocationsMade.load(std::memory_order_relaxed); }

}  // namespace bench_support
