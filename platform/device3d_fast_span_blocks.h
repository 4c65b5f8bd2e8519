// Eight pixels at a time for the usual-case span (see device3d_fast_span.cpp), when its texels
// are nearest and affine and there is no alpha test. Every lane takes exactly the 16.16 steps
// of the pixel-at-a-time loop, so both draw the same bits. Built for x86-64 with SSE2; elsewhere
// the pixel loop draws everything. Internal to platform/.
#pragma once

#include <cstdint>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace platform::detail {

struct ModulateTables;

// A span: its first pixel and depth value, its length, and the rasteriser's slots at its first
// pixel with their change per pixel.
struct BlockSpan {
  std::uint8_t* pixel;
  std::uint8_t* depth;  // when tested
  int count;
  const float* at;
  const float* step;
};

#if defined(__SSE2__) && defined(__x86_64__)
inline constexpr bool kBlocksBuilt = true;

// What the blocks of one draw share, in vector registers, and the loop that suits the draw.
struct BlockConstants {
  struct Channel {
    __m128i texelShift, texelMask, widenLeft, widenRight, encodeRight, encodeLeft;
  };
  Channel red, green, blue;
  __m128i depthLess, depthEqual, depthGreater;  // the depth function, by ordering
  __m128i columns, rows, offsetOf;               // texel offsets (see prepareBlocks)
  float depthScale = 0, texelsWide = 0, texelsHigh = 0;
  const std::uint8_t* texels = nullptr;
  const std::uint8_t* targetEnd = nullptr;  // the ends of the target's and the depth buffer's memory
  const std::uint8_t* depthEnd = nullptr;
  bool depthWrite = false;
  // The loop for the draw, with the span's fields as arguments (all in registers).
  void (*draw)(const BlockConstants&, std::uint8_t* pixel, std::uint8_t* depth, int count, const float* at,
               const float* step) = nullptr;
};
#else
inline constexpr bool kBlocksBuilt = false;
struct BlockConstants {};
#endif

// What blocks need of a draw; depth null without the depth test.
struct BlockDraw {
  const ModulateTables* tables;
  const std::uint8_t* texels;
  int texelPitch, widthMask, heightMask;
  const std::uint8_t* depth;
  float depthScale;
  std::uint32_t depthFunction;
  bool depthWrite;
  const std::uint8_t* targetEnd;  // the ends of the target's and the depth buffer's memory
  const std::uint8_t* depthEnd;
};

// Fills `blocks` for a draw and says whether blocks can draw it: the texel channels widen and
// the target's channels encode by shifts alone, and texel offsets fit 16-bit multiply-adds.
bool prepareBlocks(BlockConstants& blocks, const BlockDraw& draw);

// Whether blocks can draw a span: eight pixels or more, or room in memory for a block from its
// first pixel (a block reads and writes back unchanged the pixels past a span's end).
inline bool blocksCover([[maybe_unused]] const BlockConstants& blocks, [[maybe_unused]] const BlockSpan& span) {
#if defined(__SSE2__) && defined(__x86_64__)
  return span.count >= 8 ||
         (blocks.targetEnd - span.pixel >= 16 && (!span.depth || blocks.depthEnd - span.depth >= 16));
#else
  return false;
#endif
}

// Draws a span that blocksCover.
inline void drawBlocks([[maybe_unused]] const BlockConstants& blocks, [[maybe_unused]] const BlockSpan& span) {
#if defined(__SSE2__) && defined(__x86_64__)
  blocks.draw(blocks, span.pixel, span.depth, span.count, span.at, span.step);
#endif
}

}  // namespace platform::detail
