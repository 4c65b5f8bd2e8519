// The drawing pass of render textures: silhouettes of mesh nodes on the 3D device.
#include "engine/render/render_texture.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/render/device_texture.h"
#include "engine/render/hw_states.h"
#include "engine/render/material.h"
#include "engine/render/render_pass.h"
#include "engine/scene/node.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"

namespace {

namespace rs = platform::render_state;

// The viewport is inset by this on every side, so a 64 x 64 texture is drawn into the 60 x 60
// square from (2, 2).
constexpr int kBorder = 2;  // pixels at each edge of the texture that are never drawn

// The node's transform into the camera's space: its chain-flagged local matrices up to the
// first ancestor already placed in this pass, else through the camera's view matrix.
void PlaceNode(QxNode& node, const float* cameraView) {
  // Local matrices are accumulated from the node upwards, the node's own first; a link without the
  // chain flag is passed through without adding its matrix.
  float product[12];
  QxMatrixIdentity(product);
  const float* reached = cameraView;
  for (const QxNode* at = &node; at; at = at->parent) {
    // The node's own flag is ignored, so one left over from an earlier pass never stops it being
    // recomputed. An ancestor placed earlier in this list ends the walk, and when there is none
    // the walk reaches the root and the camera's view.
    if (at != &node && at->viewComputed) {
      reached = at->view;
      break;
    }
    if (at->chain) QxMatrixMultiply(product, product, at->local);
  }
  // The node is marked so that its descendants later in the list reuse its matrix.
  QxMatrixMultiply43By44(node.view, product, reached);
  node.viewComputed = 1;
}

QxMeshPayload* DrawableMesh(const QxNode& node) {
  QxMeshPayload* mesh = QxNodeMesh(&node);
  if (!mesh || mesh->vertexCount <= 0 || !mesh->currentVertices() || mesh->listLength <= 0 || mesh->kindSummary != 0)
    return nullptr;
  return mesh;
}

// Indices of the first drawn-limit triangles, (third, second, first) and for a two-sided one
// also (first, second, third); counts the two-sided ones in the frame statistics.
void BuildIndices(QxMeshPayload& mesh, std::vector<std::uint16_t>& indices) {
  indices.clear();
  QxMeshForEachDrawnPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    const std::int32_t* w = record.words;
    // Records of any other primitive kind add nothing.
    if (w[0] != kQxPrimitiveTriangle) return;
    indices.insert(indices.end(), {static_cast<std::uint16_t>(w[5]), static_cast<std::uint16_t>(w[4]),
                                   static_cast<std::uint16_t>(w[3])});
    // A non-zero word 2 also sends the opposite winding, so both orders of the face reach the
    // device.
    if (w[2]) {
      indices.insert(indices.end(), {static_cast<std::uint16_t>(w[3]), static_cast<std::uint16_t>(w[4]),
                                     static_cast<std::uint16_t>(w[5])});
      ++g_qx.statSecond;
    }
  });
}

void DrawNode(platform::Device3D& device, QxNode& node, std::vector<std::uint16_t>& indices) {
  // The flag is cleared first, even for a node skipped just below, so that the next pass places
  // every node afresh instead of reusing this camera's matrix.
  node.viewComputed = 0;
  QxMeshPayload* mesh = DrawableMesh(node);
  if (!mesh) return;
  // Blending is switched on only for translucent nodes and off again after the draw, so it does
  // not carry over to the next node. The blend factors are set for every node.
  const bool translucent = node.options.opacityByte < 255;
  if (translucent) QxHwSetRenderState(device, rs::AlphaBlendEnable, 1);
  QxHwSetRenderState(device, rs::SourceBlend, static_cast<std::uint32_t>(node.options.blendSource));
  QxHwSetRenderState(device, rs::DestinationBlend, static_cast<std::uint32_t>(node.options.blendDest));
  platform::Matrix4 world;
  // node.view already includes the camera's view, so it is given to the device as the world
  // transform, ahead of the projection the pass sets.
  std::copy(std::begin(node.view), std::end(node.view), world.begin());
  device.setTransform(platform::TransformKind::World, world);
  BuildIndices(*mesh, indices);
  // A mesh with no triangle records issues no draw call.
  if (!indices.empty())
    device.drawIndexedPrimitive(platform::PrimitiveType::TriangleList, platform::vertex_format::Model,
                                mesh->currentVertices(), mesh->vertexCount, indices.data(),
                                static_cast<int>(indices.size()),
                                platform::draw_flag::NoClip | platform::draw_flag::NoLighting);
  if (translucent) QxHwSetRenderState(device, rs::AlphaBlendEnable, 0);
}

}  // namespace

int QxTextureMakeRenderTarget(QxTextureRecord& texture) {
  // The flag is set after the release, so the resident copy made next is built as a render target.
  QxTextureReleaseSurfaces(&texture, 1, 0);
  texture.renderTarget = 1;
  return QxTextureMakeResident(&texture);
}

int QxRenderToTexturePass(const QxHandle* nodes, int count, QxHandle materialHandle, QxHandle cameraHandle, int clear) {
  const QxMaterial* material = QxMaterialLookup(materialHandle);
  QxNode* cameraNode = QxNodeLookup(cameraHandle);
  const QxCameraPayload* camera = QxNodeCamera(cameraNode);
  if (!material || !material->first || !material->first->renderTarget || !camera || !g_world || !g_world->device)
    return 0;
  QxTextureRecord& texture = *material->first;
  if (!QxTextureMakeResident(&texture)) return 0;
  platform::Device3D& device = *g_world->device;
  // Every exit after a successful target switch puts the back surface back as the target.
  const auto restore = [&] { device.setRenderTarget(g_world->back); };
  if (device.setRenderTarget(texture.device.front()->surfacePointer()) != platform::Result::Ok) return 0;
  std::shared_ptr<platform::Viewport3D> viewport;
  if (g_world->direct3d->createViewport(viewport) != platform::Result::Ok ||
      device.addViewport(viewport) != platform::Result::Ok) {
    restore();
    return 0;
  }
  platform::ViewportDesc desc;
  // Example: a 128 x 64 texture gives x = y = 2 and 124 x 60; the clip window spans -1 to 1 on
  // both axes.
  desc.x = desc.y = kBorder;
  desc.width = texture.width - 2 * kBorder;
  desc.height = texture.height - 2 * kBorder;
  desc.clipX = -1.0f;
  desc.clipY = 1.0f;
  desc.clipWidth = desc.clipHeight = 2.0f;
  viewport->setViewport(desc);
  device.setCurrentViewport(*viewport);
  if (clear) {
    // The clear covers the whole texture, border included, with colour 0 and depth 1.0.
    const platform::Rect whole{0, 0, texture.width, texture.height};
    viewport->clear({&whole, 1}, platform::clear_flag::Target | platform::clear_flag::ZBuffer, 0, 1.0f);
  }

  float cameraView[16];
  QxRenderViewMatrix(cameraNode, cameraView);
  platform::Matrix4 projection;
  std::copy(std::begin(camera->projection), std::end(camera->projection), projection.begin());
  device.setTransform(platform::TransformKind::Projection, projection);
  std::vector<QxNode*> list;
  for (int i = 0; i < count; ++i) {
    QxNode* node = QxNodeLookup(nodes[i]);
    const QxMeshPayload* mesh = QxNodeMesh(node);
    // Null handles are skipped. Nodes without a mesh stay in the list, so DrawNode clears their
    // flag. Screen-space meshes are listed but not placed. Placement follows list order, so an
    // ancestor must come first for its descendants to reuse it.
    if (!node) continue;
    list.push_back(node);
    if (mesh && !(mesh->flags & kQxMeshScreenSpace)) PlaceNode(*node, cameraView);
  }

  // Untextured and flat; the render pass binds its next material afresh.
  device.setTexture(0, nullptr);
  g_hwCache.material = kQxHwNoMaterial;
  QxHwSetRenderState(device, rs::ShadeMode, platform::shade_mode::Flat);
  // When beginScene fails no node is drawn, and the pass still returns 1.
  if (device.beginScene() == platform::Result::Ok) {
    std::vector<std::uint16_t> indices;
    for (QxNode* node : list) DrawNode(device, *node, indices);
    device.endScene();
  }
  restore();
  device.deleteViewport(*viewport);
  return 1;
}
