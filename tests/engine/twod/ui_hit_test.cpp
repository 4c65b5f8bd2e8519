/*
 * Tests QxUiHitTest and QxUiUpdateHover on windows made through the fixture. A window's inside
 * excludes all four edges, but an open menu's pop-up rectangle includes its edges. Panels answer
 * only when no other window does. Disabled and hidden windows are skipped. An active frame or
 * group narrows the search, and a modal frame or the modal flag stops it. The optional out flag
 * reports whether the point is strictly inside g_ui.panel.
 */
#include "ui_fixture.h"

namespace {

using twod_test::UiTest;

TEST_F(UiTest, InsidesAreStrictButMenuPopupsIncludeTheirEdges) {
  QxUiWindow* button = make(kQxUiPushButton, 10, 10, 20, 20);
  struct Case {
    int x, y;
    bool hit;
  };
  // The button spans 10 to 30 on each axis, so only 11 through 29 hit.
  for (const Case& c : {Case{10, 15, false}, Case{11, 15, true}, Case{29, 29, true}, Case{30, 15, false},
                        Case{15, 10, false}, Case{15, 30, false}})
    EXPECT_EQ(QxUiHitTest(c.x, c.y, nullptr), c.hit ? button : nullptr) << c.x << "," << c.y;

  QxUiWindow* menu = make(kQxUiMenu, 100, 10, 40, 16);
  auto* data = menu->as<QxUiMenuData>();
  data->popupX = 100;
  data->popupY = 26;
  data->popupWidth = 60;
  data->popupHeight = 50;
  EXPECT_EQ(QxUiHitTest(100, 26, nullptr), nullptr);  // closed: no pop-up
  QxUiMenuSetOpen(*menu, true);
  // The pop-up spans x 100 to 160 and y 26 to 76 inclusive. The point (100, 18) is on the bar's
  // left edge and misses, while (101, 18) is strictly inside the bar.
  for (const Case& c : {Case{100, 26, true}, Case{160, 76, true}, Case{161, 50, false}, Case{130, 77, false},
                        Case{100, 18, false}, Case{101, 18, true}})
    EXPECT_EQ(QxUiHitTest(c.x, c.y, nullptr), c.hit ? menu : nullptr) << c.x << "," << c.y;
}

TEST_F(UiTest, BackgroundPanelsAnswerOnlyWhenNothingElseDoes) {
  QxUiWindow* panel = make(kQxUiPanel, 0, 0, 200, 200);
  QxUiWindow* button = make(kQxUiToggleButton, 50, 50, 20, 20);
  QxUiWindow* hidden = make(kQxUiPushButton, 100, 100, 20, 20);
  hidden->visible = 0;
  EXPECT_EQ(QxUiHitTest(60, 60, nullptr), button);
  EXPECT_EQ(QxUiHitTest(5, 5, nullptr), panel);
  // The hidden button is skipped, so the panel beneath it answers.
  EXPECT_EQ(QxUiHitTest(110, 110, nullptr), panel);
  button->enabled = 0;
  // A disabled button falls through to the panel, and a disabled panel answers nothing.
  EXPECT_EQ(QxUiHitTest(60, 60, nullptr), panel);
  panel->enabled = 0;
  EXPECT_EQ(QxUiHitTest(60, 60, nullptr), nullptr);
}

TEST_F(UiTest, FramesGroupsAndTheModalFlagNarrowTheSearch) {
  QxUiWindow* child = make(kQxUiPushButton, 10, 10, 20, 20);
  QxUiWindow* disabledChild = make(kQxUiPushButton, 40, 10, 20, 20);
  disabledChild->enabled = 0;
  QxUiWindow* fixed = make(kQxUiPushButton, 70, 10, 20, 20);
  QxUiWindow* outside = make(kQxUiPushButton, 100, 10, 20, 20);
  QxUiFrame* frame = QxUiFrameCreate();
  ASSERT_NE(frame, nullptr);
  frame->children = {child, disabledChild};
  frame->fixed[1] = fixed;
  g_ui.activeFrame = frame;
  // The frame's children are found first, but disabled children are still skipped.
  EXPECT_EQ(QxUiHitTest(15, 15, nullptr), child);
  EXPECT_EQ(QxUiHitTest(75, 15, nullptr), fixed);
  EXPECT_EQ(QxUiHitTest(45, 15, nullptr), nullptr);   // disabled, and disabled in the list too
  EXPECT_EQ(QxUiHitTest(105, 15, nullptr), outside);  // a frame that is not modal lets the search go on
  frame->modal = 1;
  EXPECT_EQ(QxUiHitTest(105, 15, nullptr), nullptr);
  g_ui.activeFrame = nullptr;

  QxUiGroup* group = QxUiGroupCreate();
  ASSERT_NE(group, nullptr);
  group->windows = {disabledChild};  // group windows count even when disabled
  group->fixed[7] = fixed;
  g_ui.activeGroup = group;
  // The group counts its disabled window. A plain window outside the group, at (15, 15), is not
  // found while the group is active.
  EXPECT_EQ(QxUiHitTest(45, 15, nullptr), disabledChild);
  EXPECT_EQ(QxUiHitTest(75, 15, nullptr), fixed);
  EXPECT_EQ(QxUiHitTest(15, 15, nullptr), nullptr);
  g_ui.activeGroup = nullptr;

  g_ui.modal = 1;
  int inside = 1;
  // With the modal flag set, nothing is found, and the out flag is written as 0 for this point.
  EXPECT_EQ(QxUiHitTest(15, 15, &inside), nullptr);
  EXPECT_EQ(inside, 0);
}

TEST_F(UiTest, TheInsideFlagTellsThePanelRectangle) {
  g_ui.panel = QxUiRect{0, 300, 640, 180};
  int inside = -1;
  QxUiHitTest(320, 400, &inside);
  EXPECT_EQ(inside, 1);
  // y 300 is the panel rectangle's top edge, which counts as outside, as window edges do.
  QxUiHitTest(320, 300, &inside);
  EXPECT_EQ(inside, 0);
}

TEST_F(UiTest, HoverMovesTheHighlightBetweenButtonsAndMenus) {
  QxUiWindow* first = make(kQxUiPushButton, 10, 10, 20, 20);
  QxUiWindow* second = make(kQxUiMenu, 40, 10, 20, 20);
  QxUiWindow* box = make(kQxUiCheckBox, 70, 10, 20, 20);
  // Each call clears the highlight of the window passed in and highlights the one under the point,
  // returning it even when it does not highlight.
  EXPECT_EQ(QxUiUpdateHover(nullptr, 15, 15), first);
  EXPECT_EQ(first->highlighted, 1);
  EXPECT_EQ(QxUiUpdateHover(first, 45, 15), second);
  EXPECT_EQ(first->highlighted, 0);
  EXPECT_EQ(second->highlighted, 1);
  EXPECT_EQ(QxUiUpdateHover(second, 75, 15), box);
  EXPECT_EQ(second->highlighted, 0);
  EXPECT_EQ(box->highlighted, 0);  // check boxes do not highlight
  // Through the window procedure: after a press on an interface window, moves track hover.
  click(15, 15);
  mouse(platform::msg::MouseMove, 45, 15);
  EXPECT_EQ(second->highlighted, 1);
  EXPECT_EQ(first->highlighted, 0);
}

}  // namespace
