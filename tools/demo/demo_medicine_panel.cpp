// The medicine puzzle's panel "_back" (the mini-game opens "Image\_back", 640 x 120, and lays it
// over the bottom of the field at half opacity): a light parchment for the puzzle's dark words,
// with a place for each text the puzzle writes into it: the prompt's line, the ten medicines in
// two rows of five, the four picks' boxes with arrows that show their order, and the line of a
// round's result.
#include <iterator>
#include <vector>

#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_screens.h"

namespace demo {

namespace {

constexpr int kPanelWidth = 640, kPanelHeight = 120;
constexpr int kPanelBorder = 3;
// The places of the puzzle's texts, as the puzzle lays them out: the prompt's line ends at 600;
// medicine k's cell starts 10 into its column of 128, on the row from y 20 (k below 5) or 40, 20
// high; the picks' boxes; the result's line from y 95 (its words drawn a little above the line
// they stand on).
constexpr int kPromptBottom = 20, kPromptRight = 600;
constexpr int kCellInset = 10, kCellPitch = 128, kCellHeight = 20, kFirstCellRow = 20;
struct PanelBox {
  int left, top, right, bottom;
};
constexpr PanelBox kPickBoxes[] = {{10, 68, 130, 88}, {140, 68, 260, 88}, {270, 68, 380, 88}, {400, 68, 500, 88}};
constexpr int kResultTop = 92;

constexpr DemoRgb kPanelFrame{150, 110, 60}, kCellEdge{184, 150, 100}, kCellFace{248, 242, 222};
constexpr DemoRgb kBoxEdge{110, 76, 40}, kBoxFace{253, 251, 242}, kArrow{150, 110, 60};

bool InBox(int x, int y, const PanelBox& box) { return x >= box.left && x < box.right && y >= box.top && y < box.bottom; }
bool OnEdge(int x, int y, const PanelBox& box, int width) {
  return InBox(x, y, box) && (x < box.left + width || x >= box.right - width || y < box.top + width ||
                              y >= box.bottom - width);
}

// The medicine cell at (x, y), drawn within the hotspot's rectangle.
bool MedicineCellAt(int x, int y, PanelBox& cell) {
  if (y < kFirstCellRow || y >= kFirstCellRow + 2 * kCellHeight) return false;
  const int column = x / kCellPitch, row = (y - kFirstCellRow) / kCellHeight;
  cell = {column * kCellPitch + kCellInset, kFirstCellRow + row * kCellHeight, (column + 1) * kCellPitch,
          kFirstCellRow + (row + 1) * kCellHeight};
  return column < 5 && InBox(x, y, cell);
}

// A small arrow in the gap after each pick's box but the last, pointing to the next one.
bool PickArrowAt(int x, int y) {
  for (std::size_t i = 0; i + 1 < std::size(kPickBoxes); ++i) {
    const int gapLeft = kPickBoxes[i].right, gapRight = kPickBoxes[i + 1].left;
    const int middleY = (kPickBoxes[i].top + kPickBoxes[i].bottom) / 2, tipX = (gapLeft + gapRight) / 2 + 2;
    const int dx = tipX - x, dy = y > middleY ? y - middleY : middleY - y;
    if (x > gapLeft && x < gapRight && dx >= 0 && dy <= 4 && dx >= dy && dx <= 4 + dy / 2) return true;
  }
  return false;
}

DemoRgb PanelColour(int x, int y) {
  if (x < kPanelBorder || y < kPanelBorder || x >= kPanelWidth - kPanelBorder || y >= kPanelHeight - kPanelBorder)
    return kPanelFrame;
  for (const PanelBox& box : kPickBoxes)
    if (InBox(x, y, box)) return OnEdge(x, y, box, 2) ? kBoxEdge : kBoxFace;
  if (PickArrowAt(x, y)) return kArrow;
  PanelBox cell{};
  if (MedicineCellAt(x, y, cell)) return OnEdge(x, y, cell, 1) ? kCellEdge : kCellFace;
  // The prompt's band and the result's, a shade darker than the parchment, each with a rule
  // where it meets the rest.
  const int grain = DemoNoise(x, y, 7) % 8;
  if (y < kPromptBottom && x < kPromptRight)
    return {static_cast<std::uint8_t>(226 + grain), static_cast<std::uint8_t>(210 + grain), 168};
  if (y == kResultTop - 1) return kCellEdge;
  if (y >= kResultTop) return {static_cast<std::uint8_t>(228 + grain), static_cast<std::uint8_t>(214 + grain), 176};
  return {static_cast<std::uint8_t>(238 + grain), static_cast<std::uint8_t>(228 + grain), 194};
}

}  // namespace

std::vector<std::uint8_t> MedicinePanelPicture() {
  // The puzzle's name at the right of the prompt's line, clear of the prompt.
  const std::vector<DemoLabel> heading = {{Big5("配藥"), 14, kPromptRight + 2, kPanelBorder, 34, 16, true, true}};
  return DemoBitmap(kPanelWidth, kPanelHeight, WithDemoLabels(PanelColour, heading));
}

}  // namespace demo
