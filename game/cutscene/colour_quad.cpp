/*
 * Builds a single screen-space quad node whose face material is an 8 x 8 texture of one colour.
 * The colour is first tried as 16-bit texels, falling back to an 8-bit paletted texture. Create
 * must come before SetColour, which swaps materials only on an existing node. The last colour set
 * is kept as 8-bit components.
 */
#include "game/cutscene/colour_quad.h"

#include <algorithm>
#include <array>

#include "engine/render/qx_render.h"
#include "game/components/engine_helpers.h"

namespace game {
namespace {

constexpr int kColourQuadTexels = 8;  // an 8 x 8 texture
constexpr float kColourQuadWhite[3] = {1.0f, 1.0f, 1.0f};

}  // namespace

QxHandle ColourQuad::MakeMaterial(int red, int green, int blue) {
  std::array<std::uint16_t, kColourQuadTexels * kColourQuadTexels> pixels;
  // Every texel holds the engine's packed value of the colour.
  pixels.fill(static_cast<std::uint16_t>(QxColorMake(red, green, blue)));
  QxHandle material =
      QxMaterialCreateFromPixels(kColourQuadWhite, kColourQuadWhite, kColourQuadWhite, kColourQuadWhite, 32.0f, 16,
                                 pixels.data(), nullptr, kColourQuadTexels, kColourQuadTexels, 0, 0, 0, 0);
  // A null result from the 16-bit form is what triggers the paletted fallback.
  if (material) return material;
  // The software rasteriser takes 8-bit texels only: the same colour as a one-entry palette.
  std::array<std::uint8_t, kColourQuadTexels * kColourQuadTexels> texels;
  // Each texel indexes palette entry 1, which sits at bytes 3..5; entry 0 stays black and unused.
  texels.fill(1);
  std::array<std::uint8_t, 256 * 3> palette{};
  palette[3] = static_cast<std::uint8_t>(red);
  palette[4] = static_cast<std::uint8_t>(green);
  palette[5] = static_cast<std::uint8_t>(blue);
  return QxMaterialCreateFromPixels(kColourQuadWhite, kColourQuadWhite, kColourQuadWhite, kColourQuadWhite, 32.0f, 8,
                                    texels.data(), palette.data(), kColourQuadTexels, kColourQuadTexels, 0, 0, 0, 0);
}

void ColourQuad::Create(float x, float y, float width, float height, int red, int green, int blue) {
  // Any earlier node is destroyed first, so a second Create replaces the quad instead of adding
  // one.
  Destroy();
  const QxHandle material = MakeMaterial(red, green, blue);
  // Screen-space corners (x, y, depth 0.01, reciprocal w) in the order the renderer takes
  // for a front face.
  float points[16];
  float texcoords[8];
  for (int i = 0; i < 4; ++i) {
    const float* corner = kQuadCorners[i];
    // A corner (cx, cy) lands at (x + cx * width, y + cy * height) and reuses (cx, cy) as its
    // texture coordinate. For example, cx 1 with x 10 and width 100 gives 110.
    const float point[4] = {x + corner[0] * width, y + corner[1] * height, 0.01f, 1.0f};
    std::copy_n(point, 4, points + 4 * i);
    texcoords[2 * i] = corner[0];
    texcoords[2 * i + 1] = corner[1];
  }
  // All four corners get white vertex colours, three floats each.
  const float colours[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The flag and the polygon go to mesh 0 of the node being begun, and QxNodeCreate then builds
  // the node from it.
  QxNodeBegin(QX_NODE_MESH);
  QxMeshSetFlags(0, kQxMeshScreenSpace);
  QxMeshAddPolygon(0, points, colours, texcoords, 4, material, 0);
  node_ = QxNodeCreate(0);
  QxNodeSetRenderOption(node_, 4, 0);
  QxNodeSetRenderOption(node_, 19, 1);
  // The software pass draws a screen-space mesh only without the view-volume test.
  QxNodeSetCulling(node_, 0);
  // The components are stored truncated to 8 bits: 300 becomes 44.
  red_ = static_cast<std::uint8_t>(red);
  green_ = static_cast<std::uint8_t>(green);
  blue_ = static_cast<std::uint8_t>(blue);
  QxNodeSetAlpha(node_, 0.0f);
}

void ColourQuad::SetColour(int red, int green, int blue) {
  // Without a node, no material is made and the stored colour stays as it was.
  if (!node_) return;
  const QxHandle old = QxMeshGetFaceMaterial(node_, 0);
  const QxHandle material = MakeMaterial(red, green, blue);
  // The new material is installed before the old one is destroyed, so the node never refers to a
  // destroyed material. When face 0 has no material, -2 is passed instead.
  QxNodeSetMaterial(node_, old ? old : -2, material);
  if (old) QxMaterialDestroy(old);
  red_ = static_cast<std::uint8_t>(red);
  green_ = static_cast<std::uint8_t>(green);
  blue_ = static_cast<std::uint8_t>(blue);
}

void ColourQuad::Destroy() {
  if (node_) QxNodeDestroy(node_);
  // Clearing the handle makes a second Destroy, or the destructor after one, do nothing.
  node_ = 0;
}

}  // namespace game
