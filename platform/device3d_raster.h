// The 3D device's rasteriser: triangles, lines and points of projected vertices become spans
// of pixels, and the pixel stage colours, tests and writes them by the device's states.
// Internal to platform/.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/device3d_fast_span_blocks.h"
#include "platform/device3d_pipeline.h"
#include "platform/device3d_texel.h"
#include "platform/device3d_vector_span.h"

namespace platform::detail {

// The values interpolated across a primitive, in slots of one array.
namespace slot {
constexpr int Z = 0, Rhw = 1, U = 2, V = 3, R = 4, G = 5, B = 6, A = 7, SR = 8, SG = 9, SB = 10, Fog = 11;
constexpr int Count = 16;  // padded, so a span steps all slots in whole vector registers
}  // namespace slot

// a x b / 255, rounded, for channels 0..255.
inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// A value against a reference by a compare function of device3d_states.h.
inline bool passes(std::uint32_t function, std::uint32_t value, std::uint32_t reference) {
  switch (function) {
    case compare::Never: return false;
    case compare::Less: return value < reference;
    case compare::Equal: return value == reference;
    case compare::LessEqual: return value <= reference;
    case compare::Greater: return value > reference;
    case compare::NotEqual: return value != reference;
    case compare::GreaterEqual: return value >= reference;
    default: return true;
  }
}

// The pixels of the usual case as tables: a 16-bit texel channel times a colour channel,
// already in the 16-bit target's layout (built once per pair of formats).
struct ModulateTables {
  PixelFormat texture, target;
  struct Channel {
    int shift = 0;
    std::uint32_t mask = 0;
    std::vector<std::uint16_t> products;  // [texel bits << 8 | colour]
    std::array<std::uint8_t, 64> widened{};   // texel bits to 0..255
    std::array<std::uint16_t, 256> encoded{};  // 0..255 to the target's bits
    // widened[bits] = bits << widenLeft | bits >> widenRight and encoded[value] =
    // value >> encodeRight << encodeLeft, where byShifts holds.
    int widenLeft = 0, widenRight = 0, encodeRight = 0, encodeLeft = 0;
  };
  Channel red, green, blue;
  bool byShifts = false;  // the shifts above give every channel's tables
};
const ModulateTables& modulateTables(const PixelFormat& texture, const PixelFormat& target);

// Whether spans are drawn several pixels at a time where they can (on by default): the usual
// case's blocks (device3d_fast_span_blocks.h) and the vector spans (device3d_vector_span.h).
// Tests turn it off to check them against the pixel-at-a-time loops, which draw the rest.
extern bool vectorSpans;

// The pixel stage for one draw: samples the texture of stage 0, combines it with the colours
// by the stage operations, adds specular, applies the colour key, fog and alpha test, tests and
// writes depth, blends, and writes the render target in its format.
class PixelStage {
 public:
  explicit PixelStage(const Device3D& device);
  // Ok, or why nothing can be drawn (a lost or locked target, depth buffer or texture).
  Result status() const { return status_; }
  const Rect& scissor() const { return scissor_; }
  bool textured() const { return sampler_.has_value(); }
  // Texture coordinates are interpolated divided by w (perspective-correct).
  bool perspective() const { return perspective_; }
  bool flatShading() const { return flat_; }
  const Sampler* sampler() const { return sampler_ ? &*sampler_ : nullptr; }
  // Whether the draw's spans are drawn in vector lanes (device3d_vector_span.h).
  bool vectorSpansChosen() const { return vector_.draw != nullptr; }

  // Pixels x0..x1 (inclusive) of row y; `at` holds the slots at x0 and `step` their change per
  // pixel. perspectiveSpan: the texture slots hold u / w and v / w. linearFilter: bilinear texels.
  void span(int y, int x0, int x1, const float* at, const float* step, bool perspectiveSpan, bool linearFilter);

 private:
  struct Blend {
    std::uint32_t source = 0, destination = 0;
  };
  Colour combine(const Colour& diffuse, const Colour& texel) const;
  void chooseFastSpan(const Device3D& device, const Surface& target, const Surface& texture);
  void chooseVectorSpans(const Device3D& device, const Surface& target, const Surface* texture);
  // A span by the pixel-at-a-time loops.
  void loopSpan(int y, int x0, int x1, const float* at, const float* step, bool perspectiveSpan, bool linearFilter);
  template <bool Depth, bool Rgb565, bool Linear>
  void fastSpan(int y, int x0, int x1, const float* at, const float* step, bool perspectiveSpan);
  template <int TargetBytes, int DepthBytes>
  void spanOf(int y, int x0, int x1, const float* at, const float* step, bool perspectiveSpan, bool linearFilter);

  Result status_ = Result::Ok;
  Rect scissor_;
  std::uint8_t* target_ = nullptr;
  int pitch_ = 0, bytes_ = 0;
  std::optional<ColourDecoder> targetDecode_;
  std::optional<ColourEncoder> encode_;
  std::uint8_t* depth_ = nullptr;
  int depthPitch_ = 0, depthBytes_ = 0;
  std::uint32_t depthMask_ = 0;
  double depthScale_ = 0;
  std::uint32_t depthFunction_ = 0;
  bool depthWrite_ = false;
  std::optional<Sampler> sampler_;
  // The usual case (see fastSpan), when it applies: its tables and the texture's rows.
  const ModulateTables* fast_ = nullptr;
  bool fast565_ = false;
  bool blocks_ = false;  // eight pixels at a time where the span allows (device3d_fast_span_blocks.h)
  BlockConstants blockConstants_;
  const std::uint8_t* texels_ = nullptr;
  int texelPitch_ = 0, texelWidthMask_ = 0, texelHeightMask_ = 0;
  // The spans in vector lanes, when the states allow them (vector_.draw set).
  VectorSpanDraw vector_;
  bool perspective_ = false, flat_ = false;
  std::uint32_t colourOp_ = 0, alphaOp_ = 0;
  bool colourArg1Texture_ = false, colourArg2Texture_ = false, alphaArg1Texture_ = false, alphaArg2Texture_ = false;
  bool keyed_ = false, specular_ = false;
  bool alphaTest_ = false;
  std::uint32_t alphaFunction_ = 0, alphaReference_ = 0;
  bool blend_ = false;
  Blend blendFactors_;
  // Fog: none, the vertex factor, or the table factor of w or of z.
  using Fog = VectorSpanDraw::Fog;
  Fog fog_ = Fog::None;
  float fogStart_ = 0, fogEnd_ = 0;
  Colour fogColour_;
};

// Triangles, lines and points in viewport pixels (x, y, z and 1/w in the position slots).
class Rasteriser {
 public:
  Rasteriser(PixelStage& pixels, std::uint32_t cullMode) : pixels_(pixels), cull_(cullMode) {}
  void triangle(const PipelineVertex& a, const PipelineVertex& b, const PipelineVertex& c);
  void line(const PipelineVertex& a, const PipelineVertex& b);
  void point(const PipelineVertex& a);

 private:
  void slotsOf(const PipelineVertex& v, bool perspective, float* out) const;
  PixelStage& pixels_;
  std::uint32_t cull_;
};

}  // namespace platform::detail
