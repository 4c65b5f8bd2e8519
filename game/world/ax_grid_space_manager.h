// A uniform 2D grid over wall pieces: each cell lists the pieces whose end-point rectangle
// covers it, so that a segment test visits only the pieces near the segment.
#pragma once

#include <vector>

#include "game/world/wall_piece.h"

namespace game {

class AxGridSpaceManager {
 public:
  AxGridSpaceManager() = default;
  AxGridSpaceManager(const AxGridSpaceManager&) = delete;
  AxGridSpaceManager& operator=(const AxGridSpaceManager&) = delete;
  virtual ~AxGridSpaceManager() = default;

  // Files the pieces (kept by reference: they must outlive the grid's use) in cells as long
  // as their average length; no pieces give no cells.
  void Build(const std::vector<WallPiece>& pieces);

  struct Cell {
    int column = 0;
    int row = 0;
  };
  Cell CellOf(const Point3& p) const;
  // The cell indices of the rectangle spanned by the two points' cells, clamped to the grid,
  // row by row with columns ascending.
  void CoveredCells(const Point3& a, const Point3& b, std::vector<int>& out) const;
  // The farthest wall hit along the segment, when the segment was moving along that piece's
  // normal; two hits within 0.0001 of each other cancel.
  bool QuerySegment(const Point3& start, const Point3& end, float* out) const;

  float CellSize() const { return cellSize_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const std::vector<int>& PiecesIn(int cell) const { return cells_[cell]; }

 private:
  float minX_ = kFloatMax, minY_ = kFloatMax;
  float maxX_ = -kFloatMax, maxY_ = -kFloatMax;
  float cellSize_ = 0.0f;
  int columns_ = 0;
  int rows_ = 0;
  const std::vector<WallPiece>* pieces_ = nullptr;
  std::vector<std::vector<int>> cells_;  // positions in the piece list, row-major
};

}  // namespace game
