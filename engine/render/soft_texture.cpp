// Software texture records: the addressing shifts, the colour key and the shades by level.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/render/qx_soft_raster.h"

namespace {

constexpr std::int32_t kLargestSide = 256;

// Sides must be powers of two from 1 to 256, so shifts alone address a texel.
bool Addressable(std::int32_t side) {
  return side >= 1 && side <= kLargestSide && std::has_single_bit(static_cast<std::uint32_t>(side));
}

int Log2(std::int32_t side) { return std::countr_zero(static_cast<std::uint32_t>(side)); }

}  // namespace

int QxSoftTextureSetShifts(QxSoftTexture& texture) {
  if (!Addressable(texture.width) || !Addressable(texture.height)) return 0;
  // For 64x32, uShift 10 turns the 16-bit u fraction into columns 0..63, vShift 27 keeps t's top
  // five bits as the row, and widthShift 6 scales the row. Height 1 gives vShift 32.
  texture.uShift = 16 - Log2(texture.width);
  texture.vShift = 32 - Log2(texture.height);
  texture.widthShift = Log2(texture.width);
  return 1;
}

int QxSoftTextureUsable(const QxSoftTexture& texture) {
  // Shifts must match the sides, and each texel must index the palette, so shade look-ups stay
  // inside its rows.
  if (!Addressable(texture.width) || !Addressable(texture.height)) return 0;
  if (texture.uShift != 16 - Log2(texture.width) || texture.vShift != 32 - Log2(texture.height) ||
      texture.widthShift != Log2(texture.width)) {
    return 0;
  }
  if (texture.paletteSize < 1 || texture.paletteSize > 256 || !texture.shadeTable || !texture.texels) return 0;
  const std::int32_t count = texture.width * texture.height;
  for (std::int32_t i = 0; i < count; ++i) {
    if (texture.texels[i] >= texture.paletteSize) return 0;
  }
  return 1;
}

void QxSoftTextureSetKey(QxSoftTexture& texture, int on, std::uint16_t keyPixel) {
  if (!on) {
    texture.keyIndex = -1;
  } else if (texture.shadeTable) {
    for (std::int32_t entry = 0; entry < texture.paletteSize; ++entry) {
      // Entries are matched by their level-15 shade. The first match wins, and with no match
      // keyIndex stays as it was.
      if (texture.shadeTable[entry * 16 + 15] == keyPixel) {
        texture.keyIndex = entry;
        break;
      }
    }
  }
  QxSoftTextureFindKeyLevels(texture);
}

void QxSoftTextureFindKeyLevels(QxSoftTexture& texture) {
  // keyLevelsFor records the key these bits belong to. An absent or out-of-range key leaves them
  // 0.
  texture.keyLevels = 0;
  texture.keyLevelsFor = texture.keyIndex;
  const std::int32_t key = texture.keyIndex;
  if (!texture.shadeTable || key < 0 || key >= texture.paletteSize || texture.paletteSize > 256) return;
  const std::uint16_t* keyShades = texture.shadeTable + key * 16;
  unsigned shared = 0;
  for (std::int32_t entry = 0; entry < texture.paletteSize; ++entry) {
    if (entry == key) continue;
    for (int level = 0; level < 16; ++level)
      if (texture.shadeTable[entry * 16 + level] == keyShades[level]) shared |= 1u << level;
  }
  // Bit L is cleared when another entry shares the key's shade at level L: one matching only at
  // level 0 gives 0xFFFE.
  texture.keyLevels = static_cast<std::uint16_t>(~shared);
}

void QxSoftTextureOrderShades(QxSoftTexture& texture, std::uint16_t* out) {
  texture.shadeByLevel = nullptr;
  if (!texture.shadeTable || texture.paletteSize < 1 || texture.paletteSize > 256) return;
  // The shade table is entry-major (entry x 16 + level). Its transpose gives each level a
  // 256-entry row, zeros past the palette.
  std::fill(out, out + kQxShadeByLevelSize, std::uint16_t{0});
  for (std::int32_t entry = 0; entry < texture.paletteSize; ++entry)
    for (int level = 0; level < 16; ++level) out[level * 256 + entry] = texture.shadeTable[entry * 16 + level];
  texture.shadeByLevel = out;
}
