// Shared by the image readers: the four-byte tags at the start of the engine's own formats.
#pragma once

#include <cstdint>

#include "engine/assets/qx_assets.h"

// True when the four bytes at `offset` spell `letters` and a 0 byte, compared case-blind.
inline bool QxImageTagAt(const QxFileSpan& image, std::uint64_t offset, const char (&letters)[4]) {
  char tag[4];
  if (!image.read(offset, tag, sizeof tag)) return false;
  return QxExtEquals({tag, sizeof tag}, {letters, sizeof letters}, 1) == 1;
}
