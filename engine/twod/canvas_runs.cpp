/*
 * Software drawing on a raw pixel block of 16 or 32 bits per pixel, where row y starts at pixels +
 * y x pitch bytes. run is the one writer and does no clipping, so each method that reaches it
 * first clips against width and height or asks contains. Pixels move through memcpy, so rows need
 * no particular alignment.
 */
#include <algorithm>
#include <cstring>

#include "engine/twod/canvas.h"

// Reads with no bounds test; any depth other than 16 is read as 4 bytes.
std::uint32_t QxCanvas::read(int x, int y) const {
  const std::uint8_t* at = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
  if (bitsPerPixel == 16) {
    std::uint16_t value;
    std::memcpy(&value, at + x * 2, 2);
    return value;
  }
  std::uint32_t value;
  std::memcpy(&value, at + x * 4, 4);
  return value;
}

void QxCanvas::run(int x, int y, int count, std::uint32_t colour) const {
  std::uint8_t* at = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
  if (bitsPerPixel == 16) {
    const auto value = static_cast<std::uint16_t>(colour);
    for (int i = 0; i < count; ++i) std::memcpy(at + (x + i) * 2, &value, 2);
  } else {
    for (int i = 0; i < count; ++i) std::memcpy(at + (x + i) * 4, &colour, 4);
  }
}

void QxCanvas::pixel(int x, int y, std::uint32_t colour) const {
  if (pixels && contains(x, y)) run(x, y, 1, colour);
}

void QxCanvas::fillRect(int x, int y, int w, int h, std::uint32_t colour) const {
  if (!pixels || w <= 0 || h <= 0) return;
  const int left = std::max(x, 0), top = std::max(y, 0);
  // The sums are done in long long so that x + w cannot overflow int; x = -5, w = 10, width 320
  // gives left 0, right 5, five pixels a row.
  const long long right = std::min<long long>(static_cast<long long>(x) + w, width);
  const long long bottom = std::min<long long>(static_cast<long long>(y) + h, height);
  for (int row = top; row < bottom; ++row)
    if (right > left) run(left, row, static_cast<int>(right - left), colour);
}

void QxCanvas::hline(int x0, int x1, int y, std::uint32_t colour) const {
  if (!pixels || y < 0 || y >= height) return;
  // Reversed ends draw the same span: x0 = 10, x1 = -3 becomes -3..10, clamped to 0..10, a run of
  // 11.
  if (x0 > x1) std::swap(x0, x1);
  if (x1 < 0 || x0 >= width) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width - 1);
  run(x0, y, x1 - x0 + 1, colour);
}

void QxCanvas::vline(int x, int y0, int y1, std::uint32_t colour) const {
  if (!pixels || x < 0 || x >= width) return;
  if (y0 > y1) std::swap(y0, y1);
  if (y1 < 0 || y0 >= height) return;
  y0 = std::max(y0, 0);
  y1 = std::min(y1, height - 1);
  for (int y = y0; y < y1; ++y) run(x, y, 1, colour);
}

void QxCanvas::glyphRows(const std::uint16_t* masks, int x, int y, int columns, int rows, std::uint32_t colour) const {
  // Capped at 16 because each mask has 16 bits; row i is plotted at y - i, going upward, and pixel
  // clips each dot.
  columns = std::min(columns, 16);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      if (masks[row] & (0x8000u >> column)) pixel(x + column, y - row, colour);
}

void QxCanvas::imageKeyed(int x, int y, int imageWidth, int imageHeight, const std::uint16_t* image,
                          std::uint16_t key) const {
  if (!pixels || bitsPerPixel != 16 || !image) return;
  // Starts at row -y and column -x when the image begins above or left of the surface, and stops
  // at the bottom and right edges, so only in-surface pixels reach run; pixels equal to key are
  // skipped.
  for (int row = std::max(0, -y); row < imageHeight && y + row < height; ++row) {
    const std::uint16_t* source = image + static_cast<std::ptrdiff_t>(row) * imageWidth;
    for (int column = std::max(0, -x); column < imageWidth && x + column < width; ++column)
      if (source[column] != key) run(x + column, y + row, 1, source[column]);
  }
}
