// Frame sets: a sprite's images cut into a grid of cells, the current cell and its drawing.
#include <algorithm>
#include <cstdio>

#include "engine/core/qx_unloadable.h"
#include "engine/twod/sprite_image.h"

namespace {

// The current image's source is the cell rectangle moved to the current cell.
void placeCurrent(QxFrameSet& set) {
  // Without a current image (an index out of range or no images) nothing is moved, so a set whose
  // images were never built stays untouched.
  QxImage* image = set.current();
  if (!image) return;
  // The grid offset is the cell size times the index; for example column 2, row 1 with 32 by 48
  // cells gives dx 64 and dy 48, so a cell rectangle (0, 0, 32, 48) becomes the source (64, 48,
  // 96, 96).
  const int dx = set.currentColumn * set.cellWidth, dy = set.currentRow * set.cellHeight;
  const platform::Rect source{set.cell.left + dx, set.cell.top + dy, set.cell.right + dx, set.cell.bottom + dy};
  QxImageSetSourceRect(*image, &source);
}

// The upper bound never drops below 0, so a count of 0 still yields 0; for example value 7 with
// count 5 gives 4, and value -3 gives 0.
int clampIndex(int value, int count) { return std::clamp(value, 0, std::max(count - 1, 0)); }

// Returns 1 while the moved index stays below count. With wrap the count is taken off only once,
// so a move by more than count can stay past the end. Without wrap the index stops at the last one
// and 0 is returned. For example current 3, count 4, by 1 gives 4; with wrap that becomes 0 and
// returns 1, and without wrap it stays 3 and returns 0. Only the upper end is checked, so a
// negative move is not clamped.
int step(int& current, int count, int by, int wrap) {
  if (count < 1) return 0;
  current += by;
  if (current < count) return 1;
  if (wrap) {
    current -= count;
    return 1;
  }
  current = count - 1;
  return 0;
}

// The whole cell when the rectangle is empty, else the rectangle clamped to the cell.
void settleCell(QxFrameSet& set) {
  // A set that has just been made still has its default cell rectangle, which takes the first
  // branch and becomes the whole cell; any other rectangle is passed back through
  // QxFrameSetSetRect to clamp it and set the current image's rectangles.
  const platform::Rect& cell = set.cell;
  if (cell.empty())
    QxFrameSetSetRect(set, 0, 0, set.cellWidth, set.cellHeight);
  else
    QxFrameSetSetRect(set, cell.left, cell.top, cell.right, cell.bottom);
}

}  // namespace

std::unique_ptr<QxFrameSet> QxFrameSetBuild(const char* name, int count, int rows, int columns, int cellWidth,
                                            int cellHeight, int placementFlags) {
  auto set = std::make_unique<QxFrameSet>();
  // Counts 0 and 1 both give one image; the name suffix below still depends on count itself.
  const int images = count < 2 ? 1 : count;
  set->images.reserve(static_cast<std::size_t>(images));
  if (name) {
    // Held in scope for the whole loading loop and released once it ends.
    const QxOnlyFirstFileTold oneBoxForThePicture;
    for (int i = 0; i < images; ++i) {
      QxImagePtr image = QxImageNew();
      std::string member = name;
      // Count 0 loads the bare name. Any other count appends a two-digit index, so count 1 loads
      // name + "00" and count 3 loads "00" to "02".
      if (count != 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", i);
        member += number;
      }
      // The result is not checked; a failed image is still stored, so image indices keep matching
      // the file numbers.
      QxImageLoad(*image, member, placementFlags);
      set->images.push_back(std::move(image));
    }
    const QxImage& first = *set->images.front();
    // A cell size of zero or below makes the first image one single cell.
    if (cellWidth <= 0 || cellHeight <= 0) {
      set->rows = set->columns = 1;
      set->cellWidth = first.width;
      set->cellHeight = first.height;
    } else {
      set->cellWidth = cellWidth;
      set->cellHeight = cellHeight;
      // Integer division drops any remainder; for example a 100-pixel-wide image with 32-pixel
      // cells gives 3 columns, and the last 4 pixels are never used as a cell.
      set->columns = first.width / cellWidth;
      set->rows = first.height / cellHeight;
    }
  } else {
    // Each blank image is exactly the grid, columns × cell width by rows × cell height.
    for (int i = 0; i < images; ++i) set->images.push_back(QxImageCreateBlank(columns * cellWidth, rows * cellHeight));
    set->cellWidth = cellWidth;
    set->cellHeight = cellHeight;
    set->rows = rows;
    set->columns = columns;
  }
  // Sets the cell rectangle to the whole cell and sets the first image's source and destination to
  // it.
  settleCell(*set);
  return set;
}

void QxFrameSetSetRect(QxFrameSet& set, int x, int y, int right, int bottom) {
  // An axis whose cell size is 0 keeps its old edges. Left is kept inside the cell (0 .. width -
  // 1), while right may reach the width itself. For example, with 32-pixel cells, x -5 becomes 0
  // and right 40 becomes 32. Right is not forced to stay at or beyond left.
  if (set.cellWidth) {
    set.cell.left = std::clamp(x, 0, std::max(set.cellWidth - 1, 0));
    set.cell.right = std::clamp(right, 0, std::max(set.cellWidth, 0));
  }
  if (set.cellHeight) {
    set.cell.top = std::clamp(y, 0, std::max(set.cellHeight - 1, 0));
    set.cell.bottom = std::clamp(bottom, 0, std::max(set.cellHeight, 0));
  }
  placeCurrent(set);
  // Only the current image's destination is set to the cell rectangle, which is relative to the
  // cell; QxFrameSetDrawAt replaces it with screen coordinates when it draws.
  if (QxImage* image = set.current()) QxImageSetDestRect(*image, &set.cell);
}

void QxFrameSetSelectRow(QxFrameSet& set, int row) {
  set.currentRow = clampIndex(row, set.rows);
  placeCurrent(set);
}

void QxFrameSetSelectColumn(QxFrameSet& set, int column) {
  set.currentColumn = clampIndex(column, set.columns);
  placeCurrent(set);
}

void QxFrameSetSelectImage(QxFrameSet& set, int image) {
  set.currentImage = clampIndex(image, set.imageCount());
  // Selecting another image moves that image's source to the current cell, because the source
  // rectangle belongs to each image and is not shared.
  placeCurrent(set);
}

int QxFrameSetStepRow(QxFrameSet& set, int by, int wrap) {
  const int result = step(set.currentRow, set.rows, by, wrap);
  placeCurrent(set);
  return result;
}

int QxFrameSetStepColumn(QxFrameSet& set, int by, int wrap) {
  const int result = step(set.currentColumn, set.columns, by, wrap);
  placeCurrent(set);
  return result;
}

void QxFrameSetSetTarget(QxFrameSet& set, const QxImagePtr& target) {
  // Every image gets the target, so it still holds after the current image changes.
  for (const QxImagePtr& image : set.images) QxImageSetTarget(*image, target);
}

void QxFrameSetSetColorKey(QxFrameSet& set, int r, int g, int b) {
  for (const QxImagePtr& image : set.images) QxImageSetColorKey(*image, r, g, b);
}

std::unique_ptr<QxFrameSet> QxFrameSetDuplicate(const QxFrameSet& original) {
  auto set = std::make_unique<QxFrameSet>();
  // QxImageShare copies the surface, table entry, size and colour key, but not the target. The
  // duplicate therefore draws onto the back surface until a target is set.
  for (const QxImagePtr& image : original.images) set->images.push_back(QxImageShare(*image));
  set->cellWidth = original.cellWidth;
  set->cellHeight = original.cellHeight;
  set->rows = original.rows;
  set->columns = original.columns;
  // The cell rectangle is not copied: the new set starts with the whole cell, whatever the
  // original's rectangle was.
  settleCell(*set);
  return set;
}

bool QxFrameSetIsKeyPixel(QxFrameSet& set, int x, int y) {
  QxImage* image = set.current();
  // With no current image the answer is "key" (nothing there). The point is moved only by the grid
  // origin of the current cell, not by the cell rectangle's left and top.
  return !image ||
         QxImageIsKeyPixel(*image, x + set.currentColumn * set.cellWidth, y + set.currentRow * set.cellHeight);
}

void QxFrameSetDrawAt(QxFrameSet& set, int x, int y, float xScale, float yScale, float alpha, int mirror, int keyed) {
  QxImage* image = set.current();
  if (!image) return;
  // Repositions the source first, so a row or column changed since the last placement is still
  // honoured.
  placeCurrent(set);
  // Left and top are offset by the cell rectangle, while right and bottom scale only cell.right
  // and cell.bottom. For example, x 100, cell (0, 0, 32, 32) and xScale 2 give left 100 and right
  // 164. A size that differs from the source makes QxImageSetDestRect mark the image as scaled.
  const platform::Rect destination{x + set.cell.left, y + set.cell.top,
                                   x + static_cast<int>(static_cast<float>(set.cell.right) * xScale),
                                   y + static_cast<int>(static_cast<float>(set.cell.bottom) * yScale)};
  QxImageSetDestRect(*image, &destination);
  QxImageDraw(*image, alpha, mirror, keyed);
}
