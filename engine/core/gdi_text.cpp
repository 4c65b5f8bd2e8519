// QxDrawTextGdi: a text line drawn glyph by glyph onto the locked back surface, leaving the
// background as it is. Glyphs come from the engine font when one was created, otherwise from
// the face a fresh device context draws with (the system face, 16-pixel cells, bold).
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/display_format.h"
#include "engine/core/engine_font.h"
#include "engine/core/engine_lock.h"
#include "engine/core/qx_display.h"
#include "engine/core/world.h"
#include "engine/twod/qx_font.h"
#include "engine/twod/sprite_pixels.h"
#include "platform/font.h"
#include "platform/surface.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kDefaultCellHeight = 16;
constexpr int kDefaultBaseLine = kDefaultCellHeight * 9 / 10;  // as the engine font places its own

const platform::Font* defaultFace() {
  static const std::unique_ptr<platform::Font> face =
      platform::Font::open({"", kDefaultCellHeight, 700, platform::FontCharset::Ansi});
  return face.get();
}

// The rows of the engine font's glyph boxes are 4 bytes per 32 pixels.
std::optional<platform::GlyphBitmap> engineFontGlyph(std::uint32_t code) {
  platform::GlyphBitmap glyph;
  const std::unique_ptr<std::uint8_t[]> bits(QxFontGetGlyph(code, nullptr, 0, &glyph.originX, &glyph.originY,
                                                            &glyph.boxWidth, &glyph.boxHeight, &glyph.advance));
  if (!bits) return std::nullopt;
  glyph.pitch = (glyph.boxWidth + 31) / 32 * 4;
  glyph.bits.assign(bits.get(), bits.get() + glyph.pitch * glyph.boxHeight);
  return glyph;
}

// The locked back surface and the pixel value the text is drawn in.
struct TextTarget {
  std::uint8_t* pixels = nullptr;
  int pitch = 0, bytes = 0, width = 0, height = 0;
  std::uint32_t colour = 0;

  // The glyph's set bits with its box placed from the pen on the base line.
  void glyph(const platform::GlyphBitmap& glyph, int penX, int baseLine) const {
    for (int row = 0; row < glyph.boxHeight; ++row) {
      const int y = baseLine - glyph.originY + row;
      if (y < 0 || y >= height) continue;
      std::uint8_t* line = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int column = 0; column < glyph.boxWidth; ++column) {
        const int x = penX + glyph.originX + column;
        if (x >= 0 && x < width && glyph.pixel(column, row)) QxPixelWrite(line, x, bytes, colour);
      }
    }
  }
};

std::uint32_t pixelValue(const platform::Surface& surface, int r, int g, int b) {
  if (surface.format().flags & platform::pixel_flag::PaletteIndexed8)
    return platform::nearestPaletteIndex(surface.palette(), platform::Rgb{static_cast<std::uint8_t>(r),
                                                                           static_cast<std::uint8_t>(g),
                                                                           static_cast<std::uint8_t>(b)});
  return QxColorPackDisplay(r, g, b);
}

}  // namespace

void QxDrawTextGdi(int x, int y, const char* text, int r, int g, int b) {
  if (!QxEngineHasWorld() || !g_world->back || !text || !*text) return;
  const bool engineFont = g_engineFont.present != 0;
  const platform::Font* face = engineFont ? nullptr : defaultFace();
  if (!engineFont && !face) return;

  QxEngineLock engineLock;
  platform::Surface& back = *g_world->back;
  TextTarget target;
  target.pixels = static_cast<std::uint8_t*>(QxWorldLockSurface(nullptr, &target.pitch));
  if (!target.pixels) return;
  target.bytes = platform::bytesPerPixel(back.format());
  target.width = back.width();
  target.height = back.height();
  target.colour = pixelValue(back, r, g, b);

  // (x, y) is the top-left corner of the first character cell.
  const int baseLine = y + (engineFont ? g_engineFont.baseline : kDefaultBaseLine);
  int penX = x;
  const std::string_view line(text);
  std::size_t length = 0;
  for (std::size_t at = 0; at < line.size(); at += length) {
    const std::uint32_t code = platform::nextCharacterCode(line.substr(at), platform::TextEncoding::Big5, length);
    if (code >= 0x80 && length == 1) break;  // a lead byte at the end of the text has no second byte
    const auto glyph = engineFont ? engineFontGlyph(code) : face->glyph(code, 65536, 65536);
    if (!glyph) continue;
    target.glyph(*glyph, penX, baseLine);
    penX += glyph->advance;
  }
  QxWorldUnlockSurface();
}
