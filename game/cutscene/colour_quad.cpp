#include "game/cutscene/colour_quad.h"

#include <array>

#include "engine/render/qx_render.h"

namespace game {
namespace {

constexpr int kColourQuadTexels = 8;  // an 8 x 8 texture
constexpr float kColourQuadWhite[3] = {1.0f, 1.0f, 1.0f};

}  // namespace

QxHandle ColourQuad::MakeMaterial(int red, int green, int blue) {
  std::array<std::uint16_t, kColourQuadTexels * kColourQuadTexels> pixels;
  pixels.fill(static_cast<std::uint16_t>(QxColorMake(red, green, blue)));
  QxHandle material =
      QxMaterialCreateFromPixels(kColourQuadWhite, kColourQuadWhite, kColourQuadWhite, kColourQuadWhite, 32.0f, 16,
                                 pixels.data(), nullptr, kColourQuadTexels, kColourQuadTexels, 0, 0, 0, 0);
  if (material) return material;
  // The software rasteriser takes 8-bit texels only: the same colour as a one-entry palette.
  std::array<std::uint8_t, kColourQuadTexels * kColourQuadTexels> texels;
  texels.fill(1);
  std::array<std::uint8_t, 256 * 3> palette{};
  palette[3] = static_cast<std::uint8_t>(red);
  palette[4] = static_cast<std::uint8_t>(green);
  palette[5] = static_cast<std::uint8_t>(blue);
  return QxMaterialCreateFromPixels(kColourQuadWhite, kColourQuadWhite, kColourQuadWhite, kColourQuadWhite, 32.0f, 8,
                                    texels.data(), palette.data(), kColourQuadTexels, kColourQuadTexels, 0, 0, 0, 0);
}

void ColourQuad::Create(float x, float y, float width, float height, int red, int green, int blue) {
  Destroy();
  const QxHandle material = MakeMaterial(red, green, blue);
  const float depth = 0.01f;
  const float points[16] = {x,         y,          depth, 1.0f, x + width, y,          depth, 1.0f,
                            x + width, y + height, depth, 1.0f, x,         y + height, depth, 1.0f};
  const float colours[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const float texcoords[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  QxNodeBegin(QX_NODE_MESH);
  QxMeshSetFlags(0, kQxMeshScreenSpace);
  QxMeshAddPolygon(0, points, colours, texcoords, 4, material, 1);
  node_ = QxNodeCreate(0);
  QxNodeSetRenderOption(node_, 4, 0);
  QxNodeSetRenderOption(node_, 19, 1);
  // The engine draws a screen-space quad only without the view-volume test, and on the 3D
  // device only two-sided.
  QxNodeSetCulling(node_, 0);
  red_ = static_cast<std::uint8_t>(red);
  green_ = static_cast<std::uint8_t>(green);
  blue_ = static_cast<std::uint8_t>(blue);
  QxNodeSetAlpha(node_, 0.0f);
}

void ColourQuad::SetColour(int red, int green, int blue) {
  if (!node_) return;
  const QxHandle old = QxMeshGetFaceMaterial(node_, 0);
  const QxHandle material = MakeMaterial(red, green, blue);
  QxNodeSetMaterial(node_, old ? old : -2, material);
  if (old) QxMaterialDestroy(old);
  red_ = static_cast<std::uint8_t>(red);
  green_ = static_cast<std::uint8_t>(green);
  blue_ = static_cast<std::uint8_t>(blue);
}

void ColourQuad::Destroy() {
  if (node_) QxNodeDestroy(node_);
  node_ = 0;
}

}  // namespace game
