/*
 * Files wall pieces into a uniform grid over the x-y extent of their end points and answers
 * segment queries from it. Build sets the extent, picks a cell size and lists each piece's index
 * in every cell of its end-point rectangle. CellOf and CoveredCells turn points into those cell
 * indices, and QuerySegment tests only the pieces listed in the cells a segment's rectangle
 * covers. Build must run before any query, and the piece list it keeps must stay alive and
 * unchanged.
 */
#include "game/world/ax_grid_space_manager.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Upper bound on columns x rows (1048576); Build doubles the cell size until the grid fits under
// it.
constexpr double kAxGridMaxCells = 1 << 20;

}  // namespace

void AxGridSpaceManager::Build(const std::vector<WallPiece>& pieces) {
  pieces_ = &pieces;
  minX_ = minY_ = kFloatMax;
  maxX_ = maxY_ = -kFloatMax;
  cells_.clear();
  columns_ = rows_ = 0;
  cellSize_ = 0.0f;
  if (pieces.empty()) return;

  double totalLength = 0.0;
  for (const WallPiece& piece : pieces) {
    for (const Point3* p : {&piece.start, &piece.end}) {
      minX_ = std::min(minX_, (*p)[0]);
      minY_ = std::min(minY_, (*p)[1]);
      maxX_ = std::max(maxX_, (*p)[0]);
      maxY_ = std::max(maxY_, (*p)[1]);
    }
    totalLength += Length3(piece.end - piece.start);
  }
  // The cell edge is the mean piece length: pieces of length 2 and 4 give 3, so an x extent of
  // 0..10 gives trunc(10 / 3 + 1) = 4 columns.
  cellSize_ = static_cast<float>(totalLength / static_cast<double>(pieces.size()));
  if (!(cellSize_ > 0.0f)) cellSize_ = 1.0f;  // pieces of no length: any size files them
  // A grid far wider than its pieces are long would hold more cells than it can fill; coarser
  // cells list more pieces each but give the same answers.
  for (;;) {
    // The + 1 keeps a column for points lying on the maximum itself, so an extent of 0 still gives
    // one column.
    const double columns = std::trunc((static_cast<double>(maxX_) - minX_) / cellSize_ + 1.0);
    const double rows = std::trunc((static_cast<double>(maxY_) - minY_) / cellSize_ + 1.0);
    if (columns * rows <= kAxGridMaxCells) {
      columns_ = static_cast<int>(columns);
      rows_ = static_cast<int>(rows);
      break;
    }
    cellSize_ *= 2.0f;
  }
  // A piece whose rectangle spans several cells is listed in each of them, so queries must skip
  // repeats.
  cells_.assign(static_cast<std::size_t>(columns_) * rows_, {});
  std::vector<int> covered;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    covered.clear();
    CoveredCells(pieces[i].start, pieces[i].end, covered);
    for (int cell : covered) cells_[cell].push_back(static_cast<int>(i));
  }
}

AxGridSpaceManager::Cell AxGridSpaceManager::CellOf(const Point3& p) const {
  const auto axisCell = [this](float value, float origin) {
    // trunc rounds toward zero, so a point less than one cell below the origin still falls in cell
    // 0; the clamp keeps far-off points in int range, with -1 for anything further below.
    const double cell = std::trunc((static_cast<double>(value) - origin) / cellSize_);
    return static_cast<int>(std::clamp(cell, -1.0, static_cast<double>(1 << 30)));
  };
  return {axisCell(p[0], minX_), axisCell(p[1], minY_)};
}

void AxGridSpaceManager::CoveredCells(const Point3& a, const Point3& b, std::vector<int>& out) const {
  if (cells_.empty()) return;
  const Cell ca = CellOf(a), cb = CellOf(b);
  // Clamping pulls off-grid points onto the border cells, so a segment reaching outside the grid
  // still checks the edge cells.
  const int c0 = std::clamp(std::min(ca.column, cb.column), 0, columns_ - 1);
  const int c1 = std::clamp(std::max(ca.column, cb.column), 0, columns_ - 1);
  const int r0 = std::clamp(std::min(ca.row, cb.row), 0, rows_ - 1);
  const int r1 = std::clamp(std::max(ca.row, cb.row), 0, rows_ - 1);
  for (int row = r0; row <= r1; ++row) {
    for (int column = c0; column <= c1; ++column) out.push_back(column + row * columns_);
  }
}

bool AxGridSpaceManager::QuerySegment(const Point3& start, const Point3& end, float* out) const {
  if (cells_.empty()) return false;
  std::vector<int> candidates;
  CoveredCells(start, end, candidates);
  const Point3 direction = end - start;
  // Marks pieces already tested, since one piece can sit in several candidate cells.
  std::vector<bool> visited(pieces_->size(), false);
  float best = 0.0f;
  bool found = false;
  for (int cell : candidates) {
    for (int index : cells_[cell]) {
      if (visited[index]) continue;
      visited[index] = true;
      const WallPiece& piece = (*pieces_)[index];
      const bool facing = Dot3(direction, piece.plane.normal) >= 0.0f;
      float t = 0.0f;
      if (!piece.Hit(start, direction, &t)) continue;
      // Keeps the largest t; a hit within 0.0001 of the current best clears both, and a later
      // larger hit can set a new best. With hits at 0.5 then 0.50005 the result is false unless
      // another hit follows, so the outcome depends on visit order, row by row through the cells.
      if (std::fabs(best - t) < 0.0001f) {
        best = 0.0f;
        found = false;
      } else if (t > best) {
        best = t;
        // found follows only the kept hit: true when the segment runs along that piece's normal
        // (dot product zero or more).
        found = facing;
      }
    }
  }
  if (!found) return false;
  *out = best;
  return true;
}

}  // namespace game
