// The project-wide random source: the classic C-runtime generator of the original platform
// (state = state * 214013 + 2531011, result = (state >> 16) & 0x7FFF), so runs repeat and
// every formula gets the 0..32767 range it was designed for.
#pragma once

namespace platform {

constexpr int kRandMax = 0x7FFF;

// The next value, 0..32767.
int rand();
// Restarts the sequence from a seed (the initial seed is 1).
void srand(unsigned seed);

}  // namespace platform
