// The draw order, its flip on re-sort, parents and children, and the hit test.
#include "engine/render/viewport.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::kBlack;
using sprite_test::kBlue;
using sprite_test::kGreen;
using sprite_test::kRed;
using sprite_test::kWhite;
using sprite_test::pack;

class SpriteOrder : public sprite_test::SpriteTest {};

TEST_F(SpriteOrder, DepthThenSortPointYThenX) {
  const QxSpriteHandle deep = blankSprite(2, 2, kRed);
  const QxSpriteHandle low = blankSprite(2, 2, kGreen);
  const QxSpriteHandle right = blankSprite(2, 2, kBlue);
  const QxSpriteHandle left = blankSprite(2, 2, kWhite);
  QxSpriteSetAnchor(deep, 0, 0, 1);
  QxSpriteSetPosition(deep, 50, 50);
  QxSpriteSetPosition(low, 0, 10);
  QxSpriteSetPosition(right, 5, 0);
  QxSpriteSetAnchor(left, 0, 0, 0);  // all of them at sort point y 0 but `low`
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(drawOrder(), (std::vector<QxSpriteHandle>{left, right, low, deep}));

  // The sort offset moves the sort point, not the drawing.
  QxSpriteSetAnchor(left, 10, 0, 0);
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(drawOrder(), (std::vector<QxSpriteHandle>{right, left, low, deep}));
  EXPECT_EQ(back().pixelAt(0, 0), pack(kWhite));
}

TEST_F(SpriteOrder, EqualKeysFlipAtEachResort) {
  const QxSpriteHandle a = blankSprite(2, 2, kRed);
  const QxSpriteHandle b = blankSprite(2, 2, kGreen);
  const QxSpriteHandle c = blankSprite(2, 2, kBlue);
  EXPECT_EQ(drawOrder(), (std::vector<QxSpriteHandle>{a, b, c}));  // appended as made
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(drawOrder(), (std::vector<QxSpriteHandle>{c, b, a}));
  EXPECT_EQ(back().pixelAt(0, 0), pack(kRed));  // the last one is on top
  QxSpriteDrawAll(0, 1);  // nothing changed: no re-sort
  EXPECT_EQ(drawOrder(), (std::vector<QxSpriteHandle>{c, b, a}));
  QxSpriteSetAnchor(b, 0, 0, 0);
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(drawOrder(), (std::vector<QxSpriteHandle>{a, b, c}));
  EXPECT_EQ(back().pixelAt(0, 0), pack(kBlue));
}

TEST_F(SpriteOrder, AMovedParentMovesItsChildAtTheNextDraw) {
  const QxSpriteHandle parent = blankSprite(4, 4, kRed);
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetBlank(1, 1, 1, 2, 2);
  const QxSpriteHandle child = QxSpriteCreateEnd(parent);
  QxSpriteFrameFill(child, 0, 0, 248, 0);
  QxSpriteSetAnchor(child, 0, 0, 1);
  QxSpriteSetPosition(parent, 10, 10);
  QxSpriteSetPosition(child, 5, 5);
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(back().pixelAt(15, 15), pack(kGreen));

  QxSpriteSetPosition(parent, 100, 50);
  int x = 0, y = 0, depth = 0;
  QxSpriteGetDrawPosition(child, &x, &y, &depth);
  EXPECT_EQ(std::vector<int>({x, y, depth}), std::vector<int>({105, 55, 1}));
  EXPECT_EQ(QxSpriteLookup(child)->absoluteX, 15);  // not yet recomputed
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(back().pixelAt(105, 55), pack(kGreen));
  EXPECT_EQ(back().pixelAt(15, 15), 0u);

  // Destroying the parent leaves the child at its own position on the screen.
  QxSpriteDestroy(parent);
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(back().pixelAt(5, 5), pack(kGreen));
  QxSpriteGetAbsolutePosition(child, &x, &y);
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({5, 5}));
}

TEST_F(SpriteOrder, ParentCyclesAreRefused) {
  const QxSpriteHandle top = blankSprite(2, 2, kRed);
  const QxSpriteHandle middle = blankSprite(2, 2, kRed);
  const QxSpriteHandle bottom = blankSprite(2, 2, kRed);
  QxSpriteSetParent(middle, top);
  QxSpriteSetParent(bottom, middle);
  QxSpriteSetParent(top, bottom);  // would close a cycle
  QxSpriteSetParent(top, top);
  EXPECT_EQ(QxSpriteLookup(top)->parent, nullptr);
  QxSpriteSetPosition(top, 1, 2);
  QxSpriteSetPosition(middle, 10, 20);
  QxSpriteSetPosition(bottom, 100, 200);
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(QxSpriteLookup(bottom)->absoluteX, 111);
  EXPECT_EQ(QxSpriteLookup(bottom)->absoluteY, 222);

  // Moving a child to another parent takes it out of the first one's children.
  QxSpriteSetParent(bottom, top);
  QxSpriteSetParent(top, middle);  // middle is still top's child: refused
  EXPECT_EQ(QxSpriteLookup(top)->parent, nullptr);
  QxSpriteSetParent(middle, 0);
  QxSpriteSetParent(top, middle);
  EXPECT_EQ(QxSpriteLookup(top)->parent, QxSpriteLookup(middle));
  EXPECT_EQ(QxSpriteLookup(middle)->firstChild, QxSpriteLookup(top));
  EXPECT_EQ(QxSpriteLookup(top)->firstChild, QxSpriteLookup(bottom));
}

TEST_F(SpriteOrder, HiddenAndImagelessSpritesDrawNothing) {
  const QxSpriteHandle shown = blankSprite(2, 2, kRed);
  QxSpriteShow(shown, 0);
  QxSpriteCreateBegin(0);
  const QxSpriteHandle bare = QxSpriteCreateEnd(0);
  ASSERT_NE(bare, 0u);
  EXPECT_EQ(QxSpriteLookup(bare)->visible, 0);
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(back().pixelAt(0, 0), 0u);
  QxSpriteShow(shown, 1);
  QxSpriteDrawAll(0, 1);
  EXPECT_EQ(back().pixelAt(0, 0), pack(kRed));
}

TEST_F(SpriteOrder, SpritesAreDrawnOverTheViewportCorner) {
  const QxHandle viewport = QxViewportCreate(100, 50, 40, 30);
  ASSERT_NE(viewport, 0u);
  blankSprite(2, 2, kRed);
  back().fill(nullptr, pack(kBlue));
  QxSpriteDrawAll(viewport, 1);
  EXPECT_EQ(back().pixelAt(100, 50), pack(kRed));
  EXPECT_EQ(back().pixelAt(102, 52), 0u);         // cleared inside the viewport
  EXPECT_EQ(back().pixelAt(99, 50), pack(kBlue));  // untouched outside it
  EXPECT_EQ(back().pixelAt(0, 0), pack(kBlue));
  QxSpriteDrawAll(0x04000000 | 15, 1);  // no such viewport: nothing happens
  EXPECT_EQ(back().pixelAt(0, 0), pack(kBlue));
}

// ---- Hit tests ----

TEST_F(SpriteOrder, HitTestsCoverTheScaledRectangle) {
  const QxSpriteHandle sprite = blankSprite(4, 2, kRed);
  QxSpriteSetPosition(sprite, 10, 10);
  QxSpriteLookup(sprite)->xScale = 2.0f;
  EXPECT_EQ(QxSpriteHitTest(sprite, 10, 10, 0), 1);
  EXPECT_EQ(QxSpriteHitTest(sprite, 17, 11, 1), 1);
  EXPECT_EQ(QxSpriteHitTest(sprite, 18, 11, 0), 0);
  EXPECT_EQ(QxSpriteHitTest(sprite, 9, 10, 0), 0);
  EXPECT_EQ(QxSpriteHitTest(sprite, 10, 12, 0), 0);
  EXPECT_EQ(QxSpriteHitTest(0x10000000 | 2000, 10, 10, 0), 0);
}

TEST_F(SpriteOrder, MirroredHitTestReadsInsideTheCell) {
  // Two cells side by side: cell 0 is solid in its last column only, cell 1 solid everywhere.
  const QxSpriteHandle sprite = blankSprite(4, 1, kBlack, 2);
  setPixels(sprite, 8, {0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
  QxSpriteSetColorKey(sprite, 0, 0, 0, 1);
  EXPECT_EQ(QxSpriteHitTest(sprite, 3, 0, 1), 1);
  EXPECT_EQ(QxSpriteHitTest(sprite, 0, 0, 1), 0);
  QxSpriteLookup(sprite)->mirror = 1;
  // Mirrored, the left edge shows the cell's last column; the next cell is never read.
  EXPECT_EQ(QxSpriteHitTest(sprite, 0, 0, 1), 1);
  for (int x = 1; x < 4; ++x) EXPECT_EQ(QxSpriteHitTest(sprite, x, 0, 1), 0) << x;
}

}  // namespace
