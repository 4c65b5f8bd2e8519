/*
 * Maps a 16-bit format's masks to the engine's format codes and records the display's depth and
 * channel shifts in g_qx and g_display. It then uses them to pack 0..255 colours into display
 * pixels. QxDisplaySetFormat must run before QxColorPackDisplay, which reads the depth, code and
 * shifts it leaves.
 */
#include "engine/core/display_format.h"

#include "engine/core/display_state.h"
#include "engine/core/world.h"

int QxPixelFormatCode16(const platform::PixelFormat& format) {
  // Whole masks are compared, red first and then blue. A format matching none of them gives 0.
  if (format.redMask == 0x7C00) return 3;
  if (format.redMask == 0xF800) return 1;
  if (format.blueMask == 0x7C00) return 4;
  if (format.blueMask == 0x000F) return 5;
  if (format.blueMask == 0xF800) return 2;
  return 0;
}

int QxTextureFormatCode(const platform::PixelFormat& format) {
  switch (format.bitsPerPixel) {
    case 16: return QxPixelFormatCode16(format);
    case 24: return 6;
    case 32: return 7;
    default: return 0;
  }
}

void QxDisplaySetFormat(const platform::PixelFormat& format) {
  g_qx.displayBitsPerPixel = format.bitsPerPixel;
  g_qx.pixelFormatCode = 0;
  g_display.alphaShift = 0;
  if (format.bitsPerPixel == 24 || format.bitsPerPixel == 32) {
    g_display.redShift = 16;
    g_display.greenShift = 8;
    g_display.blueShift = 0;
    return;
  }
  if (format.bitsPerPixel != 16) return;
  g_qx.pixelFormatCode = QxPixelFormatCode16(format);
  struct Shifts {
    int red, green, blue, alpha;
  };
  // The table is indexed by format code, 1 to 5; row 0 is never read.
  static constexpr Shifts kShifts[] = {{0, 0, 0, 0}, {11, 5, 0, 0}, {0, 5, 11, 0}, {10, 5, 0, 0}, {0, 5, 10, 0},
                                       {8, 4, 0, 12}};
  if (g_qx.pixelFormatCode == 0) return;
  const Shifts& shifts = kShifts[g_qx.pixelFormatCode];
  g_display.redShift = shifts.red;
  g_display.greenShift = shifts.green;
  g_display.blueShift = shifts.blue;
  g_display.alphaShift = shifts.alpha;
}

// Each channel is cut down to its field width before shifting. For code 1, white gives 31<<11 +
// 63<<5 + 31 = 0xFFFF. At 24 and 32 bits, channels keep all 8 bits, so (1, 2, 3) gives 0x010203.
std::uint32_t QxColorPackDisplay(int r, int g, int b) {
  std::uint32_t red = static_cast<std::uint32_t>(r) & 0xFF, green = static_cast<std::uint32_t>(g) & 0xFF,
                blue = static_cast<std::uint32_t>(b) & 0xFF, alpha = 0;
  if (g_qx.displayBitsPerPixel == 16) {
    const int code = g_qx.pixelFormatCode;
    if (code == 1 || code == 2) {
      red >>= 3;
      green >>= 2;
      blue >>= 3;
    } else if (code == 5) {
      red >>= 4;
      green >>= 4;
      blue >>= 4;
      alpha = 15;
    } else {
      red >>= 3;
      green >>= 3;
      blue >>= 3;
    }
  }
  return (red << g_display.redShift) + (green << g_display.greenShift) + (blue << g_display.blueShift) +
         (alpha << g_display.alphaShift);
}
