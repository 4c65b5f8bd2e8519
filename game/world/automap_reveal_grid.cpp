/*
 * Keeps one bit per cell, row-major from the top-left, most significant bit first; columns and
 * rows come from the pixel size and cell size, and the byte count from byteCount when it is not
 * negative.
 */
#include "game/world/automap_reveal_grid.h"

#include <algorithm>

namespace game {
namespace {

// A divisor of zero or less yields 0, so such a grid has no cells.
int RevealGridCeilDivide(int value, int divisor) { return divisor > 0 ? (value + divisor - 1) / divisor : 0; }

unsigned char FoldAutomapNameLetter(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

RevealGrid::RevealGrid(int width, int height, float originX, float originY, float scale, int cellSize, int byteCount)
    : columns(RevealGridCeilDivide(std::max(width, 0), cellSize)),
      rows(RevealGridCeilDivide(std::max(height, 0), cellSize)),
      width(width),
      height(height),
      scale(scale),
      cellSize(cellSize),
      originX(originX),
      originY(originY),
      bits(static_cast<std::size_t>(byteCount >= 0 ? byteCount : RevealGridCeilDivide(columns * rows, 8)), 0) {}

// Column 3, row 2 of a 15-column grid is bit 33: byte 4, mask 0x40. Cells outside the grid or past
// the stored bytes give false, so IsExplored answers false and MarkExplored does nothing.
bool RevealGrid::Locate(int column, int row, std::size_t& byte, std::uint8_t& mask) const {
  if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
  const std::size_t bit = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * columns;
  byte = bit / 8;
  mask = static_cast<std::uint8_t>(0x80 >> (bit % 8));
  return byte < bits.size();
}

bool RevealGrid::IsExplored(int column, int row) const {
  std::size_t byte = 0;
  std::uint8_t mask = 0;
  return Locate(column, row, byte, mask) && (bits[byte] & mask) != 0;
}

void RevealGrid::MarkExplored(int column, int row) {
  std::size_t byte = 0;
  std::uint8_t mask = 0;
  if (Locate(column, row, byte, mask)) bits[byte] |= mask;
}

bool AutomapNameLess::operator()(const std::string& a, const std::string& b) const {
  // Only A to Z fold to lower case, so "Town" and "town" compare equal; other bytes compare as
  // unsigned values.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return FoldAutomapNameLetter(static_cast<unsigned char>(x)) < FoldAutomapNameLetter(static_cast<unsigned char>(y));
  });
}

}  // namespace game
