/*
 * Checks that destroying interface windows, frames and groups leaves no pointer to them behind.
 * The places checked are the world's doubly linked window list, frame child lists and fixed slots,
 * group window lists, list and scroll-bar links, the current window, the mouse's pressed window,
 * timer slot 5 and the focused text entry. Messages sent after a destroy must find nothing. Stale
 * handles and handles of another kind are ignored.
 */
#include "engine/core/input.h"
#include "engine/core/pools.h"
#include "engine/core/timer_slots.h"
#include "ui_fixture.h"

namespace {

using twod_test::UiTest;

// Walks the world's window list from its head by next, which gives creation order.
std::vector<QxUiWindow*> listed() {
  std::vector<QxUiWindow*> windows;
  for (QxUiWindow* window = g_world->uiWindows; window; window = window->next) windows.push_back(window);
  return windows;
}

TEST_F(UiTest, DestroyingAWindowUnlinksItEverywhere) {
  QxUiWindow* first = make(kQxUiPushButton, 0, 0, 10, 10);
  QxUiWindow* middle = make(kQxUiPushButton, 20, 0, 10, 10);
  QxUiWindow* last = make(kQxUiPushButton, 40, 0, 10, 10);
  QxUiFrame* frame = QxUiFrameCreate();
  QxUiGroup* group = QxUiGroupCreate();
  // middle is referenced from four places, and each one must be cleared by the single destroy
  // call.
  frame->children = {middle, first};
  frame->fixed[0] = middle;
  group->windows = {middle};
  group->fixed[3] = middle;
  const QxHandle handle = middle->handle();
  QxUiDestroyWindow(handle);
  EXPECT_EQ(QxUiWindowLookup(handle), nullptr);
  EXPECT_EQ(listed(), (std::vector<QxUiWindow*>{first, last}));
  // Both directions of the link are closed across the gap.
  EXPECT_EQ(first->next, last);
  EXPECT_EQ(last->previous, first);
  EXPECT_EQ(frame->children, (std::vector<QxUiWindow*>{first}));
  EXPECT_EQ(frame->fixed[0], nullptr);
  EXPECT_TRUE(group->windows.empty());
  EXPECT_EQ(group->fixed[3], nullptr);
  QxUiDestroyWindow(last->handle());
  QxUiDestroyWindow(first->handle());
  // With every window gone, both the list head and g_ui.last are null.
  EXPECT_EQ(g_world->uiWindows, nullptr);
  EXPECT_EQ(g_ui.last, nullptr);
  // The handle still has the window kind, but its slot is empty.
  QxUiDestroyWindow(handle);      // stale: nothing
  QxUiDestroyWindow(0x0A000000);  // another kind: nothing
}

TEST_F(UiTest, ListsAndScrollBarsForgetEachOther) {
  QxUiWindow* list = make(kQxUiList, 0, 0, 100, 80);
  QxUiWindow* vertical = make(kQxUiScrollBar, 100, 0, 20, 80);
  QxUiWindow* horizontal = make(kQxUiScrollBar, 0, 80, 100, 20);
  horizontal->as<QxUiScrollBarData>()->orientation = 0;
  // Each bar learns the list, and the list learns each bar.
  QxUiListLinkScrollBars(list, vertical, horizontal);
  EXPECT_EQ(vertical->as<QxUiScrollBarData>()->list, list);
  QxUiDestroyWindow(vertical->handle());
  // Destroying one bar clears only the field that pointed at it.
  EXPECT_EQ(list->as<QxUiListData>()->verticalBar, nullptr);
  EXPECT_EQ(list->as<QxUiListData>()->horizontalBar, horizontal);
  QxUiDestroyWindow(list->handle());
  EXPECT_EQ(horizontal->as<QxUiScrollBarData>()->list, nullptr);
  // The click lands on the horizontal bar, which must not reach the destroyed list.
  click(50, 90);  // the bar still works on its own
}

TEST_F(UiTest, DestroyingTheHeldOrFocusedWindowLeavesNoReferenceBehind) {
  QxUiWindow* bar = make(kQxUiScrollBar, 0, 0, 20, 100);
  // Holding a press on the bar makes it the current window and the mouse's pressed window.
  mouse(platform::msg::LButtonDown, 10, 95);
  EXPECT_EQ(QxUiWindowLookup(0), bar);  // handle 0: the current window
  EXPECT_EQ(g_mouse.pressed, bar);
  QxUiDestroyWindow(0);
  EXPECT_EQ(g_ui.current, nullptr);
  EXPECT_EQ(g_mouse.pressed, nullptr);
  // The callback in timer slot 5 is cleared as well.
  EXPECT_EQ(QxTimerSlots()[5].callback, nullptr);
  // These messages run with nothing held, since the destroyed bar was removed from g_mouse.
  mouse(platform::msg::MouseMove, 10, 50);
  mouse(platform::msg::LButtonUp, 10, 50);

  QxUiWindow* entry = make(kQxUiTextEntry, 0, 0, 100, 18);
  click(10, 10);
  EXPECT_EQ(QxUiFocusedTextEntry(), entry);
  QxUiDestroyWindow(entry->handle());
  EXPECT_EQ(QxUiFocusedTextEntry(), nullptr);
  // The typed character has no focused entry to go to.
  send(platform::msg::Char, 'a');
}

TEST_F(UiTest, FramesAndGroupsDestroyTheirWindowsWhenAsked) {
  QxUiWindow* kept = make(kQxUiPushButton, 0, 0, 10, 10);
  QxUiWindow* child = make(kQxUiPushButton, 20, 0, 10, 10);
  QxUiWindow* fixed = make(kQxUiPushButton, 40, 0, 10, 10);
  QxUiFrame* frame = QxUiFrameCreate();
  // The child is listed twice, yet destroying the frame with its windows still leaves the list in
  // a sane state.
  frame->children = {child, child};
  frame->fixed[1] = fixed;
  g_ui.activeFrame = frame;
  const QxHandle frameHandle = static_cast<QxHandle>(frame->slot) | kQxKindUiFrame;
  // Passing 1 destroys the frame's children and fixed windows along with it, and clears
  // activeFrame.
  QxUiDestroyFrame(frameHandle, 1);
  EXPECT_EQ(QxUiFrameLookup(frameHandle), nullptr);
  EXPECT_EQ(g_ui.activeFrame, nullptr);
  EXPECT_EQ(listed(), (std::vector<QxUiWindow*>{kept}));

  QxUiGroup* group = QxUiGroupCreate();
  group->windows = {kept};
  const QxHandle groupHandle = static_cast<QxHandle>(group->slot) | kQxKindUiGroup;
  // Passing 0 destroys only the group, so its window stays listed and the live group count returns
  // to zero.
  QxUiDestroyGroup(groupHandle, 0);
  EXPECT_EQ(QxUiGroupLookup(groupHandle), nullptr);
  EXPECT_EQ(listed(), (std::vector<QxUiWindow*>{kept}));
  EXPECT_EQ(g_uiGroups.live, 0);
}

}  // namespace
