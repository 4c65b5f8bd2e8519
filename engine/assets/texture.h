// Textures: named, reference-counted records in a table of 1024 entries, shared by base name
// (case-blind). Under the 3D device a record holds a system-memory copy in the device's
// texture format (one surface per mip level) and, while resident, a device copy; under the
// software rasteriser it holds 8-bit texels with a 16-level shade table per palette entry.
// Texture format codes: 0 8-bit palette, 1 5-6-5 red on top, 2 5-6-5 blue on top, 3 5-5-5
// red on top, 4 5-5-5 blue on top, 5 4-4-4-4, 6 24-bit, 7 32-bit. Internal to the engine;
// everything runs on the engine thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/qx_soft_raster.h"
#include "platform/surface.h"
#include "platform/texture3d.h"

constexpr int kQxTextureTableSize = 1024;
// Textures measure at most 4096 texels a side: a file or caller asking for more is refused
// before any surface is made for it.
constexpr int kQxTextureMaxSide = 4096;
inline bool QxTextureSizeUsable(int width, int height) {
  return width > 0 && height > 0 && width <= kQxTextureMaxSide && height <= kQxTextureMaxSide;
}
// Texture names are base names of at most 23 characters; a longer one is refused.
constexpr std::size_t kQxTextureNameField = 24;

struct QxTextureRecord {
  std::int32_t slot = -1;
  std::int32_t refCount = 0;
  char name[kQxTextureNameField] = {};  // the base name it was loaded by; empty when built from pixels
  std::int32_t width = 0, height = 0;
  std::int32_t paletteCount = 0;  // 256 for 8-bit sources (a .BMP: its colours), 0 for 24-bit ones
  // -1 none; device: 1 (keyed with the key colour); software: the transparent palette entry.
  std::int32_t colourKey = -1;
  std::uint8_t keyRed = 0, keyGreen = 0, keyBlue = 0;
  std::int32_t idle = 0;  // render passes since the texture was last bound, at most 256

  // Device path: the system copy, one texture per mip level (level 0 first), and while the
  // texture is resident its device copy (empty when evicted).
  std::vector<std::shared_ptr<platform::Texture3D>> system;
  std::vector<std::shared_ptr<platform::Texture3D>> device;
  platform::Palette palette{};  // format code 0: the colours of the indices
  std::int32_t mipLevels = 0;   // levels loaded; 0 for a single-level texture
  std::int32_t renderTarget = 0;

  // Software path: the rasteriser's view over `texels`, `shades` and `shadesByLevel`.
  std::vector<std::uint8_t> texels;
  std::vector<std::uint16_t> shades;
  std::vector<std::uint16_t> shadesByLevel;
  QxSoftTexture soft;

  QxTextureRecord* next = nullptr;  // the next frame of a material's chain
};

// ---- The table ----
// The record whose name equals `name` ignoring letter case, or null.
QxTextureRecord* QxTextureFind(std::string_view name);
// Stores a record in the first free entry with `name` (bounded to the field), reference count 1
// and its slot; false, storing nothing, when all 1024 entries are taken.
bool QxTextureTableAdd(QxTextureRecord* record, std::string_view name);
// Lowers the reference count; at 0 the entry is emptied and the record with its surfaces or
// pixels freed. A count already at 0 does nothing.
void QxTextureRelease(QxTextureRecord* texture);
// Frees every record of the table (engine shutdown).
void QxTexturesFreeAll();
// Live records.
int QxTextureCount();

// ---- Loading by name (device or software path, as the engine runs) ----
// Loads the texture package's member of the name (asset kind 0), else, when the package does
// not list the name, the loose file that the texture probe finds (an .LBT, .BMP, .LBM or an
// image of an .LST list); what cannot be loaded is told once a run. A name already in the
// table is shared (its count raised; key options are not compared). Null when the base name
// does not fit 23 characters, nothing is found or readable, or the table is full ("No more
// texture available." to the debug output).
QxTextureRecord* QxTextureLoad(std::string_view name, int keyFlag, int keyRed, int keyGreen, int keyBlue);
// The same for .LBM files (package kind 7, the .LBM probe; a package member that fails falls
// back to the loose file), loading levels first..first+count-1 (count 0: all that remain;
// first is clamped to the last level). Device path only. Every level's pixels must be in the
// file, and the first level within kQxTextureMaxSide, before any surface is made.
QxTextureRecord* QxTextureLoadMipmapped(std::string_view name, int firstLevel, int levelCount, int keyFlag,
                                        int keyRed, int keyGreen, int keyBlue);
// Loads every page of a loose .LMP lightmap (".LMP" appended to a name without extension, in
// `name` itself) as textures all named by the file's base name. Device path only; 0 when
// nothing loaded or the table filled up (the pages made so far are released).
int QxLightMapLoad(std::string& name, std::vector<QxTextureRecord*>& pages);

// ---- Building from pixels in memory (unnamed records) ----
// Device path, made resident at once (the key, when set, is the key colour in the texture
// format). A full table is fatal ("No more texture available."); other failures give null.
// 8-bit texels with a palette of `paletteCount` r, g, b entries.
QxTextureRecord* QxTextureFromPixels8(const std::uint8_t* texels, const std::uint8_t* palette, int paletteCount,
                                      int width, int height, int keyFlag, int keyRed, int keyGreen,
                                      int keyBlue);
// Rows of width 16-bit pixels already in the texture format.
QxTextureRecord* QxTextureFromPixels16(const std::uint16_t* pixels, int width, int height, int keyFlag,
                                       int keyRed, int keyGreen, int keyBlue);
// Pixels of 3 bytes r, g, b.
QxTextureRecord* QxTextureFromPixels24(const std::uint8_t* pixels, int width, int height, int keyFlag,
                                       int keyRed, int keyGreen, int keyBlue);
// Software path: texels and an r, g, b palette; with keyFlag the key is the first entry drawn
// as the key colour (none when no entry is). Sizes must be powers of two up to 256.
QxTextureRecord* QxSoftTextureFromPixels8(const std::uint8_t* texels, const std::uint8_t* palette, int paletteCount,
                                          int width, int height, int keyFlag, int keyRed, int keyGreen,
                                          int keyBlue);
// An unnamed texture with an empty system copy of the size (render textures); null when the
// surface is refused or the table is full.
QxTextureRecord* QxTextureCreateBlank(int width, int height, int keyFlag, int keyRed, int keyGreen, int keyBlue);

// ---- Surfaces in the device's texture format ----
// System memory, or with `video` device memory; keyed (low = high = keyValue) with keyFlag.
// Null when the display refuses (in video memory: when it is used up).
std::shared_ptr<platform::Surface> QxSurfaceCreate(int width, int height, int video, int keyFlag,
                                                   std::uint32_t keyValue);
// One surface per level, each half the last; empty when any level is refused.
std::vector<std::shared_ptr<platform::Surface>> QxSurfaceCreateMipmapped(int width, int height, int video, int keyFlag,
                                                                         std::uint32_t keyValue, int levels);
// A surface a 3D device can draw into; in video memory with a depth buffer like the device's
// attached. Null when either is refused.
std::shared_ptr<platform::Surface> QxSurfaceCreateRenderTarget(int width, int height, int video, int keyFlag,
                                                               std::uint32_t keyValue);

// The device texture of a texture surface; null for no surface or one without the texture capability.
std::shared_ptr<platform::Texture3D> QxTextureInterface(std::shared_ptr<platform::Surface> surface);

// ---- Colour packing ----
// r, g, b as a pixel of the texture format: codes 1-5 by their channel layout (code 5 opaque),
// 6 and 7 by the device's channel positions; 0xFFFFFFFF for any other code.
std::uint32_t QxColorPackTexture(int red, int green, int blue);
// r, g, b as a display pixel of a 16-bit display code 1-5 (no alpha), each channel cut to its width.
std::uint16_t QxShadePack(int code, int red, int green, int blue);
