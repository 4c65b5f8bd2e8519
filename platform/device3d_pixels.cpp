// The pixel stage of the 3D device.
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/device3d_raster.h"
#include "platform/device3d_states.h"

namespace platform::detail {
namespace {

Rect intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// a x b / 255, rounded, for channels 0..255.
std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

std::uint32_t toChannel(float value) {
  if (!(value > 0)) return 0;
  return value >= 255.0f ? 255u : static_cast<std::uint32_t>(value + 0.5f);
}

bool passes(std::uint32_t function, std::uint32_t value, std::uint32_t reference) {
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

// The weight (0..255) a blend factor gives one channel.
std::uint32_t factor(std::uint32_t kind, std::uint32_t sourceChannel, std::uint32_t sourceAlpha,
                     std::uint32_t destinationChannel, std::uint32_t destinationAlpha) {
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

std::uint32_t packed(const Colour& c) { return c.a << 24 | c.r << 16 | c.g << 8 | c.b; }
Colour unpacked(std::uint32_t p) { return Colour{p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF, p >> 24}; }

}  // namespace

PixelStage::PixelStage(const Device3D& device) {
  namespace rs = render_state;
  namespace ss = stage_state;
  Surface& target = const_cast<Device3D&>(device).renderTarget();
  if (target.isLost()) status_ = Result::SurfaceLost;
  if (target.isLocked()) status_ = Result::Busy;
  const ViewportDesc& viewport = device.currentViewport()->viewport();
  scissor_ = intersect(Rect{viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height},
                       target.bounds());
  target_ = SurfacePixels::rows(target);
  pitch_ = target.pitch();
  bytes_ = bytesPerPixel(target.format());
  targetDecode_.emplace(target.format(), target.palette());
  encode_.emplace(target.format(), target.palette());

  if (device.renderState(rs::ZEnable) && target.zBuffer()) {
    Surface& depth = *target.zBuffer();
    if (depth.isLost()) status_ = Result::SurfaceLost;
    if (depth.isLocked()) status_ = Result::Busy;
    depth_ = SurfacePixels::rows(depth);
    depthPitch_ = depth.pitch();
    depthBytes_ = bytesPerPixel(depth.format());
    depthMask_ = depth.format().redMask;
    depthScale_ = static_cast<double>(depthMask_);
    depthFunction_ = device.renderState(rs::ZFunction);
    depthWrite_ = device.renderState(rs::ZWriteEnable) != 0;
  }

  colourOp_ = device.textureStageState(0, ss::ColourOperation);
  colourArg1_ = device.textureStageState(0, ss::ColourArgument1);
  colourArg2_ = device.textureStageState(0, ss::ColourArgument2);
  alphaOp_ = device.textureStageState(0, ss::AlphaOperation);
  alphaArg1_ = device.textureStageState(0, ss::AlphaArgument1);
  alphaArg2_ = device.textureStageState(0, ss::AlphaArgument2);
  const bool colourDisabled = colourOp_ == stage_operation::Disable;
  if (const auto& texture = device.texture(0); texture && !colourDisabled) {
    Surface& surface = texture->surface();
    if (surface.isLost()) status_ = Result::SurfaceLost;
    if (surface.isLocked()) status_ = Result::Busy;
    keyed_ = device.renderState(rs::ColourKeyEnable) != 0;
    sampler_.emplace(surface, device.textureStageState(0, ss::Address), device.textureStageState(0, ss::MagFilter),
                     device.textureStageState(0, ss::MinFilter), keyed_);
  }
  perspective_ = device.renderState(rs::TexturePerspective) != 0;
  flat_ = device.renderState(rs::ShadeMode) == shade_mode::Flat;
  specular_ = device.renderState(rs::SpecularEnable) != 0;

  alphaTest_ = device.renderState(rs::AlphaTestEnable) != 0;
  alphaFunction_ = device.renderState(rs::AlphaFunction);
  alphaReference_ = device.renderState(rs::AlphaReference) & 0xFF;
  blend_ = device.renderState(rs::AlphaBlendEnable) != 0;
  blendFactors_ = Blend{device.renderState(rs::SourceBlend), device.renderState(rs::DestinationBlend)};

  if (device.renderState(rs::FogEnable)) {
    const std::uint32_t colour = device.renderState(rs::FogColour);
    fogColour_ = Colour{colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF, 255};
    if (device.renderState(rs::FogTableMode) == fog_mode::Linear) {
      // Fog by w when the device can and the projection makes a w (perspective), else by z.
      const bool wFog = (device.info().caps.rasterCaps & raster_caps::WFog) &&
                        device.transform(TransformKind::Projection)[11] != 0;
      fog_ = wFog ? Fog::TableW : Fog::TableZ;
      fogStart_ = std::bit_cast<float>(device.renderState(rs::FogStart));
      fogEnd_ = std::bit_cast<float>(device.renderState(rs::FogEnd));
    } else if (device.renderState(rs::FogTableMode) == fog_mode::None &&
               device.lightState(light_state::FogMode) == fog_mode::Linear) {
      fog_ = Fog::Vertex;
    }
  }
}

std::uint32_t PixelStage::stageColour(std::uint32_t argument, std::uint32_t diffuse, std::uint32_t texel) const {
  return argument == stage_argument::Texture ? texel : diffuse;
}

void PixelStage::span(int y, int x0, int x1, float* at, const float* step, bool perspectiveSpan,
                      bool linearFilter) {
  std::uint8_t* row = target_ + static_cast<std::size_t>(y) * pitch_;
  std::uint8_t* depthRow = depth_ ? depth_ + static_cast<std::size_t>(y) * depthPitch_ : nullptr;
  for (int x = x0; x <= x1; ++x, [&] {
         for (int k = 0; k < slot::Count; ++k) at[k] += step[k];
       }()) {
    // Depth first, so hidden pixels cost least.
    std::uint32_t depth = 0;
    std::uint8_t* depthAt = nullptr;
    if (depthRow) {
      depth = static_cast<std::uint32_t>(std::clamp(static_cast<double>(at[slot::Z]), 0.0, 1.0) * depthScale_);
      depthAt = depthRow + static_cast<std::size_t>(x) * depthBytes_;
      if (!passes(depthFunction_, depth, readRaw(depthAt, depthBytes_) & depthMask_)) continue;
    }

    const Colour diffuse{toChannel(at[slot::R]), toChannel(at[slot::G]), toChannel(at[slot::B]),
                         toChannel(at[slot::A])};
    Colour texel{255, 255, 255, 255};
    if (sampler_) {
      float u = at[slot::U], v = at[slot::V];
      if (perspectiveSpan) {
        const float w = 1.0f / at[slot::Rhw];
        u *= w;
        v *= w;
      }
      const Texel sample = sampler_->sample(u, v, linearFilter);
      if (sample.keyed && keyed_) continue;
      texel = sample.colour;
    }

    // Stage 0: colour and alpha operations on the diffuse colour and the texel.
    const std::uint32_t d = packed(diffuse), t = packed(texel);
    Colour colour;
    switch (colourOp_) {
      case stage_operation::SelectArgument1: colour = unpacked(stageColour(colourArg1_, d, t)); break;
      case stage_operation::SelectArgument2: colour = unpacked(stageColour(colourArg2_, d, t)); break;
      case stage_operation::Modulate: {
        const Colour a = unpacked(stageColour(colourArg1_, d, t)), b = unpacked(stageColour(colourArg2_, d, t));
        colour = Colour{mul255(a.r, b.r), mul255(a.g, b.g), mul255(a.b, b.b), 0};
        break;
      }
      default: colour = diffuse; break;
    }
    switch (alphaOp_) {
      case stage_operation::SelectArgument1: colour.a = stageColour(alphaArg1_, d, t) >> 24; break;
      case stage_operation::SelectArgument2: colour.a = stageColour(alphaArg2_, d, t) >> 24; break;
      case stage_operation::Modulate:
        colour.a = mul255(stageColour(alphaArg1_, d, t) >> 24, stageColour(alphaArg2_, d, t) >> 24);
        break;
      default: colour.a = diffuse.a; break;
    }
    if (specular_) {
      colour.r = std::min(255u, colour.r + toChannel(at[slot::SR]));
      colour.g = std::min(255u, colour.g + toChannel(at[slot::SG]));
      colour.b = std::min(255u, colour.b + toChannel(at[slot::SB]));
    }

    if (fog_ != Fog::None) {
      float f = at[slot::Fog];
      if (fog_ != Fog::Vertex) {
        const float distance = fog_ == Fog::TableW ? 1.0f / at[slot::Rhw] : at[slot::Z];
        f = fogEnd_ == fogStart_ ? (distance < fogEnd_ ? 1.0f : 0.0f) : (fogEnd_ - distance) / (fogEnd_ - fogStart_);
      }
      const std::uint32_t kept = toChannel(std::clamp(f, 0.0f, 1.0f) * 255.0f);
      colour.r = mul255(colour.r, kept) + mul255(fogColour_.r, 255 - kept);
      colour.g = mul255(colour.g, kept) + mul255(fogColour_.g, 255 - kept);
      colour.b = mul255(colour.b, kept) + mul255(fogColour_.b, 255 - kept);
    }

    if (alphaTest_ && !passes(alphaFunction_, colour.a, alphaReference_)) continue;

    std::uint8_t* pixel = row + static_cast<std::size_t>(x) * bytes_;
    if (blend_) {
      const Colour under = (*targetDecode_)(readRaw(pixel, bytes_));
      const auto mix = [&](std::uint32_t s, std::uint32_t u) {
        const std::uint32_t sf = factor(blendFactors_.source, s, colour.a, u, under.a);
        const std::uint32_t df = factor(blendFactors_.destination, s, colour.a, u, under.a);
        return std::min(255u, mul255(s, sf) + mul255(u, df));
      };
      colour = Colour{mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b), mix(colour.a, under.a)};
    }
    writeRaw(pixel, bytes_, (*encode_)(colour));
    if (depthAt && depthWrite_) writeRaw(depthAt, depthBytes_, depth);
  }
}

}  // namespace platform::detail
