// A loop's step count held under a limit: a loop that should pass at least one byte or word per
// step and runs past the limit is a hang, reported as a crash.
#pragma once

#include <cstddef>

inline void guard(std::size_t& steps, std::size_t limit) {
  if (++steps > limit) __builtin_trap();
}
