// A screen rectangle of one colour: a screen-space mesh quad whose material is a small texture
// of that colour. The fade actor and the RGB key use it.
#pragma once

#include <cstdint>

#include "engine/scene/qx_scene.h"

namespace game {

class ColourQuad {
 public:
  ColourQuad() = default;
  ~ColourQuad() { Destroy(); }
  ColourQuad(const ColourQuad&) = delete;
  ColourQuad& operator=(const ColourQuad&) = delete;

  // Builds the quad over (x, y)-(x + width, y + height) at depth 0.01, fully transparent.
  void Create(float x, float y, float width, float height, int red, int green, int blue);
  // A new material of the colour takes the place of the quad's; the old one is destroyed.
  void SetColour(int red, int green, int blue);
  void Destroy();

  QxNodeHandle Node() const { return node_; }
  std::uint8_t Red() const { return red_; }
  std::uint8_t Green() const { return green_; }
  std::uint8_t Blue() const { return blue_; }

 private:
  static QxHandle MakeMaterial(int red, int green, int blue);

  QxNodeHandle node_ = 0;
  std::uint8_t red_ = 0;
  std::uint8_t green_ = 0;
  std::uint8_t blue_ = 0;
};

}  // namespace game
