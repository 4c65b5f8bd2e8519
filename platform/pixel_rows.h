// Rows of pixels of 1 to 4 bytes (little-endian values), as a surface's fill and blit write
// them: a whole row at a time, so that the common sizes run as vector loops. Internal to
// platform/.
#pragma once

#include <cstdint>

namespace platform {

// Sets count pixels of the row to the pixel value (its low bytes).
void fillPixelRow(std::uint8_t* row, int count, int bytesPerPixel, std::uint32_t pixel);

// Copies count pixels from source to destination, leaving a destination pixel alone wherever
// its source pixel lies in low..high (inclusive). The rows may not overlap.
void copyPixelRowKeyed(std::uint8_t* destination, const std::uint8_t* source, int count, int bytesPerPixel,
                       std::uint32_t low, std::uint32_t high);

// Destination pixel i takes source pixel columns[i] (nearest-pixel stretching); keyed, a
// source pixel in low..high leaves its destination pixel alone.
void copyPixelRowMapped(std::uint8_t* destination, const std::uint8_t* source, const int* columns, int count,
                        int bytesPerPixel, bool keyed, std::uint32_t low, std::uint32_t high);

}  // namespace platform
