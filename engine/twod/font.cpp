/*
 * Keeps one platform font at a time, opened at cell height 32 and weight 400, along with a copy of
 * its face name. An open replaces the font only when it succeeds. A glyph request scales the
 * 32-pixel font down to the engine font's sizes and copies the bitmap out.
 */
#include "engine/twod/qx_font.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/engine_font.h"
#include "platform/font.h"

namespace {

struct EngineFontState {
  std::unique_ptr<platform::Font> font;
  char face[128] = {};
};
EngineFontState state;

void put(int* out, int value) {
  if (out) *out = value;
}

int QxFontOpenCharset(const char* face, platform::FontCharset charset) {
  auto font = platform::Font::open({face, 32, 400, charset});
  if (!font) return 0;
  state.font = std::move(font);
  // Cleared and then copied with room for a terminator, so the name is cut to 127 bytes and always
  // ends in zero.
  std::memset(state.face, 0, sizeof state.face);
  std::strncpy(state.face, face, sizeof state.face - 1);
  return 1;
}

}  // namespace

int QxFontOpen(const char* face) {
  if (!face) face = "";
  const bool big5 = static_cast<unsigned char>(face[0]) >= 0x80;
  return QxFontOpenCharset(face, big5 ? platform::FontCharset::Big5 : platform::FontCharset::Ansi);
}

int QxFontOpenGb2312(const char* face) { return QxFontOpenCharset(face ? face : "", platform::FontCharset::Gb2312); }

void QxFontRelease() {
  state.font.reset();
  g_engineFont.present = 0;
  std::memset(state.face, 0, sizeof state.face);
}

std::uint8_t* QxFontGetGlyph(std::uint32_t code, std::uint8_t* buffer, int bufferSize, int* originX, int* originY,
                             int* boxWidth, int* boxHeight, int* advance) {
  if (!state.font) return nullptr;
  // The font is made at 32 pixels; the glyph transform scales it to the engine font's sizes.
  const auto scale = [](int size) { return static_cast<std::int32_t>(static_cast<double>(size) / 32.0 * 65536.0); };
  const auto glyph = state.font->glyph(code, scale(std::min(g_engineFont.horizontalSize, 32)),
                                       scale(std::min(g_engineFont.verticalSize, 32)));
  if (!glyph) return nullptr;
  const int needed = static_cast<int>(glyph->bits.size());
  int size = needed;
  if (!buffer) {
    // At least one byte, so an empty glyph still returns a block for delete[]; a caller's buffer
    // gets at most bufferSize bytes, and none for a negative size.
    buffer = new std::uint8_t[static_cast<std::size_t>(std::max(needed, 1))];
  } else {
    size = std::clamp(bufferSize, 0, needed);
  }
  std::memcpy(buffer, glyph->bits.data(), static_cast<std::size_t>(size));
  put(originX, glyph->originX);
  put(originY, glyph->originY);
  put(boxWidth, glyph->boxWidth);
  put(boxHeight, glyph->boxHeight);
  put(advance, glyph->advance);
  return buffer;
}
