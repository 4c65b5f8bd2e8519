/*
 * Draws a lightmapped mesh quad by quad in two passes. The base pass draws the material's texture
 * without blending or z writes. The lightmap pass multiplies the frame by the quad's lightmap page
 * with z writes on. Blend factors and ambient light are saved first and restored at the end, and
 * the material cache is invalidated because the lightmap pass replaced the bound texture.
 */
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/hw_states.h"
#include "engine/render/hw_submit.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"

namespace {

namespace rs = platform::render_state;
namespace ss = platform::stage_state;

constexpr int kQuadVertices = 4;
// The first six indices wind one way and the last six the opposite way, so a two-sided quad draws
// both facings.
constexpr std::uint16_t kQuadIndices[12] = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};
constexpr std::uint32_t kWhite = 0x00FFFFFFu;

void drawQuad(platform::Device3D& device, const float* vertices, bool twoSided, std::uint32_t flags) {
  device.drawIndexedPrimitive(platform::PrimitiveType::TriangleList, platform::vertex_format::Model, vertices,
                              kQuadVertices, kQuadIndices, twoSided ? 12 : 6, flags);
}

QxTextureRecord* materialTexture(std::int32_t slot) {
  const QxMaterial* material = slot >= 0 ? g_materials.at(static_cast<std::uint32_t>(slot)) : nullptr;
  return material ? material->current : nullptr;
}

}  // namespace

void QxHwMeshLightmapped(platform::Device3D& device, QxMeshPayload& mesh, std::uint32_t flags) {
  const QxLightMapSet& set = *mesh.lightMap;
  const std::size_t quadFloats = kQuadVertices * kQxVertexFloats;
  const std::uint32_t source = device.renderState(rs::SourceBlend);
  const std::uint32_t destination = device.renderState(rs::DestinationBlend);
  // Zero and SourceColour give destination times source: a base texel of 0.8 under a lightmap
  // value of 0.5 ends at 0.4. This only takes effect once alpha blending is enabled for the
  // lightmap pass.
  QxHwSetRenderState(device, rs::SourceBlend, platform::blend::Zero);
  QxHwSetRenderState(device, rs::DestinationBlend, platform::blend::SourceColour);
  const std::uint32_t ambient = device.lightState(platform::light_state::Ambient);
  // The pass draws under white ambient light; the saved ambient is restored afterwards.
  QxHwSetLightState(device, platform::light_state::Ambient, kWhite);
  for (std::size_t q = 0; q < set.quads.size(); ++q) {
    const QxLightMapQuad& quad = set.quads[q];
    // Stops at the first quad whose four vertices would run past either vertex array. Each quad
    // spans quadFloats floats.
    if ((q + 1) * quadFloats > set.baseVertices.size() || (q + 1) * quadFloats > set.lightMapVertices.size()) break;
    // Binding may be skipped when the slot is cached, so the base texture is bound again
    // explicitly below; the previous quad's lightmap page may still be bound.
    QxHwBindMaterial(device, quad.material, 0);
    QxHwSetRenderState(device, rs::AlphaBlendEnable, 0);
    QxHwSetTextureStageState(device, 0, ss::Address, platform::texture_address::Wrap);
    // The base pass leaves depth unwritten, and the lightmap pass writes it.
    QxHwSetRenderState(device, rs::ZWriteEnable, 0);
    QxHwBindTexture(device, materialTexture(quad.material));
    drawQuad(device, set.baseVertices.data() + q * quadFloats, quad.twoSided != 0, flags);
    // A quad without a valid page gets only its base pass.
    if (quad.page < 0 || static_cast<std::size_t>(quad.page) >= set.pages.size()) continue;
    QxHwSetRenderState(device, rs::AlphaBlendEnable, 1);
    QxHwSetTextureStageState(device, 0, ss::Address, platform::texture_address::Clamp);
    QxHwSetRenderState(device, rs::ZWriteEnable, 1);
    QxHwBindTexture(device, set.pages[static_cast<std::size_t>(quad.page)]);
    drawQuad(device, set.lightMapVertices.data() + q * quadFloats, quad.twoSided != 0, flags);
  }
  // The pass leaves blending as the frame had it, and the next material binds its texture again.
  QxHwSetRenderState(device, rs::AlphaBlendEnable, g_hwCache.blending ? 1 : 0);
  g_hwCache.material = kQxHwNoMaterial;
  QxHwSetRenderState(device, rs::SourceBlend, source);
  QxHwSetRenderState(device, rs::DestinationBlend, destination);
  QxHwSetLightState(device, platform::light_state::Ambient, ambient);
}
