#include "engine/core/timer_slots.h"
#include "platform/clock.h"
#include "ui_fixture.h"

namespace {

using twod_test::UiTest;
using Part = QxUiScrollBarData::Part;
constexpr std::int64_t kTenth = 1'000'000;  // counter units of a tenth of a second

class ScrollBar : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    list = make(kQxUiList, 0, 0, 100, 76);
    data = list->as<QxUiListData>();
    for (int i = 0; i < 30; ++i) data->items.push_back("item " + std::to_string(i));
    data->visibleRows = 5;
    bar = make(kQxUiScrollBar, 100, 0, 20, 200);
    QxUiListLinkScrollBars(list, bar, nullptr);
  }
  QxUiScrollBarData& barData() { return *bar->as<QxUiScrollBarData>(); }

  QxUiWindow* list = nullptr;
  QxUiListData* data = nullptr;
  QxUiWindow* bar = nullptr;
};

TEST_F(ScrollBar, AHeldArrowRepeatsTenTimesASecondAfterItsFirstStep) {
  mouse(platform::msg::LButtonDown, 110, 190);  // the second arrow
  EXPECT_EQ(data->firstRow, 1);
  EXPECT_EQ(g_ui.current, bar);
  QxTimerRunSlots();  // the slot's restart comes at once and is not a step
  EXPECT_EQ(data->firstRow, 1);
  platform::advanceManualClock(kTenth - 1);
  QxTimerRunSlots();
  EXPECT_EQ(data->firstRow, 1);
  platform::advanceManualClock(1);
  QxTimerRunSlots();
  EXPECT_EQ(data->firstRow, 2);
  for (int i = 0; i < 10; ++i) {
    platform::advanceManualClock(kTenth);
    QxTimerRunSlots();
  }
  EXPECT_EQ(data->firstRow, 12);
  platform::advanceManualClock(3 * kTenth);  // a late pass makes up the steps it missed
  QxTimerRunSlots();
  EXPECT_EQ(data->firstRow, 15);

  mouse(platform::msg::MouseMove, 110, 100);  // leaving the arrow stops the repeat
  EXPECT_EQ(barData().pressedPart, Part::None);
  EXPECT_EQ(QxTimerSlots()[5].callback, nullptr);
  EXPECT_FLOAT_EQ(QxTimerSlots()[5].rate, 5.0f);
  platform::advanceManualClock(5 * kTenth);
  QxTimerRunSlots();
  EXPECT_EQ(data->firstRow, 15);
  mouse(platform::msg::LButtonUp, 110, 100);
  EXPECT_EQ(g_ui.current, nullptr);
}

TEST_F(ScrollBar, ReleaseStopsTheRepeatAndRowsStayWithinTheList) {
  data->firstRow = 24;
  mouse(platform::msg::LButtonDown, 110, 190);
  EXPECT_EQ(data->firstRow, 25);  // 30 rows, 5 visible
  QxTimerRunSlots();
  platform::advanceManualClock(kTenth);
  QxTimerRunSlots();
  EXPECT_EQ(data->firstRow, 25);
  mouse(platform::msg::LButtonUp, 110, 190);
  EXPECT_EQ(QxTimerSlots()[5].callback, nullptr);
  EXPECT_EQ(g_ui.current, nullptr);
  mouse(platform::msg::LButtonDown, 110, 5);  // the first arrow
  mouse(platform::msg::LButtonUp, 110, 5);
  EXPECT_EQ(data->firstRow, 24);
}

TEST_F(ScrollBar, ThumbsFollowTheListAndTheTrackPagesByTen) {
  // Track of the sync: 200 - 40 = 160 pixels for 30 rows, 5 of them visible.
  EXPECT_FLOAT_EQ(barData().thumbPosition, 0.0f);
  EXPECT_FLOAT_EQ(barData().thumbLength, 160.0f * 5 / 30);
  click(110, 150);  // the track after the thumb
  EXPECT_EQ(data->firstRow, 10);
  EXPECT_FLOAT_EQ(barData().thumbPosition, 160.0f * 10 / 30);
  EXPECT_EQ(QxUiScrollPartAt(*bar, 110, 20 + 54), Part::Thumb);
  EXPECT_EQ(QxUiScrollPartAt(*bar, 110, 20 + 52), Part::TrackBefore);
  EXPECT_EQ(QxUiScrollPartAt(*bar, 99, 100), Part::None);
  click(110, 30);  // the track before it
  EXPECT_EQ(data->firstRow, 0);

  // Dragging the thumb by 32 pixels moves the list to the nearest row: 32 x 30 / 160 = 6.
  mouse(platform::msg::LButtonDown, 110, 25);
  EXPECT_EQ(barData().pressedPart, Part::Thumb);
  mouse(platform::msg::MouseMove, 110, 57);
  EXPECT_FLOAT_EQ(barData().thumbPosition, 32.0f);
  EXPECT_EQ(data->firstRow, 6);
  mouse(platform::msg::MouseMove, 300, 400);  // the thumb stays held wherever the pointer goes
  EXPECT_EQ(data->firstRow, 25);
  mouse(platform::msg::LButtonUp, 300, 400);
}

TEST_F(ScrollBar, BarsWithoutAListMoveTheirThumbWithinTheTrack) {
  QxUiWindow* alone = make(kQxUiScrollBar, 200, 0, 100, 20);
  auto* own = alone->as<QxUiScrollBarData>();
  own->orientation = 0;
  own->thumbLength = 30.0f;
  click(290, 10);  // the second arrow, horizontally
  EXPECT_FLOAT_EQ(own->thumbPosition, 1.0f);
  click(270, 10);
  EXPECT_FLOAT_EQ(own->thumbPosition, 11.0f);
  click(270, 10);
  EXPECT_FLOAT_EQ(own->thumbPosition, 21.0f);
  click(278, 10);
  EXPECT_FLOAT_EQ(own->thumbPosition, 100.0f - 40 - 30);  // clamped to the track
}

TEST_F(ScrollBar, RemovingItemsResetsTheListAndSyncsItsBars) {
  data->firstRow = 20;
  QxUiListRemoveItem(list->handle(), 0);
  EXPECT_EQ(data->items.size(), 29u);
  EXPECT_EQ(data->items.front(), "item 1");
  EXPECT_EQ(data->firstRow, 0);
  EXPECT_FLOAT_EQ(barData().thumbLength, 160.0f * 5 / 29);
  QxUiListRemoveItem(list->handle(), 29);  // past the end: nothing
  EXPECT_EQ(data->items.size(), 29u);
}

}  // namespace
