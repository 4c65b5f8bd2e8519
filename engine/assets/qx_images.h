// The engine's image files: raw images (.LBI/.LBT), standard bitmaps (.BMP), mip-mapped
// textures (.LBM), lightmap pages (.LMP) and image lists (.LST, and the same frame for
// .LSI). Every reader works on the bytes of one image inside an open file (a loose file or a
// package member), checks each count, size and offset against those bytes and refuses a
// damaged file with an empty result, without a message.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/qx_assets.h"

// A device-independent bitmap: rows padded to 4 bytes, bottom-up when the height is positive.
struct QxDib {
  int width = 0;
  int height = 0;  // > 0: the first row of `bits` is the picture's bottom row; < 0: its top row
  int bitsPerPixel = 0;  // 8 (palette indices) or 24 (blue, green, red)
  int paletteCount = 0;  // colour entries the file gives (0 at 24 bits)
  std::array<std::uint8_t, 1024> palette{};  // 256 entries of blue, green, red, reserved; unused ones 0
  std::size_t stride = 0;  // bytes per row of `bits`
  std::vector<std::uint8_t> bits;  // |height| rows of `stride` bytes

  // The row shown at line `y` counted from the top of the picture (0 <= y < |height|).
  const std::uint8_t* rowFromTop(int y) const;
};

// An .LBI or .LBT image (either tag, case-blind) as a bottom-up bitmap, its unpadded rows
// re-padded; the first stored row becomes the bottom row. Only 8 and 24 bits are accepted.
std::optional<QxDib> QxImageReadLbi(const QxFileSpan& image);
// A .BMP as the 2D image code takes it: 8 or 24 bits, uncompressed, a width that is a multiple of 4.
std::optional<QxDib> QxImageReadBmp(const QxFileSpan& image);
// A .BMP of 8 or 24 bits, uncompressed, of any width (the texture readers' form).
std::optional<QxDib> QxBmpRead(const QxFileSpan& image);

// The kind of image that starts a span, by its first bytes ("BM" or a case-blind tag).
enum class QxImageFormat { Unknown, Bmp, Lbi, Lbt, Lbm };
QxImageFormat QxImageFormatAt(const QxFileSpan& image);

// ---- .LBM mip-mapped textures ----

struct QxLbmLevel {
  std::uint32_t offset = 0;  // of the level's pixels from the first byte of the .LBM image
  std::uint32_t size = 0;
};
struct QxLbmImage {
  int width = 0;  // of level 0; level k is halved k times
  int height = 0;
  int bitsPerPixel = 0;  // 8 or 24
  bool hasPalette = false;
  std::array<std::uint8_t, 1024> palette{};  // blue, green, red, reserved; zero without the flag
  std::vector<QxLbmLevel> levels;

  int levelWidth(int level) const { return level >= 0 && level < 31 ? width >> level : 0; }
  int levelHeight(int level) const { return level >= 0 && level < 31 ? height >> level : 0; }
};
// The header, level table, bitmap headers and palette; nullopt when any lies outside the image.
std::optional<QxLbmImage> QxLbmReadHeader(const QxFileSpan& image);
// The pixel rows of one level in stored order (rows of width x bytes per pixel, unpadded);
// nullopt for a level outside the table, an empty level or one whose bytes are missing.
std::optional<std::vector<std::uint8_t>> QxLbmReadLevel(const QxFileSpan& image, const QxLbmImage& header,
                                                        int level);

// ---- .LMP lightmaps ----

struct QxLightMapPage {
  int size = 0;  // the page is size x size pixels
  std::vector<std::uint8_t> pixels;  // rows of blue, green, red in stored order
};
// Every page of a lightmap file; nullopt for a wrong tag, version or word, or a short file.
std::optional<std::vector<QxLightMapPage>> QxLmpRead(const QxFileSpan& file);

// ---- Image lists (.LST, .LSI) ----

// The image `number` of a list file, from its offset to the end of the list; nullopt for a
// number outside the list's count, or whose offset entry or image start lies outside the file.
std::optional<QxFileSpan> QxListImageAt(const QxFileSpan& list, int number);

// A list image opened from its name: the list file stays open as long as this lives.
struct QxOpenImage {
  QxFileHandle file;
  QxFileSpan image;
};
// Opens the image a list-image path names: a base name ending in two digits addresses that
// image of the list file named without them ("a\foo07.lst" is image 7 of "a\foo.lst").
std::optional<QxOpenImage> QxListImageOpen(std::string_view path);
// The list file a list-image path addresses ("a\foo.lst" for "a\foo07.lst"); the path itself
// when its base name does not end in two digits.
std::string QxListFileOf(std::string_view path);

// ---- Pictures of the 2D image code ----

// Where the picture of a name is read from: a member of the image package, else the loose file
// the image search finds (a .BMP, an .LBI, or an entry of an .LSI list).
struct QxPictureSource {
  int entry = -1;          // the image package's member (QxPackageFind), or -1
  std::string extension;   // the member's extension
  std::string path;        // without a member: the loose file found (a list answer for an entry)
  // The file as the engine tells a picture it cannot use: the image package for its member, the
  // list for a list's entry, else the loose file; empty when the picture is found nowhere (that
  // lookup is told by QxPackageTellFailedLookup).
  std::string file;
};
QxPictureSource QxPictureFind(std::string_view name);
