// Textures built from pixels in memory: unnamed records, made resident at once on the device path.
#include <cstring>

#include "engine/assets/texture_image.h"
#include "engine/core/world.h"
#include "engine/render/device_texture.h"

namespace {

using RecordPtr = std::unique_ptr<QxTextureRecord>;

// Unlike the loader's record setup, the key components are stored even when keyFlag is 0.
RecordPtr newRecord(int width, int height, int keyFlag, int keyRed, int keyGreen, int keyBlue) {
  auto record = std::make_unique<QxTextureRecord>();
  record->width = width;
  record->height = height;
  record->colourKey = keyFlag ? 1 : -1;
  record->keyRed = static_cast<std::uint8_t>(keyRed);
  record->keyGreen = static_cast<std::uint8_t>(keyGreen);
  record->keyBlue = static_cast<std::uint8_t>(keyBlue);
  return record;
}

// r, g, b entries as blue, green, red, reserved ones.
std::array<std::uint8_t, 1024> bgrxOf(const std::uint8_t* rgb, int count) {
  std::array<std::uint8_t, 1024> bgrx{};
  for (int i = 0; i < count && i < 256; ++i) {
    bgrx[static_cast<std::size_t>(4 * i)] = rgb[3 * i + 2];
    bgrx[static_cast<std::size_t>(4 * i + 1)] = rgb[3 * i + 1];
    bgrx[static_cast<std::size_t>(4 * i + 2)] = rgb[3 * i];
  }
  return bgrx;
}

// Makes the record resident and stores it unnamed; a full table is fatal.
QxTextureRecord* finish(RecordPtr record, std::shared_ptr<platform::Surface> surface) {
  auto texture = QxTextureInterface(std::move(surface));
  if (!texture) return nullptr;
  record->system.push_back(std::move(texture));
  if (!QxTextureMakeResident(record.get())) return nullptr;
  if (!QxTextureTableAdd(record.get(), {})) {
    QxFatalError("No more texture available.");
    return nullptr;
  }
  return record.release();
}

bool devicePathReady(int width, int height) {
  return QxEngineHasWorld() && g_qx.hardwareRendering && QxTextureSizeUsable(width, height);
}

}  // namespace

QxTextureRecord* QxTextureFromPixels8(const std::uint8_t* texels, const std::uint8_t* palette, int paletteCount,
                                      int width, int height, int keyFlag, int keyRed, int keyGreen, int keyBlue) {
  // texels holds one palette index per texel, and palette holds paletteCount red, green, blue
  // triples.
  if (!devicePathReady(width, height) || !texels || !palette || paletteCount < 1 || paletteCount > 256)
    return nullptr;
  const int code = QxTextureCode();
  auto surface = QxSurfaceCreate(width, height, 0, 0, 0);
  if (!surface) return nullptr;
  const auto bgrx = bgrxOf(palette, paletteCount);
  // For codes other than 0, an index at or past paletteCount takes value 0 from the zero-filled
  // table.
  if (!QxTextureWriteRows(*surface, code, texels, width, height, true,
                          QxTexturePaletteValues(code, bgrx.data(), paletteCount)))
    return nullptr;
  RecordPtr record = newRecord(width, height, keyFlag, keyRed, keyGreen, keyBlue);
  record->paletteCount = paletteCount;
  // Code 0 keeps raw indices on the surface, so the palette goes both to the record and to the
  // surface.
  if (code == 0) {
    record->palette = QxTexturePaletteFromBgrx(bgrx.data(), paletteCount);
    surface->setPalette(record->palette);
  }
  return finish(std::move(record), std::move(surface));
}

// pixels are copied unchanged, so they must already be in the texture's 16-bit layout. Any code
// with 2-byte texels (1–5) is accepted. Source rows are width*2 bytes with no padding.
QxTextureRecord* QxTextureFromPixels16(const std::uint16_t* pixels, int width, int height, int keyFlag, int keyRed,
                                       int keyGreen, int keyBlue) {
  if (!devicePathReady(width, height) || !pixels || QxTexelBytes(QxTextureCode()) != 2) return nullptr;
  auto surface = QxSurfaceCreate(width, height, 0, 0, 0);
  if (!surface) return nullptr;
  platform::Surface::Locked locked;
  if (surface->lock(locked) != platform::Result::Ok) return nullptr;
  for (int y = 0; y < height; ++y)
    std::memcpy(locked.pixels + static_cast<std::size_t>(locked.pitch) * static_cast<std::size_t>(y),
                pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(y),
                static_cast<std::size_t>(width) * 2);
  surface->unlock();
  return finish(newRecord(width, height, keyFlag, keyRed, keyGreen, keyBlue), std::move(surface));
}

QxTextureRecord* QxTextureFromPixels24(const std::uint8_t* pixels, int width, int height, int keyFlag, int keyRed,
                                       int keyGreen, int keyBlue) {
  // Input is red, green, blue per texel. Code 0 is refused because QxTextureWriteRows takes only
  // indices for it.
  if (!devicePathReady(width, height) || !pixels || QxTextureCode() == 0) return nullptr;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> bgr(count * 3);
  // Reversed to blue, green, red because QxTextureWriteRows reads direct-colour rows in that
  // order. Red 10, green 20, blue 30 becomes 30, 20, 10.
  for (std::size_t i = 0; i < count; ++i) {
    bgr[3 * i] = pixels[3 * i + 2];
    bgr[3 * i + 1] = pixels[3 * i + 1];
    bgr[3 * i + 2] = pixels[3 * i];
  }
  auto surface = QxSurfaceCreate(width, height, 0, 0, 0);
  if (!surface || !QxTextureWriteRows(*surface, QxTextureCode(), bgr.data(), width, height, false, {}))
    return nullptr;
  return finish(newRecord(width, height, keyFlag, keyRed, keyGreen, keyBlue), std::move(surface));
}

QxTextureRecord* QxSoftTextureFromPixels8(const std::uint8_t* texels, const std::uint8_t* palette, int paletteCount,
                                          int width, int height, int keyFlag, int keyRed, int keyGreen, int keyBlue) {
  // Software path only.
  if (!QxEngineHasWorld() || g_qx.hardwareRendering || !texels || !palette || paletteCount < 1 || paletteCount > 256)
    return nullptr;
  auto record = std::make_unique<QxTextureRecord>();
  const auto bgrx = bgrxOf(palette, paletteCount);
  // Passing false keeps duplicate colours as separate indices.
  if (!QxSoftTextureBuild(*record, texels, width, height, bgrx.data(), paletteCount, false)) return nullptr;
  if (keyFlag) QxSoftTextureKey(*record, keyRed, keyGreen, keyBlue, -1);
  if (!QxTextureTableAdd(record.get(), {})) {
    QxFatalError("No more texture available.");
    return nullptr;
  }
  return record.release();
}

// Marks the record as a render target, but the surface comes from QxSurfaceCreate in system
// memory. The record is not made resident. A full table returns null rather than raising a fatal
// error.
QxTextureRecord* QxTextureCreateBlank(int width, int height, int keyFlag, int keyRed, int keyGreen, int keyBlue) {
  if (!devicePathReady(width, height)) return nullptr;
  auto surface = QxSurfaceCreate(width, height, 0, 0, 0);
  if (!surface) return nullptr;
  RecordPtr record = newRecord(width, height, keyFlag, keyRed, keyGreen, keyBlue);
  record->renderTarget = 1;
  auto texture = QxTextureInterface(std::move(surface));
  if (!texture) return nullptr;
  record->system.push_back(std::move(texture));
  if (!QxTextureTableAdd(record.get(), {})) return nullptr;
  return record.release();
}
