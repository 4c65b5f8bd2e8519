// Eight pixels at a time for the usual-case span (see device3d_fast_span.cpp), when its texels
// are nearest and affine and there is no alpha test. Every lane takes exactly the 16.16 steps
// of the pixel-at-a-time loop, so both draw the same bits. Internal to platform/.
#pragma once

#include <cstdint>

#include "platform/device3d_raster.h"

namespace platform::detail {

// Depth, red, green, blue, u and v of a span in 16.16 fixed point at its first pixel, with
// their steps per pixel, all in wrapping 32-bit arithmetic (the loops read only the bits that
// stay exact in it: whole parts within 0..65535 and texel indices within 16 bits).
struct SpanLanes {
  enum { Z, R, G, B, U, V, Count };
  std::uint32_t at[Count], step[Count];
};

// Where a block span draws and what it reads.
struct BlockSpan {
  std::uint8_t* pixel;  // the first pixel of the span
  std::uint8_t* depth;  // its depth value (when tested)
  int count;            // pixels; at least 8
  const std::uint8_t* texels;
  int texelPitch, widthMask, heightMask;
  std::uint32_t depthFunction;
  bool depthWrite;
};

// Whether blocks can draw with these tables and this texture: the texel channels widen and
// the target's channels encode by shifts alone, and texel offsets fit the lanes' 16-bit
// multiply-add.
bool blocksFit(const ModulateTables& tables, int texelPitch, int widthMask, int heightMask);

// Draws the span (Depth: with the depth test). Only where blocks are built (x86-64 with SSE2).
template <bool Depth>
void drawBlocks(const BlockSpan& span, const SpanLanes& lanes, const ModulateTables& tables);

#if defined(__SSE2__) && defined(__x86_64__)
inline constexpr bool kBlocksBuilt = true;
#else
inline constexpr bool kBlocksBuilt = false;
#endif

}  // namespace platform::detail
