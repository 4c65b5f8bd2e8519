// Building sprites, the table limit, frames and grids.
#include "engine/twod/sprite_surfaces.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::kBlack;
using sprite_test::kRed;
using sprite_test::pack;

// Adds nothing to SpriteTest beyond giving these tests their own suite name.
class SpriteBuilding : public sprite_test::SpriteTest {};

TEST_F(SpriteBuilding, TheTableHolds2047Sprites) {
  std::vector<QxSpriteHandle> handles;
  // 2047 create pairs fill slots 1 to 0x7FF. The first and last handles show each handle is
  // 0x10000000 plus its slot.
  for (int i = 0; i < 2047; ++i) {
    // Begin opens a sprite under construction, which handle 0 names until End enters it into the
    // table.
    QxSpriteCreateBegin(0);
    handles.push_back(QxSpriteCreateEnd(0));
  }
  EXPECT_EQ(handles.front(), 0x10000001u);
  EXPECT_EQ(handles.back(), 0x100007FFu);
  QxSpriteCreateBegin(0);
  // With every slot taken, End returns 0.
  EXPECT_EQ(QxSpriteCreateEnd(0), 0u);
  // Cloning needs a slot too, so it also returns 0.
  EXPECT_EQ(QxSpriteClone(handles[0]), 0u);
  // The refused sprite stays under construction and takes the next slot that frees.
  ASSERT_NE(QxSpriteLookup(0), nullptr);
  QxSpriteDestroy(handles[99]);
  // Freeing slot 100 (handle 0x10000064) lets the pending sprite finish into that same slot and
  // handle.
  EXPECT_EQ(QxSpriteCreateEnd(0), handles[99]);
  EXPECT_EQ(QxSpriteLookup(0), nullptr);
  EXPECT_EQ(QxSpriteLookup(0x10000000), nullptr);  // slot 0 is never handed out
  // Slot 0x800 is past the table.
  EXPECT_EQ(QxSpriteLookup(0x10000800), nullptr);
  // The slot part is in range, but the high part differs from 0x10000000, so lookup rejects it.
  EXPECT_EQ(QxSpriteLookup(0x11000001), nullptr);
}

TEST_F(SpriteBuilding, ANewBeginFreesAnUnfinishedSprite) {
  const QxSpriteHandle parent = blankSprite(2, 2, kRed);
  write("tile.lbi", formats::lbiImage(sprite_test::picture(4, 4, [](int, int) { return kRed; })));
  // The live surface count taken here lets the tile's surface be seen being added and then freed.
  const int before = QxSurfaceTableLive();
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetImage("tile", 0, 0, 0);
  // Linking the unfinished sprite under parent makes it parent's first child while it exists.
  QxSpriteSetParent(0, parent);
  EXPECT_EQ(QxSurfaceTableLive(), before + 1);
  // A second Begin discards the unfinished sprite: its surface is released and it is unlinked from
  // parent.
  QxSpriteCreateBegin(0);
  EXPECT_EQ(QxSurfaceTableLive(), before);
  EXPECT_EQ(QxSpriteLookup(parent)->firstChild, nullptr);
  QxSpriteDestroy(parent);
  // With nothing under construction, destroying handle 0 leaves lookup of 0 returning null.
  QxSpriteDestroy(0);
  EXPECT_EQ(QxSpriteLookup(0), nullptr);
}

TEST_F(SpriteBuilding, FrameStepping) {
  // The last two arguments give a grid of 4 columns and 3 rows of 2x2 frames.
  const QxSpriteHandle sprite = blankSprite(2, 2, kBlack, 4, 3);
  int images = 0, columns = 0, rows = 0;
  QxSpriteGetFrameCounts(sprite, &images, &columns, &rows);
  EXPECT_EQ(std::vector<int>({images, columns, rows}), std::vector<int>({1, 4, 3}));
  // Each case sets the column to from and steps by step with wrap on or off. It then expects the
  // return value and the new column.
  struct Case {
    int from, step, wrap, result, to;
  };
  // With 4 columns: 2 + 3 wraps to 1 and returns 1; without wrap it stops at column 3 and returns
  // 0; 3 + 1 wraps to 0. A return of 0 therefore means the step was stopped at the last column.
  for (const Case& c : {Case{2, 3, 1, 1, 1}, Case{2, 3, 0, 0, 3}, Case{0, 1, 0, 1, 1}, Case{3, 1, 1, 1, 0},
                        Case{3, 1, 0, 0, 3}}) {
    // Only the column pointer is passed; null pointers leave the image and row unchanged.
    QxSpriteSetFrame(sprite, nullptr, &c.from, nullptr);
    EXPECT_EQ(QxSpriteStepColumn(sprite, c.step, c.wrap), c.result) << c.from << "+" << c.step;
    EXPECT_EQ(QxSpriteLookup(sprite)->frameSet->currentColumn, c.to) << c.from << "+" << c.step;
  }
  const int lastRow = 2;
  QxSpriteSetFrame(sprite, nullptr, nullptr, &lastRow);
  // Row 2 is the last of 3, so a wrapping step goes back to row 0 and returns 1.
  EXPECT_EQ(QxSpriteStepRow(sprite, 1, 1), 1);
  EXPECT_EQ(QxSpriteLookup(sprite)->frameSet->currentRow, 0);

  const int far = 99, below = -5;
  // Clamping turns image 99 into 0 (there is one image), column 99 into 3, and row -5 into 0.
  QxSpriteSetFrame(sprite, &far, &far, &below);  // clamped
  const QxFrameSet& set = *QxSpriteLookup(sprite)->frameSet;
  EXPECT_EQ(std::vector<int>({set.currentImage, set.currentColumn, set.currentRow}), std::vector<int>({0, 3, 0}));
  // The current image draws the current cell.
  EXPECT_EQ(set.images[0]->source, (platform::Rect{6, 0, 8, 2}));

  QxSpriteCreateBegin(0);
  const QxSpriteHandle bare = QxSpriteCreateEnd(0);
  EXPECT_EQ(QxSpriteStepColumn(bare, 1, 1), 0);
  EXPECT_EQ(QxSpriteStepRow(bare, 1, 0), 0);
}

TEST_F(SpriteBuilding, GridsAndSourceRectangles) {
  write("strip.lbi", formats::lbiImage(sprite_test::picture(
                         12, 4, [](int x, int) { return sprite_test::columnColour(x); })));
  QxSpriteCreateBegin(0);
  // The 12x4 strip is cut into 4x2 frames: 3 columns and 2 rows.
  QxSpriteCreateSetImage("strip", 0, 4, 2);
  const QxSpriteHandle sprite = QxSpriteCreateEnd(0);
  int width = 0, height = 0, columns = 0, rows = 0;
  QxSpriteGetSize(sprite, &width, &height);
  QxSpriteGetFrameCounts(sprite, nullptr, &columns, &rows);
  EXPECT_EQ(std::vector<int>({width, height, columns, rows}), std::vector<int>({4, 2, 3, 2}));

  // A 0 keeps the current row count. Two columns of 12 make 6-wide cells, and the source rectangle
  // goes back to the whole cell.
  QxSpriteSetGrid(sprite, 2, 0);  // rows kept
  QxSpriteGetSize(sprite, &width, &height);
  QxSpriteGetFrameCounts(sprite, nullptr, &columns, &rows);
  EXPECT_EQ(std::vector<int>({width, height, columns, rows}), std::vector<int>({6, 2, 2, 2}));
  EXPECT_EQ(QxSpriteLookup(sprite)->frameSet->cell, (platform::Rect{0, 0, 6, 2}));  // whole cell again

  // A part of the cell, clamped to it, drawn at its place in the cell.
  QxSpriteSetSourceRect(sprite, 2, -1, 10, 10);
  // The part is clamped to the cell: x from 2 to 6 and y from 0 to 2.
  EXPECT_EQ(QxSpriteLookup(sprite)->frameSet->cell, (platform::Rect{2, 0, 6, 2}));
  const int second = 1;
  QxSpriteSetFrame(sprite, nullptr, &second, nullptr);
  // With column 1 selected the cell starts at source x 6, so the part from cell x 2 reads columns
  // 8..11. They land at screen x 2..5 because the part keeps its offset in the cell.
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(back().pixelAt(1, 0), 0u);
  EXPECT_EQ(back().pixelAt(2, 0), sprite_test::pack(sprite_test::columnColour(8)));
  EXPECT_EQ(back().pixelAt(5, 1), sprite_test::pack(sprite_test::columnColour(11)));
  EXPECT_EQ(back().pixelAt(6, 0), 0u);

  // Re-cutting keeps a partial rectangle, clamped to the new cell.
  QxSpriteSetGrid(sprite, 4, 0);
  // Four columns give 3-wide cells. The part's left edge of 2 is kept and its right edge is
  // clamped from 6 to 3.
  EXPECT_EQ(QxSpriteLookup(sprite)->frameSet->cell, (platform::Rect{2, 0, 3, 2}));
}

TEST_F(SpriteBuilding, ReadBacksAnswerWhatTheSettersChose) {
  // A 4x2 frame size in a grid of 3 columns by 2 rows.
  const QxSpriteHandle sprite = blankSprite(4, 2, kBlack, 3, 2);
  const int image = 0, column = 2, row = 1;
  QxSpriteSetFrame(sprite, &image, &column, &row);
  // The last value, 5, exceeds the cell's height of 2 and is cut to it, as the read-back shows.
  QxSpriteSetSourceRect(sprite, 1, 0, 2, 5);  // clamped to the cell
  QxSpriteSetAlpha(sprite, 0.25f);
  QxSpriteShow(sprite, 0);
  QxSpriteSetPosition(sprite, -3, 7);
  int x = 0, y = 0;
  QxSpriteGetPosition(sprite, &x, &y);
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({-3, 7}));
  int frame[3] = {-1, -1, -1}, rect[4] = {-1, -1, -1, -1};
  QxSpriteGetFrame(sprite, &frame[0], &frame[1], &frame[2]);
  QxSpriteGetSourceRect(sprite, &rect[0], &rect[1], &rect[2], &rect[3]);
  EXPECT_EQ(std::vector<int>(frame, frame + 3), std::vector<int>({0, 2, 1}));
  EXPECT_EQ(std::vector<int>(rect, rect + 4), std::vector<int>({1, 0, 2, 2}));
  EXPECT_EQ(QxSpriteGetAlpha(sprite), 0.25f);
  EXPECT_EQ(QxSpriteIsShown(sprite), 0);
  QxSpriteShow(sprite, 1);
  EXPECT_EQ(QxSpriteIsShown(sprite), 1);

  // A sprite without images has no frame to report; a handle that names none answers 0.
  QxSpriteCreateBegin(0);
  const QxSpriteHandle bare = QxSpriteCreateEnd(0);
  // A sprite with no images reports image 0.
  QxSpriteGetFrame(bare, &frame[0], nullptr, nullptr);
  EXPECT_EQ(frame[0], 0);
  EXPECT_EQ(QxSpriteIsShown(bare), 0);  // hidden without images
  // In this test no sprite occupies slot 0x7FF, so the handle names nothing and the queries answer
  // 0.
  EXPECT_EQ(QxSpriteIsShown(0x100007FF), 0);
  EXPECT_EQ(QxSpriteGetAlpha(0x100007FF), 0.0f);
}

TEST_F(SpriteBuilding, RenderToSpriteDrawsIntoTheTarget) {
  // The 8x8 canvas sprite sits at (0, 0) on the screen.
  const QxSpriteHandle canvas = blankSprite(8, 8, kBlack);
  const QxSpriteHandle stamp = blankSprite(2, 2, kRed);
  QxSpriteSetPosition(stamp, 3, 4);
  // The stamp now draws into canvas at its own position inside it, not onto the screen.
  QxSpriteRenderToSprite(stamp, canvas);
  QxSpriteDrawAll(0, 1);  // the stamp is left out while redirected
  EXPECT_EQ(back().pixelAt(3, 4), pack(kRed));  // through the canvas at (0, 0)
  EXPECT_EQ(back().pixelAt(2, 4), 0u);
  // Moving canvas carries the stamp's pixels with it: (3, 4) inside canvas appears at (23, 4).
  QxSpriteSetPosition(canvas, 20, 0);
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(back().pixelAt(3, 4), 0u);
  EXPECT_EQ(back().pixelAt(23, 4), pack(kRed));

  // A target without images removes the redirection and draws onto the screen; so does
  // the target's going away.
  QxSpriteRenderToSprite(stamp, canvas);
  QxSpriteDestroy(canvas);
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(back().pixelAt(3, 4), pack(kRed));
}

}  // namespace
