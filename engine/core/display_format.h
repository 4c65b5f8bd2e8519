// The display's pixel layout as the engine names it: the 16-bit format code (1 5-6-5 red on
// top, 2 5-6-5 blue on top, 3 5-5-5 red on top, 4 5-5-5 blue on top, 5 4-4-4-4), the channel
// shifts, texture format codes (0 palette, 1-5 as above, 6 24-bit, 7 32-bit), and the
// packing of a colour into a display pixel. Internal to the engine.
#pragma once

#include <cstdint>

#include "platform/pixel_format.h"

// The 16-bit code of a format's masks, 0 when none matches.
int QxPixelFormatCode16(const platform::PixelFormat& format);
// The texture code of a format: the 16-bit code at 16 bits, 6 at 24, 7 at 32, else 0.
int QxTextureFormatCode(const platform::PixelFormat& format);
// Records a format as the display's: depth, 16-bit code and shifts (16/8/0 at 24 and 32 bits).
void QxDisplaySetFormat(const platform::PixelFormat& format);
// A colour (each channel taken modulo 256) as a pixel value of the display format.
std::uint32_t QxColorPackDisplay(int r, int g, int b);
