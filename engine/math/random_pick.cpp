/*
 * Draws from platform::rand, returning c three times in four when it is in range, else a value
 * over a 64-bit span.
 */
#include "engine/math/qx_random.h"
#include "platform/random.h"

int QxRandomPick(int a, int b, int c) {
  if (a <= c && c <= b && platform::rand() % 4 != 0) return c;
  if (b < a) return a;
  const int draws = platform::rand() % 20 + 1;
  const long long span = static_cast<long long>(b) - a + 1;
  long long value = 0;
  for (int i = 0; i < draws; ++i) value = platform::rand() % span;
  return static_cast<int>(a + value);
}
