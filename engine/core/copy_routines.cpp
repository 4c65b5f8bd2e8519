/*
 * Plain memory copies: a 16-bit row copy that skips source pixels equal to the key, leaving those
 * destination pixels untouched, and an overlap-safe byte copy.
 */
#include <cstring>

#include "engine/core/qx_display.h"

void QxCopyRowKeyed(std::uint16_t* destination, const std::uint16_t* source, int count, std::uint16_t key) {
  for (int i = 0; i < count; ++i)
    if (source[i] != key) destination[i] = source[i];
}

int QxCopyBytes(void* destination, const void* source, int length) {
  if (length > 0) std::memmove(destination, source, static_cast<std::size_t>(length));
  return length;
}
