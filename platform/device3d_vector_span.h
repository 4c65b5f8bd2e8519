// Spans of the pixel stage drawn several pixels at a time in vector lanes, bit for bit as the
// pixel-at-a-time loops draw them: a 16-bit target without alpha, no depth test or a 16-bit one,
// no texture or a 16-bit one (repeated with power-of-two sides, or clamped), nearest or
// bilinear texels, affine or perspective-correct, with the stage's colour and alpha operations,
// colour key, specular, fog, alpha test and blending. Each lane does what the loop does for its
// pixel, in the same float and integer operations; where the loop sums a value pixel by pixel,
// the sums are made one after the other and turned into lanes. The code is compiled for the
// x86-64 baseline (four lanes) and for AVX2 (eight), and a draw takes the version of the best
// set the processor has. Internal to platform/.
#pragma once

#include <cstdint>

#include "platform/pixel_format.h"

namespace platform::detail {

// A channel of a 16-bit pixel: `bits` (4 to 8, 0: absent) from bit `shift`, widened to 0..255
// by repeating its top bits.
struct LaneChannel {
  int shift = 0, bits = 0;
};

// One span: pixels x0..x1 of row y, the rasteriser's slots at x0 and their change per pixel.
struct VectorSpan {
  int y, x0, x1;
  const float* at;
  const float* step;
  bool perspective;  // the texture slots hold u / w and v / w
  bool linear;       // bilinear texels
};

// What the spans of one draw share (the pixel stage's states).
struct VectorSpanDraw {
  // The values across a span are stepped as the general loop steps them (a float sum per pixel)
  // or, for the usual case, as its own loop does (16.16 fixed point between the held ends).
  bool fixedSteps = false;

  std::uint8_t* target = nullptr;
  const std::uint8_t* targetEnd = nullptr;  // the end of the target's memory
  int targetPitch = 0;
  LaneChannel targetRed, targetGreen, targetBlue;

  std::uint8_t* depth = nullptr;  // null: no depth test
  const std::uint8_t* depthEnd = nullptr;
  int depthPitch = 0;
  float depthScale = 0;
  std::uint32_t depthFunction = 0;
  bool depthWrite = false;

  const std::uint8_t* texels = nullptr;  // null: no texture, texels read as white
  int texelPitch = 0, texelsWide = 0, texelsHigh = 0;
  bool clamp = false;  // else repeated
  LaneChannel texelRed, texelGreen, texelBlue, texelAlpha;  // alpha absent: opaque
  bool keyed = false;
  std::uint32_t keyLow = 0, keyHigh = 0;

  // Stage 0: colour and alpha each take the diffuse value, the texel's, or the product of two.
  struct Operation {
    bool product = false;
    bool firstTexture = false, secondTexture = false;  // the arguments (one when not a product)
  };
  Operation colour, alpha;

  bool specular = false;
  enum class Fog { None, Vertex, TableW, TableZ } fog = Fog::None;
  float fogStart = 0, fogEnd = 0;
  std::uint32_t fogRed = 0, fogGreen = 0, fogBlue = 0;

  bool alphaTest = false;
  std::uint32_t alphaFunction = 0, alphaReference = 0;

  bool blend = false;
  std::uint32_t sourceBlend = 0, destinationBlend = 0;

  // Set by prepareVectorSpans: the target and texture (if any) have the 5-6-5 layout.
  bool rgb565 = false;

  // The function for the instruction set and the states (set by prepareVectorSpans).
  using Function = void (*)(const VectorSpanDraw&, const VectorSpan&);
  Function draw = nullptr;
};

// Checks the formats against what the lanes compute, fills in their channels and chooses the
// version; false when the lanes cannot draw the draw (the loops draw it then).
bool prepareVectorSpans(VectorSpanDraw& draw, const PixelFormat& target, const PixelFormat* texture);

// The instruction sets the lanes are compiled for, the second including the first.
enum class VectorSet { Baseline, Avx2 };
// The best of them that this processor and its system run.
VectorSet processorVectorSet();
// The set the draws prepared from now on use: the one asked for, or the processor's best where
// that is lower. It starts as the processor's best; the tests lower it to check every version.
void useVectorSet(VectorSet set);
VectorSet vectorSet();

}  // namespace platform::detail
