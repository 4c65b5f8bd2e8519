// The explored state of one scene's automap: a grid of cells over the view-0 picture, one bit
// per cell, set once the leader has stood in the cell.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game {

class RevealGrid {
 public:
  // Columns and rows cover the picture (rounded up); the bits take byteCount bytes, or as many
  // as the cells need when byteCount < 0. All cells start unexplored.
  RevealGrid(int width, int height, float originX, float originY, float scale, int cellSize, int byteCount = -1);

  // Cell (c, r) is bit c + r x columns, the most significant bit of each byte first. Cells
  // outside the grid, or beyond the bytes, are unexplored and cannot be set.
  bool IsExplored(int column, int row) const;
  void MarkExplored(int column, int row);

  int columns = 0;
  int rows = 0;
  int width = 0;   // picture pixels
  int height = 0;
  float scale = 0;  // pixels per world unit
  int cellSize = 0;
  float originX = 0;  // world x of the picture's left edge
  float originY = 0;  // world y of the picture's top edge
  std::vector<std::uint8_t> bits;

 private:
  // The byte and mask of a cell, or false.
  bool Locate(int column, int row, std::size_t& byte, std::uint8_t& mask) const;
};

// Scene names compared byte by byte with the ASCII letters folded to lower case.
struct AutomapNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using RevealGridMap = std::map<std::string, RevealGrid, AutomapNameLess>;

}  // namespace game
