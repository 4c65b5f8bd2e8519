// The pixel stage of the 3D device.
#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

#include "platform/device3d_raster.h"
#include "platform/device3d_states.h"

namespace platform::detail {
namespace {

// The result is not normalised: when the rectangles do not overlap, left may exceed right or top
// exceed bottom. The rasteriser's clipping then finds no pixel to draw.
Rect intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// A slot value as a channel 0..255, rounded (not a number gives 0).
std::uint32_t toChannel(float value) {
  // Clamps to 0..255 first, then adds 0.5 so the truncating cast rounds. For example, 127.6 gives
  // 128 and 300 gives 255.
  return static_cast<std::uint32_t>(std::min(255.0f, std::max(0.0f, value)) + 0.5f);
}

// The weight (0..255) a blend factor gives one channel.
std::uint32_t factor(std::uint32_t kind, std::uint32_t sourceChannel, std::uint32_t sourceAlpha,
                     std::uint32_t destinationChannel, std::uint32_t destinationAlpha) {
  // Any kind not listed, including a factor of one, weighs the channel fully at 255. For example,
  // SourceAlpha with alpha 128 weighs a channel by about half through mul255.
  switch (kind) {
    case blend::Zero: return 0;
    case blend::SourceColour: return sourceChannel;
    case blend::InverseSourceColour: return 255 - sourceChannel;
    case blend::SourceAlpha: return sourceAlpha;
    case blend::InverseSourceAlpha: return 255 - sourceAlpha;
    case blend::DestinationAlpha: return destinationAlpha;
    case blend::InverseDestinationAlpha: return 255 - destinationAlpha;
    case blend::DestinationColour: return destinationChannel;
    case blend::InverseDestinationColour: return 255 - destinationChannel;
    default: return 255;
  }
}

// The end of a surface's memory: spans drawn a block at a time may not read past it.
const std::uint8_t* surfaceEnd(const Surface& surface) {
  // Pitch and height are multiplied as size_t, so large surfaces do not overflow int. The
  // const_cast is there only because rows() takes a non-const surface.
  return SurfacePixels::rows(const_cast<Surface&>(surface)) +
         static_cast<std::size_t>(surface.pitch()) * static_cast<std::size_t>(surface.height());
}

}  // namespace

// Read only while a PixelStage is built, so a change affects only stages built afterwards.
bool vectorSpans = true;

// Each lost or locked check overwrites status_, so the last failing surface checked decides the
// reported result. Construction still runs to the end either way.
PixelStage::PixelStage(const Device3D& device) {
  namespace rs = render_state;
  namespace ss = stage_state;
  Surface& target = const_cast<Device3D&>(device).renderTarget();
  if (target.isLost()) status_ = Result::SurfaceLost;
  if (target.isLocked()) status_ = Result::Busy;
  const ViewportDesc& viewport = device.currentViewport()->viewport();
  // The scissor is the viewport's rectangle cut to the render target's bounds. Every primitive is
  // clipped to it.
  scissor_ = intersect(Rect{viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height},
                       target.bounds());
  target_ = SurfacePixels::rows(target);
  pitch_ = target.pitch();
  bytes_ = bytesPerPixel(target.format());
  // The decoder is used only when blending reads the target pixel back. The encoder writes every
  // pixel.
  targetDecode_.emplace(target.format(), target.palette());
  encode_.emplace(target.format(), target.palette());

  // Depth is tested only when ZEnable is set and the target has a z buffer. Otherwise depth_ stays
  // null and every span path skips depth.
  if (device.renderState(rs::ZEnable) && target.zBuffer()) {
    Surface& depth = *target.zBuffer();
    if (depth.isLost()) status_ = Result::SurfaceLost;
    if (depth.isLocked()) status_ = Result::Busy;
    depth_ = SurfacePixels::rows(depth);
    depthPitch_ = depth.pitch();
    depthBytes_ = bytesPerPixel(depth.format());
    depthMask_ = depth.format().redMask;
    // z in 0..1 maps onto 0..depthMask_. With a mask of 0xFFFF, z = 0.5 gives 32767.
    depthScale_ = static_cast<double>(depthMask_);
    depthFunction_ = device.renderState(rs::ZFunction);
    depthWrite_ = device.renderState(rs::ZWriteEnable) != 0;
  }

  // Stage 0's arguments are the texel or the diffuse colour (which is also what "current"
  // holds at the first stage).
  const auto isTexture = [&](std::uint32_t state) {
    return device.textureStageState(0, state) == stage_argument::Texture;
  };
  colourOp_ = device.textureStageState(0, ss::ColourOperation);
  colourArg1Texture_ = isTexture(ss::ColourArgument1);
  colourArg2Texture_ = isTexture(ss::ColourArgument2);
  alphaOp_ = device.textureStageState(0, ss::AlphaOperation);
  alphaArg1Texture_ = isTexture(ss::AlphaArgument1);
  alphaArg2Texture_ = isTexture(ss::AlphaArgument2);
  const bool colourDisabled = colourOp_ == stage_operation::Disable;
  const Surface* textureSurface = nullptr;
  // A disabled colour operation leaves sampler_ empty even when a texture is bound, so textured()
  // is false and spans sample nothing.
  if (const auto& texture = device.texture(0); texture && !colourDisabled) {
    Surface& surface = texture->surface();
    if (surface.isLost()) status_ = Result::SurfaceLost;
    if (surface.isLocked()) status_ = Result::Busy;
    // Set only here, so keyed_ stays false for untextured draws.
    keyed_ = device.renderState(rs::ColourKeyEnable) != 0;
    sampler_.emplace(surface, device.textureStageState(0, ss::Address), device.textureStageState(0, ss::MagFilter),
                     device.textureStageState(0, ss::MinFilter), keyed_);
    textureSurface = &surface;
  }
  perspective_ = device.renderState(rs::TexturePerspective) != 0;
  flat_ = device.renderState(rs::ShadeMode) == shade_mode::Flat;
  specular_ = device.renderState(rs::SpecularEnable) != 0;

  alphaTest_ = device.renderState(rs::AlphaTestEnable) != 0;
  alphaFunction_ = device.renderState(rs::AlphaFunction);
  // Kept to 0..255 so it compares directly with alpha channels.
  alphaReference_ = device.renderState(rs::AlphaReference) & 0xFF;
  blend_ = device.renderState(rs::AlphaBlendEnable) != 0;
  blendFactors_ = Blend{device.renderState(rs::SourceBlend), device.renderState(rs::DestinationBlend)};

  if (device.renderState(rs::FogEnable)) {
    const std::uint32_t colour = device.renderState(rs::FogColour);
    // The fog colour state packs red in bits 16..23, green in 8..15 and blue in 0..7. Alpha is
    // fixed at 255.
    fogColour_ = Colour{colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF, 255};
    if (device.renderState(rs::FogTableMode) == fog_mode::Linear) {
      // Fog by w when the device can and the projection makes a w (perspective), else by z.
      const bool wFog = (device.info().caps.rasterCaps & raster_caps::WFog) &&
                        device.transform(TransformKind::Projection)[11] != 0;
      fog_ = wFog ? Fog::TableW : Fog::TableZ;
      // These render states carry the bits of a float, so they are reinterpreted rather than
      // converted.
      fogStart_ = std::bit_cast<float>(device.renderState(rs::FogStart));
      fogEnd_ = std::bit_cast<float>(device.renderState(rs::FogEnd));
    } else if (device.renderState(rs::FogTableMode) == fog_mode::None &&
               device.lightState(light_state::FogMode) == fog_mode::Linear) {
      fog_ = Fog::Vertex;
    }
  }
  // The fast case is chosen first because chooseVectorSpans reads fast_ to pick fixed-point steps.
  if (textureSurface) chooseFastSpan(device, target, *textureSurface);
  chooseVectorSpans(device, target, textureSurface);
}

// The usual case of fastSpan: see device3d_fast_span.cpp for what it covers.
void PixelStage::chooseFastSpan(const Device3D& device, const Surface& target, const Surface& texture) {
  const PixelFormat& format = texture.format();
  // Texel channels of one to six bits, as the modulate tables hold them.
  const auto tableChannel = [](std::uint32_t mask) { return mask != 0 && (mask >> std::countr_zero(mask)) <= 63; };
  const bool rgb16 = [&](const PixelFormat& f) {
    return f.bitsPerPixel == 16 && (f.flags & pixel_flag::Rgb) && !(f.flags & pixel_flag::PaletteIndexed8) &&
           tableChannel(f.redMask) && tableChannel(f.greenMask) && tableChannel(f.blueMask);
  }(format);
  const bool targetRgb16 = target.format().bitsPerPixel == 16 && (target.format().flags & pixel_flag::Rgb) &&
                           target.format().alphaMask == 0;
  const bool powerOfTwo = std::has_single_bit(static_cast<unsigned>(texture.width())) &&
                          std::has_single_bit(static_cast<unsigned>(texture.height()));
  // Exactly one argument must be the texel, so the colour is texel times diffuse.
  const bool modulate = colourOp_ == stage_operation::Modulate && colourArg1Texture_ != colourArg2Texture_;
  const bool diffuseAlpha = (alphaOp_ == stage_operation::SelectArgument1 && !alphaArg1Texture_) ||
                            (alphaOp_ == stage_operation::SelectArgument2 && !alphaArg2Texture_) ||
                            alphaOp_ == stage_operation::Disable;
  // The tables cover no colour key, specular, fog or blending. Alpha test instead rules out only
  // the blocks, further down.
  const bool plain = !(keyed_ && texture.colourKey()) && !specular_ && fog_ == Fog::None && !blend_;
  // Depth, when present, must be two bytes. Only wrap addressing is allowed, because coordinates
  // are wrapped by masking with the size minus one.
  if (!rgb16 || !targetRgb16 || !powerOfTwo || !modulate || !diffuseAlpha || !plain || (depth_ && depthBytes_ != 2) ||
      device.textureStageState(0, stage_state::Address) != texture_address::Wrap)
    return;
  fast_ = &modulateTables(format, target.format());
  fast565_ = format == formats::Rgb565;
  texels_ = SurfacePixels::rows(const_cast<Surface&>(texture));
  texelPitch_ = texture.pitch();
  // For a 256-texel width the mask is 255, so u & 255 wraps the coordinate.
  texelWidthMask_ = texture.width() - 1;
  texelHeightMask_ = texture.height() - 1;
  const BlockDraw draw{fast_, texels_, texelPitch_, texelWidthMask_, texelHeightMask_, depth_,
                       static_cast<float>(depthScale_), depthFunction_, depthWrite_,
                       surfaceEnd(target), depth_ ? surfaceEnd(*target.zBuffer()) : nullptr};
  // prepareBlocks fills blockConstants_, and blocks are used only if it succeeds.
  blocks_ = vectorSpans && !alphaTest_ && prepareBlocks(blockConstants_, draw);
}

// The vector spans take the usual case (with its fixed-point steps) and, with the general loop's
// steps, the states device3d_vector_span.h lists.
void PixelStage::chooseVectorSpans(const Device3D& device, const Surface& target, const Surface* texture) {
  // Vector spans need a 16-bit target and, when depth is on, a 16-bit depth buffer using all 16
  // bits. Returning here, before prepareVectorSpans, leaves the draw unprepared for vector lanes.
  if (!vectorSpans || bytes_ != 2 || (depth_ && (depthBytes_ != 2 || depthMask_ != 0xFFFF))) return;
  VectorSpanDraw& draw = vector_;
  // With the fast case chosen, vector spans step the usual case in fixed point.
  draw.fixedSteps = fast_ != nullptr;
  draw.target = target_;
  draw.targetEnd = surfaceEnd(target);
  draw.targetPitch = pitch_;
  draw.depth = depth_;
  draw.depthEnd = depth_ ? surfaceEnd(*target.zBuffer()) : nullptr;
  draw.depthPitch = depthPitch_;
  draw.depthScale = static_cast<float>(depthScale_);
  draw.depthFunction = depthFunction_;
  draw.depthWrite = depthWrite_;
  if (sampler_) {
    const std::uint32_t address = device.textureStageState(0, stage_state::Address);
    // Only wrap and clamp addressing have vector forms, so any other mode leaves the draw
    // unprepared.
    if (address != texture_address::Wrap && address != texture_address::Clamp) return;
    draw.texels = SurfacePixels::rows(const_cast<Surface&>(*texture));
    draw.texelPitch = texture->pitch();
    draw.texelsWide = texture->width();
    draw.texelsHigh = texture->height();
    draw.clamp = address == texture_address::Clamp;
    // The key range is copied only when keying is on and the texture has a key.
    draw.keyed = keyed_ && texture->colourKey();
    if (draw.keyed) {
      draw.keyLow = texture->colourKey()->low;
      draw.keyHigh = texture->colourKey()->high;
    }
  }
  // Each operation as combine() makes it: the first argument alone, or the product of both.
  const auto operation = [](std::uint32_t op, bool firstTexture, bool secondTexture) {
    switch (op) {
      case stage_operation::SelectArgument1: return VectorSpanDraw::Operation{false, firstTexture, false};
      case stage_operation::SelectArgument2: return VectorSpanDraw::Operation{false, secondTexture, false};
      case stage_operation::Modulate: return VectorSpanDraw::Operation{true, firstTexture, secondTexture};
      default: return VectorSpanDraw::Operation{};
    }
  };
  draw.colour = operation(colourOp_, colourArg1Texture_, colourArg2Texture_);
  draw.alpha = operation(alphaOp_, alphaArg1Texture_, alphaArg2Texture_);
  draw.specular = specular_;
  draw.fog = fog_;
  draw.fogStart = fogStart_;
  draw.fogEnd = fogEnd_;
  draw.fogRed = fogColour_.r;
  draw.fogGreen = fogColour_.g;
  draw.fogBlue = fogColour_.b;
  draw.alphaTest = alphaTest_;
  draw.alphaFunction = alphaFunction_;
  draw.alphaReference = alphaReference_;
  draw.blend = blend_;
  draw.sourceBlend = blendFactors_.source;
  draw.destinationBlend = blendFactors_.destination;
  prepareVectorSpans(draw, target.format(), texture ? &texture->format() : nullptr);
}

// Stage 0 of a pixel: the colour and alpha operations on the diffuse colour and the texel.
[[gnu::always_inline]] inline Colour PixelStage::combine(const Colour& diffuse, const Colour& texel) const {
  // Modulate's alpha of 0 is only a placeholder: the alpha switch below always sets out.a.
  Colour out;
  switch (colourOp_) {
    case stage_operation::SelectArgument1: out = colourArg1Texture_ ? texel : diffuse; break;
    case stage_operation::SelectArgument2: out = colourArg2Texture_ ? texel : diffuse; break;
    case stage_operation::Modulate: {
      const Colour& one = colourArg1Texture_ ? texel : diffuse;
      const Colour& two = colourArg2Texture_ ? texel : diffuse;
      // mul255 rounds the product. For example, 200 and 128 give 100.
      out = Colour{mul255(one.r, two.r), mul255(one.g, two.g), mul255(one.b, two.b), 0};
      break;
    }
    // Disable and any unlisted operation pass the diffuse colour through.
    default: out = diffuse; break;
  }
  switch (alphaOp_) {
    case stage_operation::SelectArgument1: out.a = alphaArg1Texture_ ? texel.a : diffuse.a; break;
    case stage_operation::SelectArgument2: out.a = alphaArg2Texture_ ? texel.a : diffuse.a; break;
    case stage_operation::Modulate:
      out.a = mul255(alphaArg1Texture_ ? texel.a : diffuse.a, alphaArg2Texture_ ? texel.a : diffuse.a);
      break;
    default: out.a = diffuse.a; break;
  }
  return out;
}

void PixelStage::span(int y, int x0, int x1, const float* at, const float* step, bool perspectiveSpan,
                      bool linearFilter) {
  // Blocks handle only affine spans with nearest texels. The addresses assume two bytes per pixel,
  // which chooseFastSpan already required of both target and depth.
  if (blocks_ && !perspectiveSpan && !linearFilter) {
    const auto row = static_cast<std::size_t>(y), first = static_cast<std::size_t>(x0);
    const BlockSpan blockSpan{target_ + row * pitch_ + first * 2,
                              depth_ ? depth_ + row * depthPitch_ + first * 2 : nullptr, x1 - x0 + 1, at, step};
    // blocksCover decides whether this span suits the blocks. If it does not, the span falls
    // through to the other paths.
    if (blocksCover(blockConstants_, blockSpan)) return drawBlocks(blockConstants_, blockSpan);
  }
  // Vector spans come next, and the pixel-at-a-time loops take whatever remains.
  if (vector_.draw) return vector_.draw(vector_, VectorSpan{y, x0, x1, at, step, perspectiveSpan, linearFilter});
  loopSpan(y, x0, x1, at, step, perspectiveSpan, linearFilter);
}

// Out of line, so the way to the blocks above needs no stack frame.
[[gnu::noinline]] void PixelStage::loopSpan(int y, int x0, int x1, const float* at, const float* step,
                                            bool perspectiveSpan, bool linearFilter) {
  if (fast_) {
    // Each integral-constant argument becomes a compile-time bool, so the four depth and 565
    // choices each get their own instantiation. Linear filtering is still chosen per span.
    const auto fast = [&](auto depth, auto rgb565) {
      if (linearFilter) return fastSpan<depth(), rgb565(), true>(y, x0, x1, at, step, perspectiveSpan);
      fastSpan<depth(), rgb565(), false>(y, x0, x1, at, step, perspectiveSpan);
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (depth_) return fast565_ ? fast(Yes{}, Yes{}) : fast(Yes{}, No{});
    return fast565_ ? fast(No{}, Yes{}) : fast(No{}, No{});
  }
  // The common widths get loops of their own.
  const int depthBytes = depth_ ? depthBytes_ : -1;
  if (bytes_ == 2 && depthBytes == 2) return spanOf<2, 2>(y, x0, x1, at, step, perspectiveSpan, linearFilter);
  if (bytes_ == 2 && depthBytes == -1) return spanOf<2, -1>(y, x0, x1, at, step, perspectiveSpan, linearFilter);
  if (bytes_ == 4 && depthBytes == 2) return spanOf<4, 2>(y, x0, x1, at, step, perspectiveSpan, linearFilter);
  // 0 means the width is read from bytes_ or depthBytes_ at run time, covering every remaining
  // combination.
  if (depthBytes == -1) return spanOf<0, -1>(y, x0, x1, at, step, perspectiveSpan, linearFilter);
  spanOf<0, 0>(y, x0, x1, at, step, perspectiveSpan, linearFilter);
}

// TargetBytes and DepthBytes: the widths of target and depth pixels, 0 when only known at run
// time; DepthBytes -1: no depth test. The slots live in locals stepped once per pixel.
template <int TargetBytes, int DepthBytes>
void PixelStage::spanOf(int y, int x0, int x1, const float* at, const float* step, bool perspectiveSpan,
                        bool linearFilter) {
  const int bytes = TargetBytes ? TargetBytes : bytes_;
  const int depthBytes = DepthBytes > 0 ? DepthBytes : depthBytes_;
  std::uint8_t* pixel = target_ + static_cast<std::size_t>(y) * pitch_ + static_cast<std::size_t>(x0) * bytes;
  // With no depth, depthAt is null, and the loop's increment adds 0 to it.
  std::uint8_t* depthAt = DepthBytes >= 0 ? depth_ + static_cast<std::size_t>(y) * depthPitch_ +
                                                static_cast<std::size_t>(x0) * depthBytes
                                          : nullptr;
  float z = at[slot::Z], rhw = at[slot::Rhw], u = at[slot::U], v = at[slot::V];
  float r = at[slot::R], g = at[slot::G], b = at[slot::B], a = at[slot::A];
  const float dz = step[slot::Z], drhw = step[slot::Rhw], du = step[slot::U], dv = step[slot::V];
  const float dr = step[slot::R], dg = step[slot::G], db = step[slot::B], da = step[slot::A];
  // Specular and fog slots are rarely on: stepped from their start by the pixel's offset.
  const float* extraAt = at + slot::SR;
  const float* extraStep = step + slot::SR;
  const float depthScale16 = static_cast<float>(depthScale_);

  // A continue still runs these increments, so a skipped pixel advances every slot and pointer.
  for (int x = x0; x <= x1; ++x, pixel += bytes, depthAt += DepthBytes >= 0 ? depthBytes : 0, z += dz,
           rhw += drhw, u += du, v += dv, r += dr, g += dg, b += db, a += da) {
    // Depth first, so hidden pixels cost least.
    std::uint32_t depth = 0;
    if constexpr (DepthBytes >= 0) {
      // Clamped z is scaled and truncated: 0.25 times 65535 gives 16383. Two-byte depth scales in
      // float; other widths scale in double.
      const float held = std::min(1.0f, std::max(0.0f, z));
      depth = DepthBytes == 2 ? static_cast<std::uint32_t>(held * depthScale16)
                              : static_cast<std::uint32_t>(static_cast<double>(held) * depthScale_);
      // The new depth is the value and the stored depth, masked, is the reference, so Less passes
      // a pixel nearer than the stored one.
      if (!passes(depthFunction_, depth, readRaw<DepthBytes>(depthAt, depthBytes) & depthMask_)) continue;
    }

    const Colour diffuse{toChannel(r), toChannel(g), toChannel(b), toChannel(a)};
    // Without a texture the texel is white, so texture arguments act as 255.
    Colour texel{255, 255, 255, 255};
    if (sampler_) {
      float tu = u, tv = v;
      // The slots hold u times 1/w, so dividing by the interpolated 1/w restores u. An rhw of 0.5
      // multiplies by 2.
      if (perspectiveSpan) {
        const float w = 1.0f / rhw;
        tu *= w;
        tv *= w;
      }
      const Texel sample = linearFilter ? sampler_->bilinear(tu, tv) : sampler_->nearest(tu, tv);
      // A keyed texel drops the whole pixel: neither colour nor depth is written.
      if (sample.keyed && keyed_) continue;
      texel = sample.colour;
    }
    Colour colour = combine(diffuse, texel);

    if (specular_ || fog_ != Fog::None) {
      const auto offset = static_cast<float>(x - x0);
      const auto extra = [&](int k) { return extraAt[k - slot::SR] + extraStep[k - slot::SR] * offset; };
      if (specular_) {
        // Specular is added with saturation at 255.
        colour.r = std::min(255u, colour.r + toChannel(extra(slot::SR)));
        colour.g = std::min(255u, colour.g + toChannel(extra(slot::SG)));
        colour.b = std::min(255u, colour.b + toChannel(extra(slot::SB)));
      }
      if (fog_ != Fog::None) {
        float f = extra(slot::Fog);
        if (fog_ != Fog::Vertex) {
          const float distance = fog_ == Fog::TableW ? 1.0f / rhw : z;
          // Distance equal to start keeps the full colour, and distance equal to end is all fog.
          // With start 10 and end 50, distance 30 gives 0.5. Equal ends make a hard step at end.
          f = fogEnd_ == fogStart_ ? (distance < fogEnd_ ? 1.0f : 0.0f)
                                   : (fogEnd_ - distance) / (fogEnd_ - fogStart_);
        }
        // 0.5 gives a kept weight of 128, leaving 127 for the fog colour.
        const std::uint32_t kept = toChannel(std::min(1.0f, std::max(0.0f, f)) * 255.0f);
        colour.r = mul255(colour.r, kept) + mul255(fogColour_.r, 255 - kept);
        colour.g = mul255(colour.g, kept) + mul255(fogColour_.g, 255 - kept);
        colour.b = mul255(colour.b, kept) + mul255(fogColour_.b, 255 - kept);
      }
    }

    // The alpha test runs after specular and fog and before blending. A failing pixel writes
    // neither colour nor depth.
    if (alphaTest_ && !passes(alphaFunction_, colour.a, alphaReference_)) continue;

    if (blend_) {
      const Colour under = (*targetDecode_)(readRaw<TargetBytes>(pixel, bytes));
      const auto mix = [&](std::uint32_t s, std::uint32_t d) {
        // Each channel's weights may depend on that channel. For example, SourceAlpha over
        // InverseSourceAlpha with alpha 64, s = 200 and d = 100 gives 50 + 75 = 125, and sums
        // above 255 are clamped.
        const std::uint32_t sf = factor(blendFactors_.source, s, colour.a, d, under.a);
        const std::uint32_t df = factor(blendFactors_.destination, s, colour.a, d, under.a);
        return std::min(255u, mul255(s, sf) + mul255(d, df));
      };
      // Alpha is blended with the same factors, passing each alpha as its own channel.
      colour = Colour{mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b), mix(colour.a, under.a)};
    }
    writeRaw<TargetBytes>(pixel, (*encode_)(colour), bytes);
    // Depth is written after colour, and only when depth writes are on.
    if constexpr (DepthBytes >= 0)
      if (depthWrite_) writeRaw<DepthBytes>(depthAt, depth, depthBytes);
  }
}

}  // namespace platform::detail
