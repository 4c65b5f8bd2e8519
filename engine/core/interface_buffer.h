// The interface buffer and its composition over the back surface. Internal to the engine.
#pragma once

#include <cstdint>

// The locked interface buffer as the 2D drawing routines reach it (null when not locked).
struct QxInterfaceTarget {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
};
extern QxInterfaceTarget g_interfaceTarget;

// Composes a rectangle (already clipped by the caller or not: it is cut to both surfaces)
// of the interface buffer over the back surface. The caller holds the engine lock.
void QxComposeRect(int x, int y, int width, int height, int keyed, float opacity);

// The 16-level blend of one 16-bit pixel: s (interface) over d (back) with weights a and b
// (each 0..16) under the masks of the layout (565: code 1 or 2; else 555).
std::uint16_t QxBlendPixel(std::uint16_t s, std::uint16_t d, int a, int b, bool layout565);
// The same for two pixels packed in a 32-bit word (low pixel first); equals two single blends.
std::uint32_t QxBlendPixelPair(std::uint32_t s, std::uint32_t d, int a, int b, bool layout565);
