// Loading textures by name: the device path's system copy or the software path's texels.
#include <algorithm>

#include "engine/assets/texture_image.h"
#include "engine/core/qx_unloadable.h"
#include "engine/core/world.h"
#include "platform/debug_trace.h"

namespace {

using RecordPtr = std::unique_ptr<QxTextureRecord>;

// colourKey is 1 for a keyed record and -1 otherwise. The key components are set only when keyed;
// otherwise they keep the record's defaults.
RecordPtr newRecord(int keyFlag, int keyRed, int keyGreen, int keyBlue) {
  auto record = std::make_unique<QxTextureRecord>();
  record->colourKey = keyFlag ? 1 : -1;
  if (keyFlag) {
    record->keyRed = static_cast<std::uint8_t>(keyRed);
    record->keyGreen = static_cast<std::uint8_t>(keyGreen);
    record->keyBlue = static_cast<std::uint8_t>(keyBlue);
  }
  return record;
}

// The device path: one system-memory surface in the texture format.
RecordPtr readDevice(const QxTextureImage& image, int keyFlag, int keyRed, int keyGreen, int keyBlue) {
  const int code = QxTextureCode();
  const bool indices = image.bitsPerPixel == 8;
  // 8-bit index images work with any code. Direct-colour images need a code other than 0, because
  // QxTextureWriteRows accepts code 0 only for indices.
  if ((!indices && code == 0) || !QxTextureSizeUsable(image.width, image.height)) return nullptr;
  auto surface = QxSurfaceCreate(image.width, image.height, 0, 0, 0);
  auto texture = QxTextureInterface(surface);
  if (!texture) return nullptr;
  // Maps each palette index to a texel value in the texture format. The decoders give paletteCount
  // 0 for images without indices, so the table stays all zero and goes unused.
  const auto values = QxTexturePaletteValues(code, image.palette.data(), image.paletteCount);
  if (!QxTextureWriteRows(*surface, code, image.rows.data(), image.width, image.height, indices, values))
    return nullptr;
  RecordPtr record = newRecord(keyFlag, keyRed, keyGreen, keyBlue);
  record->width = image.width;
  record->height = image.height;
  record->paletteCount = image.paletteCount;
  // With code 0 the surface holds raw indices, so the record keeps an RGB palette and the surface
  // is given the same palette to resolve them.
  if (code == 0) {
    record->palette = QxTexturePaletteFromBgrx(image.palette.data(), image.paletteCount);
    surface->setPalette(record->palette);
  }
  record->system.push_back(std::move(texture));
  return record;
}

// The software path: 8-bit images only, duplicate colours merged.
RecordPtr readSoftware(const QxTextureImage& image, int keyFlag, int keyRed, int keyGreen, int keyBlue) {
  if (image.bitsPerPixel != 8) return nullptr;
  // The record is built unkeyed, so the software view starts from colourKey -1. The key is applied
  // afterwards with -1 as the value for no match.
  RecordPtr record = newRecord(0, 0, 0, 0);
  // Passing true merges palette entries whose full shades pack to the same value.
  if (!QxSoftTextureBuild(*record, image.rows.data(), image.width, image.height, image.palette.data(),
                          image.paletteCount, true))
    return nullptr;
  // A key colour that no entry shows leaves every entry drawn.
  if (keyFlag) QxSoftTextureKey(*record, keyRed, keyGreen, keyBlue, -1);
  return record;
}

// Moves a stored record out to the table as a raw pointer. If QxTextureTableAdd fails, the
// unique_ptr frees the record. A null record from a failed reader passes through as null, with no
// message.
QxTextureRecord* store(RecordPtr record, std::string_view name) {
  if (!record) return nullptr;
  if (!QxTextureTableAdd(record.get(), name)) {
    platform::debugTrace("No more texture available.");
    return nullptr;
  }
  return record.release();
}

// The base name a texture is stored by, or empty when it does not fit the name field.
std::string storedName(std::string_view name) {
  // The base name must be strictly shorter than kQxTextureNameField. A longer or equal one gives
  // an empty string, and every caller then gives up.
  std::string base = QxPathSplit(name).base;
  if (base.size() >= kQxTextureNameField) return {};
  return base;
}

// A texture already loaded under this base name is reused: its refCount goes up and it is
// returned, whatever key colour the new call asks for.
QxTextureRecord* shared(const std::string& base) {
  QxTextureRecord* record = QxTextureFind(base);
  if (record) ++record->refCount;
  return record;
}

// Levels first..first+count-1 of an .LBM image (or an .LBM entry of a list).
RecordPtr readMipmapped(const QxTextureSource& source, int firstLevel, int levelCount, int keyFlag, int keyRed,
                        int keyGreen, int keyBlue) {
  // For a list file, the format of the listed entry is read from its bytes. Otherwise the
  // extension alone must be ".lbm".
  if (source.extension == ".lst" ? QxImageFormatAt(source.image) != QxImageFormat::Lbm : source.extension != ".lbm")
    return nullptr;
  const auto header = QxLbmReadHeader(source.image);
  if (!header || header->levels.empty()) return nullptr;
  const int levels = static_cast<int>(header->levels.size());
  // Example with 5 levels: firstLevel 7 clamps to 4. levelCount 0 then gives 1 level. first 1 with
  // levelCount 3 keeps 3, since 1+3 does not pass 5. first 3 with levelCount 4 gives 5-3 = 2.
  const int first = std::clamp(firstLevel, 0, levels - 1);
  const int count = levelCount <= 0 || first + levelCount > levels ? levels - first : levelCount;
  const int code = QxTextureCode();
  const bool indices = header->bitsPerPixel == 8;
  // The record's size and the top surface's size are those of the first level taken, not of the
  // full image.
  const int width = header->levelWidth(first), height = header->levelHeight(first);
  // QxTexelBytes returns 0 for a code it does not know.
  if (QxTexelBytes(code) == 0 || (!indices && code == 0) || !QxTextureSizeUsable(width, height)) return nullptr;
  // Every level's pixels are read, and so known to be in the file, before a surface is made.
  std::vector<std::vector<std::uint8_t>> levelRows;
  for (int level = first; level < first + count; ++level) {
    auto rows = QxLbmReadLevel(source.image, *header, level);
    if (!rows) return nullptr;
    levelRows.push_back(std::move(*rows));
  }
  // A single level gets one plain surface. More levels get a chain, where QxSurfaceCreateMipmapped
  // halves the size per level.
  auto surfaces = count == 1 ? std::vector<std::shared_ptr<platform::Surface>>{QxSurfaceCreate(width, height, 0, 0, 0)}
                             : QxSurfaceCreateMipmapped(width, height, 0, 0, 0, count);
  std::vector<std::shared_ptr<platform::Texture3D>> textures;
  for (const auto& surface : surfaces)
    if (auto texture = QxTextureInterface(surface)) textures.push_back(std::move(texture));
  // Every surface needs its own texture interface. A partial set, or an empty chain from a failed
  // surface creation, fails the whole load.
  if (textures.empty() || textures.size() != surfaces.size()) return nullptr;
  const auto values = QxTexturePaletteValues(code, header->palette.data(), indices ? 256 : 0);
  for (std::size_t k = 0; k < levelRows.size(); ++k) {
    const int level = first + static_cast<int>(k);
    // Surface k takes level first+k at that level's own width and height.
    if (!QxTextureWriteRows(*surfaces[k], code, levelRows[k].data(), header->levelWidth(level),
                            header->levelHeight(level), indices, values))
      return nullptr;
  }
  RecordPtr record = newRecord(keyFlag, keyRed, keyGreen, keyBlue);
  record->width = width;
  record->height = height;
  record->paletteCount = indices ? 256 : 0;
  record->mipLevels = count;
  if (code == 0) {
    record->palette = QxTexturePaletteFromBgrx(header->palette.data(), 256);
    for (auto& surface : surfaces) surface->setPalette(record->palette);
  }
  record->system = std::move(textures);
  return record;
}

}  // namespace

// Stores and returns a texture under the base name of name, or returns the one already stored
// there. Works on the device path or the software path by g_qx.hardwareRendering. Returns null
// without a world, for a base name that does not fit, or when nothing can be found or decoded.
QxTextureRecord* QxTextureLoad(std::string_view name, int keyFlag, int keyRed, int keyGreen, int keyBlue) {
  if (!QxEngineHasWorld()) return nullptr;
  const std::string base = storedName(name);
  if (base.empty()) return nullptr;
  if (QxTextureRecord* record = shared(base)) return record;
  // A member the package lists is read from it, or not at all; a loose file is looked for only
  // when the package does not list the name.
  bool packaged = false;
  // packaged becomes true whenever the package lists the name, even if the member itself cannot be
  // read.
  auto source = QxTextureSourcePackaged(kQxPackageTexture, name, kQxAssetTexture, &packaged);
  std::string looseFile;
  // The probe fills looseFile with the file it found (the list file for .lst) even when opening or
  // reading that file then fails.
  if (!packaged) source = QxTextureSourceLoose(name, QxFindTextureFile, &looseFile);
  // A failed lookup is reported only when neither search found anything. A loose file that was
  // found but could not be read goes to the unloadable report below.
  if (!packaged && !source && looseFile.empty()) {
    QxPackageTellFailedLookup(kQxPackageTexture, name);
    return nullptr;
  }
  const auto image = source ? QxTextureDecode(*source) : std::nullopt;
  if (!image) {
    if (packaged)
      QxPackageTellUnreadableMember(kQxPackageTexture);
    else
      QxTellUnloadableFileOnce(looseFile);
    return nullptr;
  }
  // A null record from either reader (unusable size, wrong bit depth, failed write) makes store
  // return null without a message.
  return store(g_qx.hardwareRendering ? readDevice(*image, keyFlag, keyRed, keyGreen, keyBlue)
                                      : readSoftware(*image, keyFlag, keyRed, keyGreen, keyBlue),
               base);
}

// Device path only. The package's LBM member is tried first. A loose file is tried when the
// package has no source or readMipmapped fails on it, so a listed but unusable member still falls
// back, unlike in QxTextureLoad.
QxTextureRecord* QxTextureLoadMipmapped(std::string_view name, int firstLevel, int levelCount, int keyFlag,
                                        int keyRed, int keyGreen, int keyBlue) {
  if (!QxEngineHasWorld() || !g_qx.hardwareRendering) return nullptr;
  const std::string base = storedName(name);
  if (base.empty()) return nullptr;
  if (QxTextureRecord* record = shared(base)) return record;
  RecordPtr record;
  if (auto source = QxTextureSourcePackaged(kQxPackageTexture, name, kQxAssetLbm))
    record = readMipmapped(*source, firstLevel, levelCount, keyFlag, keyRed, keyGreen, keyBlue);
  if (!record)
    if (auto source = QxTextureSourceLoose(name, QxFindLbmFile))
      record = readMipmapped(*source, firstLevel, levelCount, keyFlag, keyRed, keyGreen, keyBlue);
  return store(std::move(record), base);
}
