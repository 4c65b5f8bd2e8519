// Fonts: a face chosen by name, cell height and weight among the installed fonts, and its
// glyphs as 1-bit bitmaps with the metrics the engine's text routines place them by. Face
// names come from the data in their stored encoding: a name in Big5 or GB2312 (first byte
// 0x80 or more, or any face asked for with the Big5 character set) gets the installed
// traditional-Chinese font; other names ("Arial") get the installed font that answers them.
// Characters a face lacks come from the other one. All calls may come from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_encoding.h"

namespace platform {

// The character set a font is made for; it decides how character codes above 0x7F decode.
enum class FontCharset { Ansi, Big5, Gb2312 };

struct FontRequest {
  std::string face;  // in its stored encoding; empty = the default face
  int height = 32;   // > 0: cell height (ascent + descent) in pixels; < 0: character height
  int weight = 400;  // 100 (thin) to 900 (black); 400 regular, 700 bold
  FontCharset charset = FontCharset::Ansi;
};

// One glyph as a 1-bit bitmap: rows top to bottom, each `pitch` bytes (a multiple of 4),
// bit 7 of a byte leftmost. The origin is the black box's top-left corner relative to the
// pen on the base line, y counting upward. A glyph with no ink has a blank 1 x 1 box.
struct GlyphBitmap {
  int originX = 0, originY = 0;
  int boxWidth = 0, boxHeight = 0;
  int advance = 0;  // horizontal cell advance, whole pixels
  int pitch = 0;
  std::vector<std::uint8_t> bits;

  bool pixel(int x, int y) const { return bits[static_cast<std::size_t>(y * pitch + x / 8)] & (0x80 >> (x % 8)); }
};

struct TextExtent {
  int width = 0, height = 0;
};

class Font {
 public:
  // The font for a request, or null when no installed font answers it at all.
  static std::unique_ptr<Font> open(const FontRequest& request);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The glyph of one character code (single byte, or lead x 256 + trail byte) decoded by the
  // font's character set, scaled horizontally and vertically by scaleX and scaleY (16.16
  // fixed point; 65536 is the font's own size). Null for a scale of 0 or less.
  std::optional<GlyphBitmap> glyph(std::uint32_t code, std::int32_t scaleX, std::int32_t scaleY) const;
  // The size of a text line at the font's own size: summed advances, cell height.
  TextExtent measure(std::string_view text) const;
  // The family name of the installed font that serves the request's face.
  std::string family() const;
  // The encoding double-byte codes are read in.
  TextEncoding encoding() const;

 private:
  struct Faces;
  explicit Font(std::unique_ptr<Faces> faces);
  std::unique_ptr<Faces> faces_;
};

}  // namespace platform
