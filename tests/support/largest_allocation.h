// The largest single heap allocation made while a LargestAllocation lives, seen through
// AddressSanitizer's allocation hooks: a reader of damaged data must not allocate what the
// data only claims. Builds without AddressSanitizer see nothing (Available() is false).
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define CALVADRINE_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CALVADRINE_ALLOCATION_HOOKS 1
#endif
#endif
#ifndef CALVADRINE_ALLOCATION_HOOKS
#define CALVADRINE_ALLOCATION_HOOKS 0
#endif

#if CALVADRINE_ALLOCATION_HOOKS
// The sanitizer runtime's hook registration (GCC ships the runtime, not this header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace testing_support {

class LargestAllocation {
 public:
  LargestAllocation() {
    InstallOnce();
    largest_ = 0;
    watching_ = true;
  }
  ~LargestAllocation() { watching_ = false; }
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;

  static bool Available() { return CALVADRINE_ALLOCATION_HOOKS != 0; }
  std::size_t Bytes() const { return largest_; }

 private:
  static void OnAllocation(const volatile void*, std::size_t size) {
    if (!watching_) return;
    std::size_t seen = largest_;
    while (size > seen && !largest_.compare_exchange_weak(seen, size)) {
    }
  }
  static void OnFree(const volatile void*) {}

  static void InstallOnce() {
#if CALVADRINE_ALLOCATION_HOOKS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree) != 0;
    (void)installed;
#endif
  }

  static inline std::atomic<bool> watching_{false};
  static inline std::atomic<std::size_t> largest_{0};
};

}  // namespace testing_support
