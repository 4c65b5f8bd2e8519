// Pixel formats of surfaces, textures and depth buffers: a bit count, channel masks and a
// few kind flags. Colours move between formats as 8-bit red, green, blue (and alpha)
// components; a colour reference is the desktop's packed form 0x00BBGGRR.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

namespace pixel_flag {
constexpr std::uint32_t Rgb = 0x01;              // direct colour through the channel masks
constexpr std::uint32_t PaletteIndexed8 = 0x02;  // 8-bit indices into a 256-entry palette
constexpr std::uint32_t AlphaPixels = 0x04;      // the alpha mask holds per-pixel alpha
constexpr std::uint32_t Luminance = 0x08;
constexpr std::uint32_t BumpMap = 0x10;
constexpr std::uint32_t FourCc = 0x20;           // a compressed or vendor layout
constexpr std::uint32_t ZBuffer = 0x40;          // depth values; depthBits of them are used
}  // namespace pixel_flag

struct PixelFormat {
  int bitsPerPixel = 0;
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
  std::uint32_t flags = 0;
  int depthBits = 0;  // depth formats only
  bool operator==(const PixelFormat&) const = default;
};

namespace formats {
constexpr PixelFormat Rgb565{16, 0xF800, 0x07E0, 0x001F, 0, pixel_flag::Rgb, 0};
constexpr PixelFormat Bgr565{16, 0x001F, 0x07E0, 0xF800, 0, pixel_flag::Rgb, 0};
constexpr PixelFormat Rgb555{16, 0x7C00, 0x03E0, 0x001F, 0, pixel_flag::Rgb, 0};
constexpr PixelFormat Bgr555{16, 0x001F, 0x03E0, 0x7C00, 0, pixel_flag::Rgb, 0};
constexpr PixelFormat Argb4444{16, 0x0F00, 0x00F0, 0x000F, 0xF000, pixel_flag::Rgb | pixel_flag::AlphaPixels, 0};
constexpr PixelFormat Palette8{8, 0, 0, 0, 0, pixel_flag::PaletteIndexed8, 0};
constexpr PixelFormat Rgb888{24, 0xFF0000, 0x00FF00, 0x0000FF, 0, pixel_flag::Rgb, 0};
constexpr PixelFormat Xrgb8888{32, 0xFF0000, 0x00FF00, 0x0000FF, 0, pixel_flag::Rgb, 0};
constexpr PixelFormat Argb8888{32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000u,
                               pixel_flag::Rgb | pixel_flag::AlphaPixels, 0};
constexpr PixelFormat Depth8{8, 0xFF, 0, 0, 0, pixel_flag::ZBuffer, 8};
constexpr PixelFormat Depth16{16, 0xFFFF, 0, 0, 0, pixel_flag::ZBuffer, 16};
constexpr PixelFormat Depth24{32, 0xFFFFFF, 0, 0, 0, pixel_flag::ZBuffer, 24};
constexpr PixelFormat Depth32{32, 0xFFFFFFFFu, 0, 0, 0, pixel_flag::ZBuffer, 32};
}  // namespace formats

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 256>;

// The palette an 8-bit surface starts with: 3 bits of red, 3 of green, 2 of blue.
Palette defaultPalette();

int bytesPerPixel(const PixelFormat& format);

// The pixel value of a colour in a direct-colour format (alpha fills the alpha mask).
std::uint32_t packColour(const PixelFormat& format, Rgb colour, std::uint8_t alpha = 255);
// The colour of a pixel value of a direct-colour format, each channel widened to 8 bits.
Rgb unpackColour(const PixelFormat& format, std::uint32_t pixel);
// The palette entry nearest to a colour (the first of equally near ones).
std::uint8_t nearestPaletteIndex(const Palette& palette, Rgb colour);

// Colour references: 0x00BBGGRR.
constexpr std::uint32_t colourRef(Rgb c) {
  return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b) << 16;
}
constexpr Rgb fromColourRef(std::uint32_t ref) {
  return Rgb{static_cast<std::uint8_t>(ref & 0xFF), static_cast<std::uint8_t>(ref >> 8 & 0xFF),
             static_cast<std::uint8_t>(ref >> 16 & 0xFF)};
}

}  // namespace platform
