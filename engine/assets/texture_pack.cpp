// Colours in the texture formats and the display's 16-bit layouts, and rows written into
// texture surfaces.
#include <cstring>

#include "engine/assets/texture_image.h"
#include "engine/core/display_state.h"
#include "engine/core/surface_ops.h"

namespace {

// Channel positions of the 16-bit codes 1-5: red, green, blue shifts and widths.
struct Layout16 {
  int redShift, greenShift, blueShift;
  int redBits, greenBits, blueBits;
};
// Indexed by code minus 1. Code 1 is red at bits 11–15, green at 5–10 and blue at 0–4. Code 5 puts
// 4 bits each at 8, 4 and 0, leaving the top four bits for kCode5Alpha.
constexpr Layout16 kLayouts[5] = {
    {11, 5, 0, 5, 6, 5}, {0, 5, 11, 5, 6, 5}, {10, 5, 0, 5, 5, 5}, {0, 5, 10, 5, 5, 5}, {8, 4, 0, 4, 4, 4},
};
// Sets the top four bits, so code 5 texels get full alpha.
constexpr std::uint32_t kCode5Alpha = 15u << 12;

// Keeps the top bits of each 8-bit component. For code 1, red 200 (11001000) becomes 25 after the
// right shift by 3, then 0xC800 after the left shift by 11. code must be 1–5, since it indexes
// kLayouts unchecked.
std::uint32_t pack16(int code, int red, int green, int blue) {
  const Layout16& layout = kLayouts[code - 1];
  const auto channel = [](int value, int bits, int shift) {
    return (static_cast<std::uint32_t>(value & 0xFF) >> (8 - bits)) << shift;
  };
  return channel(red, layout.redBits, layout.redShift) | channel(green, layout.greenBits, layout.greenShift) |
         channel(blue, layout.blueBits, layout.blueShift);
}

}  // namespace

int QxTextureCode() { return g_display.textureCode; }

// Has no alpha, even for code 5. A code outside 1–5 gives 0.
std::uint16_t QxShadePack(int code, int red, int green, int blue) {
  if (code < 1 || code > 5) return 0;
  return static_cast<std::uint16_t>(pack16(code, red, green, blue));
}

// Uses the current texture code. Codes 6 and 7 go through platform::packColour with the display's
// texture format. Code 0 and unknown codes give all ones.
std::uint32_t QxColorPackTexture(int red, int green, int blue) {
  const int code = QxTextureCode();
  if (code >= 1 && code <= 5) return pack16(code, red, green, blue) | (code == 5 ? kCode5Alpha : 0);
  if (code == 6 || code == 7)
    return platform::packColour(g_display.textureFormat,
                                platform::Rgb{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                              static_cast<std::uint8_t>(blue)});
  return 0xFFFFFFFFu;
}

// Code 6 gives 0x00RRGGBB and code 7 gives 0xFFRRGGBB. Code 0 and unknown codes give 0.
std::uint32_t QxTexelValue(int code, int red, int green, int blue) {
  if (code >= 1 && code <= 5) return pack16(code, red, green, blue) | (code == 5 ? kCode5Alpha : 0);
  const std::uint32_t rgb = static_cast<std::uint32_t>(red & 0xFF) << 16 |
                            static_cast<std::uint32_t>(green & 0xFF) << 8 | static_cast<std::uint32_t>(blue & 0xFF);
  if (code == 6) return rgb;
  if (code == 7) return rgb | 0xFF000000u;
  return 0;
}

// Bytes per texel for a code. 0 marks an unknown code, and callers treat it as a failure.
int QxTexelBytes(int code) {
  if (code == 0) return 1;
  if (code >= 1 && code <= 5) return 2;
  if (code == 6) return 3;
  if (code == 7) return 4;
  return 0;
}

// Palette entries are 4 bytes each, in blue, green, red, reserved order. Entries at or past count,
// or past 256, stay 0.
std::array<std::uint32_t, 256> QxTexturePaletteValues(int code, const std::uint8_t* bgrx, int count) {
  std::array<std::uint32_t, 256> values{};
  for (int i = 0; i < count && i < 256; ++i) {
    const std::uint8_t* entry = bgrx + 4 * i;
    values[static_cast<std::size_t>(i)] = QxTexelValue(code, entry[2], entry[1], entry[0]);
  }
  return values;
}

platform::Palette QxTexturePaletteFromBgrx(const std::uint8_t* bgrx, int count) {
  platform::Palette palette{};
  for (int i = 0; i < count && i < 256; ++i)
    palette[static_cast<std::size_t>(i)] = platform::Rgb{bgrx[4 * i + 2], bgrx[4 * i + 1], bgrx[4 * i]};
  return palette;
}

// Source rows are tightly packed: 1 byte per texel for indices, or 3 bytes in blue, green, red
// order otherwise. Only the top-left width by height area is written, so the surface may be
// larger. Fails when the code's byte size differs from the surface format's.
bool QxTextureWriteRows(platform::Surface& surface, int code, const std::uint8_t* rows, int width, int height,
                        bool indices, const std::array<std::uint32_t, 256>& values) {
  const int bytes = QxTexelBytes(code);
  if (bytes == 0 || (code == 0 && !indices) || surface.width() < width || surface.height() < height) return false;
  if (bytes != platform::bytesPerPixel(surface.format())) return false;
  platform::Surface::Locked locked;
  // Nothing is written if the surface cannot be locked.
  if (QxLockWaiting(surface, locked) != platform::Result::Ok) return false;
  const std::size_t inRow = static_cast<std::size_t>(width) * (indices ? 1 : 3);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from = rows + inRow * static_cast<std::size_t>(y);
    // Destination rows step by the surface pitch, which may be more than width times bytes.
    std::uint8_t* to = locked.pixels + static_cast<std::size_t>(locked.pitch) * static_cast<std::size_t>(y);
    if (code == 0) {
      std::memcpy(to, from, inRow);
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value =
          indices ? values[from[x]] : QxTexelValue(code, from[3 * x + 2], from[3 * x + 1], from[3 * x]);
      // Bytes go out low byte first. A code 7 value 0xFF102030 is written as 30 20 10 FF.
      for (int b = 0; b < bytes; ++b) to[x * bytes + b] = static_cast<std::uint8_t>(value >> (8 * b));
    }
  }
  surface.unlock();
  return true;
}
