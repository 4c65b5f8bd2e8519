// Text written into a locked sprite image with the engine font.
#include <algorithm>

#include "engine/core/display_format.h"
#include "engine/core/engine_font.h"
#include "engine/core/engine_lock.h"
#include "engine/core/world.h"
#include "engine/twod/qx_font.h"
#include "engine/twod/sprite_image.h"
#include "engine/twod/sprite_pixels.h"
#include "engine/twod/sprite_record.h"

namespace {

constexpr int kGlyphBytes = 256;  // 64 rows of 4 bytes: up to 32 pixels a row
constexpr int kCharacterSpacing = 2;

}  // namespace

// Draws with the pixel pointer and pitch the caller got by locking the image, and clips to the
// smaller of the image and surface sizes. Each glyph is a one-bit mask, and every set bit writes
// the packed colour.
void QxImageDrawText(QxImage& image, std::uint8_t* pixels, int pitch, int x, int y, const char* text, int r, int g,
                     int b) {
  if (!g_engineFont.present || !image.surface || !pixels || !text) return;
  const int bytes = platform::bytesPerPixel(image.surface->format());
  const int width = std::min(image.width, image.surface->width());
  const int height = std::min(image.height, image.surface->height());
  const std::uint32_t colour = QxColorPackDisplay(r, g, b);
  const auto* next = reinterpret_cast<const unsigned char*>(text);
  while (*next) {
    // A byte with its high bit set is a lead byte, joined with the next byte into one code: 0x88
    // then 0x9F gives 0x889F.
    std::uint32_t code = *next++;
    if (code & 0x80) {
      if (!*next) break;  // a lead byte at the end of the string has no second byte
      code = code << 8 | *next++;
    }
    std::uint8_t glyph[kGlyphBytes] = {};
    int originX = 0, originY = 0, boxWidth = 0, boxHeight = 0, cellAdvance = 0;
    // When the font has no glyph, the pen still moves one full cell plus spacing, so the
    // characters after it keep their places.
    if (!QxFontGetGlyph(code, glyph, kGlyphBytes, &originX, &originY, &boxWidth, &boxHeight, &cellAdvance)) {
      x += g_engineFont.horizontalSize + kCharacterSpacing;
      continue;
    }
    const int advance = std::min(g_engineFont.horizontalSize, cellAdvance);
    // Centres the glyph box in its advance: an advance of 12 and a box 8 wide start the box at x +
    // 2.
    const int left = x + (advance - boxWidth) / 2;
    const int top = y + g_engineFont.baseline - originY - g_engineFont.verticalSize - 1;
    // Keeps the box inside the glyph buffer: at most 64 rows and 32 columns.
    const int rows = std::min(boxHeight, kGlyphBytes / 4), columns = std::min(boxWidth, 32);
    for (int row = 0; row < rows; ++row) {
      const int py = top + row;
      if (py < 0 || py >= height) continue;
      std::uint8_t* line = pixels + static_cast<std::size_t>(py) * static_cast<std::size_t>(pitch);
      for (int column = 0; column < columns; ++column) {
        const int px = left + column;
        // Tests bit column % 8 of byte column / 8, high bit first: column 9 tests byte 1 with mask
        // 0x40.
        if (px < 0 || px >= width || !(glyph[row * 4 + column / 8] & (0x80 >> (column % 8)))) continue;
        QxPixelWrite(line, px, bytes, colour);
      }
    }
    x += advance + kCharacterSpacing;
  }
}

void QxSpriteFrameDrawText(QxSpriteHandle handle, int index, int x, int y, const char* text, int r, int g, int b) {
  if (!g_qx.ready || !text) return;
  // Resolving the frame, locking the image, drawing and unlocking all run under this one engine
  // lock.
  QxEngineLock lock;
  QxImage* image = QxSpriteFrameImage(handle, index);
  if (!image) return;
  std::uint8_t* pixels = QxImageLock(*image);
  if (!pixels) return;
  // The pitch is the engine-wide sprite lock pitch, not a value returned by the image lock.
  QxImageDrawText(*image, pixels, g_qx.spriteLockPitch, x, y, text, r, g, b);
  QxImageUnlock(*image);
}
