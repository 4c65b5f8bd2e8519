// Software textures: 8-bit texels with 16 shades of each palette entry in the display's layout.
#include "engine/assets/texture_image.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"

namespace {

constexpr int kShades = 16;

// Level j (0..14) holds each component times j / 15, truncated; level 15 the colour itself.
void fillShades(std::uint16_t* out, int code, int red, int green, int blue) {
  for (int level = 0; level < kShades - 1; ++level)
    out[level] = QxShadePack(code, red * level / 15, green * level / 15, blue * level / 15);
  out[kShades - 1] = QxShadePack(code, red, green, blue);
}

}  // namespace

// Fills the record and its soft view with 16 shades per palette entry in the layout of
// g_qx.pixelFormatCode. Size fields are set even when it fails. It fails on a palette count
// outside 1–256, on a failed QxSoftTextureSetShifts, or on any texel index at or past
// paletteCount, leaving texels partly filled.
bool QxSoftTextureBuild(QxTextureRecord& record, const std::uint8_t* rows, int width, int height,
                        const std::uint8_t* bgrx, int paletteCount, bool merge) {
  record.width = width;
  record.height = height;
  record.paletteCount = paletteCount;
  record.soft.width = width;
  record.soft.height = height;
  if (paletteCount < 1 || paletteCount > 256 || !QxSoftTextureSetShifts(record.soft)) return false;
  const int code = g_qx.pixelFormatCode;
  record.shades.assign(static_cast<std::size_t>(paletteCount) * kShades, 0);
  for (int entry = 0; entry < paletteCount; ++entry)
    fillShades(&record.shades[static_cast<std::size_t>(entry) * kShades], code, bgrx[4 * entry + 2],
               bgrx[4 * entry + 1], bgrx[4 * entry]);
  std::array<std::uint8_t, 256> mapped{};
  for (int entry = 0; entry < 256; ++entry) mapped[static_cast<std::size_t>(entry)] = static_cast<std::uint8_t>(entry);
  // An entry whose full shade equals an earlier entry's is remapped to the first such entry. If
  // entries 3 and 9 pack alike, texels of 9 become 3. The comparison is made after packing, so
  // colours that differ only in bits the layout drops also merge.
  if (merge) {
    for (int entry = 1; entry < paletteCount; ++entry) {
      const std::uint16_t colour = record.shades[static_cast<std::size_t>(entry) * kShades + kShades - 1];
      for (int earlier = 0; earlier < entry; ++earlier)
        if (record.shades[static_cast<std::size_t>(earlier) * kShades + kShades - 1] == colour) {
          mapped[static_cast<std::size_t>(entry)] = static_cast<std::uint8_t>(earlier);
          break;
        }
    }
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  record.texels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (rows[i] >= paletteCount) return false;
    record.texels[i] = mapped[rows[i]];
  }
  QxSoftTextureView(record);
  return true;
}

// keyIndex is set to unmatched before QxSoftTextureSetKey, so it stays at that value when no entry
// matches. colourKey then copies whatever index results.
void QxSoftTextureKey(QxTextureRecord& record, int keyRed, int keyGreen, int keyBlue, int unmatched) {
  record.keyRed = static_cast<std::uint8_t>(keyRed);
  record.keyGreen = static_cast<std::uint8_t>(keyGreen);
  record.keyBlue = static_cast<std::uint8_t>(keyBlue);
  record.soft.keyIndex = unmatched;
  QxSoftTextureSetKey(record.soft, 1, static_cast<std::uint16_t>(QxColorMake(keyRed, keyGreen, keyBlue)));
  record.colourKey = record.soft.keyIndex;
}

// Points the soft view at the record's own vectors. It must be called again after texels or shades
// reallocate. keyIndex is taken from colourKey before the key levels are found.
void QxSoftTextureView(QxTextureRecord& record) {
  record.soft.texels = record.texels.data();
  record.soft.shadeTable = record.shades.data();
  record.soft.paletteSize = record.paletteCount;
  record.soft.keyIndex = record.colourKey;
  QxSoftTextureFindKeyLevels(record.soft);
  record.shadesByLevel.resize(kQxShadeByLevelSize);
  QxSoftTextureOrderShades(record.soft, record.shadesByLevel.data());
}
