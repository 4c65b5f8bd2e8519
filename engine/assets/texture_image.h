// What the texture loaders share: finding the bytes of a texture by name, decoding them into
// plain rows, and writing rows into surfaces of the texture format. Internal to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/assets/qx_images.h"
#include "engine/assets/texture.h"

// The bytes of one texture image: a package member or a loose file (for a list image the list
// file, with the span at the image), and the extension that says how to read it.
struct QxTextureSource {
  QxFileHandle file;  // null for a package member (the package keeps its file open)
  QxFileSpan image;
  std::string extension;  // lower case, dot included
};
// The member of the package slot for the asset kind, or nullopt. `listed`, when given, says
// whether the package lists the name, which it may do without giving the member.
std::optional<QxTextureSource> QxTextureSourcePackaged(int slot, std::string_view name, int kind,
                                                       bool* listed = nullptr);
// The loose file a probe finds (a ".lst" answer opens the list and its image), or nullopt. The
// file found (the list file for a list answer) goes to `found` when given, empty when none is.
std::optional<QxTextureSource> QxTextureSourceLoose(std::string_view name,
                                                    int (*probe)(std::string&, std::string_view),
                                                    std::string* found = nullptr);

// An image as rows of pixels in stored order (the first row goes to the texture's top row),
// unpadded: width bytes of palette indices, or width x 3 bytes of blue, green, red.
struct QxTextureImage {
  int width = 0, height = 0;
  int bitsPerPixel = 0;  // 8 or 24
  int paletteCount = 0;  // 0 at 24 bits
  std::array<std::uint8_t, 1024> palette{};  // blue, green, red, reserved
  std::vector<std::uint8_t> rows;
};
// A .BMP, an .LBT or level 0 of an .LBM by the source's extension; a list image by its tag
// (.BMP or .LBT). Nullopt for anything else or damaged bytes.
std::optional<QxTextureImage> QxTextureDecode(const QxTextureSource& source);

// The 256 pixel values of a palette (blue, green, red, reserved) in texture format `code`:
// codes 1-5 QxColorPackTexture, 6 and 7 red << 16 | green << 8 | blue (7 with an opaque top byte).
std::array<std::uint32_t, 256> QxTexturePaletteValues(int code, const std::uint8_t* bgrx, int count);
// The texture-format value of one colour, as QxTexturePaletteValues builds them.
std::uint32_t QxTexelValue(int code, int red, int green, int blue);
// Bytes per texel of a texture format code (1, 2, 3 or 4); 0 for an unknown code.
int QxTexelBytes(int code);
// Writes rows of palette indices (code 0: copied; else through `values`) or of blue, green,
// red (`indices` false) into a locked surface of the texture format. False when the surface
// is smaller than the rows or does not lock.
bool QxTextureWriteRows(platform::Surface& surface, int code, const std::uint8_t* rows, int width, int height,
                        bool indices, const std::array<std::uint32_t, 256>& values);
// The palette of a code-0 texture from blue, green, red, reserved entries.
platform::Palette QxTexturePaletteFromBgrx(const std::uint8_t* bgrx, int count);

// Fills a software record from an 8-bit image: shade tables for the display code, shifts,
// colour key (keyFlag: the entry drawn as the key colour, else none), texels (with `merge`,
// each index mapped to the first entry of the same colour). False when the size cannot be
// addressed or a texel names no palette entry.
bool QxSoftTextureBuild(QxTextureRecord& record, const std::uint8_t* rows, int width, int height,
                        const std::uint8_t* bgrx, int paletteCount, bool merge);
// The colour key of a software record: the first entry whose brightest shade is the key
// colour in the display format; `unmatched` when none is.
void QxSoftTextureKey(QxTextureRecord& record, int keyRed, int keyGreen, int keyBlue, int unmatched);
// The record's rasteriser view after its texels and shades are in place.
void QxSoftTextureView(QxTextureRecord& record);

// The device path's texture format code.
int QxTextureCode();
