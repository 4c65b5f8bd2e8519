// The battle display on the headless engine: the layout of its windows, buttons and text
// lines, the gauges, the mode icon, the item count, the target circles and the result and
// level-up windows. What the display asks of a running battle is in the hero battle tests.
#include "game/battle/battle_display.h"

#include <string>
#include <tuple>
#include <vector>

#include "display_fixture.h"
#include "engine/core/display_format.h"
#include "engine/core/world.h"
#include "engine/twod/qx_sprites.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_result.h"

namespace {

using game::CUIManager;

// Packs a window's position and size so a whole box compares in one expectation.
std::tuple<int, int, int, int> BoxOf(const game::vkt::CSpriteWnd& window) {
  return {window.X(), window.Y(), window.Width(), window.Height()};
}

// Searches every text area of the window for the id. "<no line>" differs from any empty text, so a
// line cleared to "" and a line that does not exist fail differently.
std::string LineText(game::vkt::CSpriteWnd& window, int id) {
  for (const auto& area : window.TextAreas())
    if (const auto* line = area->FindLine(id)) return line->text;
  return "<no line>";
}

// Column and row start at -1, so if the call writes neither, the tuple reads (-1, -1) rather than
// uninitialised values.
std::tuple<int, int> FrameOf(QxHandle sprite) {
  int column = -1, row = -1;
  QxSpriteGetFrame(sprite, nullptr, &column, &row);
  return {column, row};
}

class BattleDisplay : public display_test::DisplayTest {
 protected:
  // The base fixture's setup runs before Init, which is given a null argument.
  void SetUp() override {
    DisplayTest::SetUp();
    display.Init(nullptr);
  }
  // Releases the agency singleton, which the item tests fill with procs, before the base fixture
  // tears down.
  void TearDown() override {
    game::BattleAgency::Release();
    DisplayTest::TearDown();
  }
  CUIManager display;
};

TEST_F(BattleDisplay, EveryElementHasItsPlaceIdAndSizeAndStartsHidden) {
  // The display is itself a full-screen 640 by 480 window and is visible, while each part checked
  // below starts hidden.
  EXPECT_EQ(BoxOf(display), std::make_tuple(0, 0, 640, 480));
  EXPECT_TRUE(display.Has(game::vkt::CSpriteWnd::kVisible));
  const struct {
    int id, x, y, width, height;
  } buttons[] = {{131277, 8, 368, 44, 39}, {131272, 10, 413, 44, 39}, {131275, 49, 432, 44, 39},
                 {131274, 90, 412, 44, 43}, {131273, 89, 369, 44, 42}, {131276, 52, 349, 40, 43}};
  // The table is in button index order: entry i gives button i's id and box.
  for (int i = 0; i < CUIManager::kCommandCount; ++i) {
    game::vkt::CSpButton& button = display.CommandButton(i);
    EXPECT_EQ(button.Id(), buttons[i].id) << i;
    EXPECT_EQ(BoxOf(button), std::make_tuple(buttons[i].x, buttons[i].y, buttons[i].width, buttons[i].height)) << i;
    EXPECT_FALSE(button.Has(game::vkt::CSpriteWnd::kVisible)) << i;
  }
  // Circle ids count up from 131173 by index; index 6 is the large circle, 48 wide, the six others
  // 24.
  for (int i = 0; i < CUIManager::kCircleCount; ++i) {
    EXPECT_EQ(display.TargetCircle(i).Id(), 131173 + i);
    EXPECT_EQ(display.TargetCircle(i).Width(), i == 6 ? 48 : 24);
    EXPECT_FALSE(display.TargetCircle(i).Has(game::vkt::CSpriteWnd::kVisible));
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(display.SpareCircle(i).Id(), 131472 + i);
  EXPECT_EQ(BoxOf(display.CommandPanel()), std::make_tuple(53, 393, 44, 38));
  EXPECT_EQ(BoxOf(display.GaugeFrame()), std::make_tuple(511, 3, 124, 51));
  EXPECT_EQ(BoxOf(display.Bar(CUIManager::kGaugeHp)), std::make_tuple(544, 11, 80, 5));
  EXPECT_EQ(BoxOf(display.Bar(CUIManager::kGaugeMp)), std::make_tuple(544, 26, 80, 5));
  EXPECT_EQ(BoxOf(display.Bar(CUIManager::kGaugeSpecial)), std::make_tuple(544, 41, 80, 5));
  EXPECT_EQ(display.Bar(CUIManager::kGaugeHp).ExtraValue(), 30);
  EXPECT_EQ(BoxOf(display.ResultWindow()), std::make_tuple(200, 85, 240, 290));
  EXPECT_EQ(BoxOf(display.LevelUpWindow()), std::make_tuple(204, 99, 232, 250));
  EXPECT_EQ(BoxOf(display.IconWindow()), std::make_tuple(5, 7, 48, 44));
  EXPECT_EQ(std::make_tuple(display.IconWindow().Value1(), display.IconWindow().Value2()), std::make_tuple(2, 5));
  EXPECT_EQ(BoxOf(display.ItemWindow()), std::make_tuple(2, 5, 42, 38));
  for (game::vkt::CSpriteWnd* window : {static_cast<game::vkt::CSpriteWnd*>(&display.ResultWindow()),
                                        static_cast<game::vkt::CSpriteWnd*>(&display.LevelUpWindow()),
                                        static_cast<game::vkt::CSpriteWnd*>(&display.GaugeFrame()),
                                        static_cast<game::vkt::CSpriteWnd*>(&display.IconWindow()),
                                        static_cast<game::vkt::CSpriteWnd*>(&display.ItemWindow())})
    EXPECT_FALSE(window->Has(game::vkt::CSpriteWnd::kVisible));

  // Text lines: the result's ten, the level-up's eleven (attributes in two columns), the count.
  const auto* money = display.ResultWindow().TextAreas().front()->FindLine(0x80004);
  // The money line sits in the result window's first text area at (142, 145), 64 by 16.
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(std::make_tuple(money->x, money->y, money->width, money->height), std::make_tuple(142, 145, 64, 16));
  const auto* thirdCount = display.ResultWindow().TextAreas().front()->FindLine(0x8000A);
  ASSERT_NE(thirdCount, nullptr);
  EXPECT_EQ(std::make_tuple(thirdCount->x, thirdCount->y, thirdCount->width), std::make_tuple(170, 248, 35));
  const auto& levelUp = *display.LevelUpWindow().TextAreas().front();
  EXPECT_EQ(levelUp.Lines().size(), 11u);
  const auto* sixth = levelUp.Lines().back().get();
  EXPECT_EQ(std::make_tuple(sixth->id, sixth->x, sixth->y, sixth->width), std::make_tuple(0x80015, 168, 206, 30));
  const auto* fifth = levelUp.Lines()[9].get();
  EXPECT_EQ(std::make_tuple(fifth->x, fifth->y), std::make_tuple(90, 206));
  const auto* count = display.ItemWindow().TextAreas().front()->FindLine(0x80001);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(std::make_tuple(count->x, count->y, count->width), std::make_tuple(20, 20, 16));
}

TEST_F(BattleDisplay, GaugesTakeTheirKindsAndShowTogether) {
  // A kind outside the three gauges and a value above 100 are both ignored: the HP bar keeps 40,
  // while 100 itself is taken by the special gauge.
  display.SetGauge(CUIManager::kGaugeHp, 40);
  display.SetGauge(CUIManager::kGaugeMp, 70);
  display.SetGauge(CUIManager::kGaugeSpecial, 100);
  display.SetGauge(7, 10);  // no such gauge
  display.SetGauge(CUIManager::kGaugeHp, 101);  // out of range: kept at 40
  EXPECT_EQ(display.Bar(CUIManager::kGaugeHp).Percent(), 40);
  EXPECT_EQ(display.Bar(CUIManager::kGaugeMp).Percent(), 70);
  EXPECT_EQ(display.Bar(CUIManager::kGaugeSpecial).Percent(), 100);
  // ShowGauges(1) shows the frame and the bars; Suspend hides the bars and Resume brings them
  // back, while Hide takes the frame down too.
  display.ShowGauges(1);
  EXPECT_TRUE(display.GaugeFrame().Has(game::vkt::CSpriteWnd::kVisible));
  EXPECT_TRUE(display.Bar(CUIManager::kGaugeSpecial).Has(game::vkt::CSpriteWnd::kVisible));
  display.Suspend();
  EXPECT_FALSE(display.Bar(CUIManager::kGaugeHp).Has(game::vkt::CSpriteWnd::kVisible));
  display.Resume();
  EXPECT_TRUE(display.Bar(CUIManager::kGaugeHp).Has(game::vkt::CSpriteWnd::kVisible));
  display.Hide();
  EXPECT_FALSE(display.GaugeFrame().Has(game::vkt::CSpriteWnd::kVisible));
}

TEST_F(BattleDisplay, TheModeIconShowsAColumnByKindAndItsDimRowWhenOff) {
  // Each case gives kind, on flag and value, then the expected column and row in the icon strip.
  // Turning the icon off moves it to row 1, so kind 4 off gives (1, 1); for kinds 5 and 1 here the
  // column equals the value passed, 3 and 4.
  const struct {
    int kind, on, value, column, row;
  } cases[] = {{2, 1, 9, 2, 0}, {3, 1, 9, 3, 0}, {4, 0, 9, 1, 1}, {6, 1, 9, 0, 0}, {7, 1, 9, 4, 0}, {5, 1, 3, 3, 0},
               {1, 0, 4, 4, 1}};
  for (const auto& c : cases) {
    display.IconWindow().SetIconKind(c.kind, c.on, c.value);
    EXPECT_EQ(FrameOf(display.IconWindow().MainImage()), std::make_tuple(c.column, c.row)) << c.kind;
    EXPECT_EQ(display.IconWindow().IconValue(), c.value);
  }
  // ShowIcon sets the kind and shows the window; ShowIconWindow(0) only hides it.
  display.ShowIcon(3, 1);
  EXPECT_TRUE(display.IconWindow().Has(game::vkt::CSpriteWnd::kVisible));
  EXPECT_EQ(FrameOf(display.IconWindow().MainImage()), std::make_tuple(3, 0));
  display.ShowIconWindow(0);
  EXPECT_FALSE(display.IconWindow().Has(game::vkt::CSpriteWnd::kVisible));
}

TEST_F(BattleDisplay, TheItemCountShowsTwoDigitsUpToNinetyNineAndNothingWithoutAnItem) {
  // The procs read these locals by reference, so changing them between calls changes what the
  // display sees; selected -1 means no item.
  int selected = -1, count = 7;
  game::BattleAgency::Instance()->SetSelectedItemProc([&] { return selected; });
  game::BattleAgency::Instance()->SetItemCountProc([&] { return count; });
  // With no item selected the box stays hidden even when asked to show.
  display.ShowItemCount(1);
  EXPECT_FALSE(display.ItemWindow().Has(game::vkt::CSpriteWnd::kVisible));
  selected = 4;
  display.ShowItemCount(1);
  EXPECT_TRUE(display.ItemWindow().Has(game::vkt::CSpriteWnd::kVisible));
  // A count of 7 shows as "07", and the strip's column follows the selected item, 4.
  EXPECT_EQ(LineText(display.ItemWindow(), 0x80001), "07");
  EXPECT_EQ(FrameOf(display.ItemWindow().MainImage()), std::make_tuple(4, 0));
  count = 100;
  // A count of 100 is held at "99".
  display.ShowItemCount(1);
  EXPECT_EQ(LineText(display.ItemWindow(), 0x80001), "99");
  selected = 55;  // beyond the strip: the last column, no index out of range
  // ShowItemCount(0) hides the box yet still sets its frame, so selected 55 lands on column 9.
  display.ShowItemCount(0);
  EXPECT_FALSE(display.ItemWindow().Has(game::vkt::CSpriteWnd::kVisible));
  EXPECT_EQ(FrameOf(display.ItemWindow().MainImage()), std::make_tuple(9, 0));
}

// Items of different kinds share ids: the box shows the selected item's own icon, shrunk to 32 x
// 32 over its empty first cell, under the count; the icon comes and goes with the box and
// changes with the item. An icon that does not load leaves the cell of the item's id.
TEST_F(BattleDisplay, TheItemBoxShowsTheItemsOwnIconShrunkOverItsFirstCellUnderTheCount) {
  using interface_test::Rgb;
  // Two 46 by 46 solid pictures, red and blue, so a drawn pixel shows which icon it is and how far
  // it reaches.
  picture("sword", 46, 46, [](int, int) { return Rgb{200, 16, 16}; });
  picture("cloth", 46, 46, [](int, int) { return Rgb{16, 16, 200}; });
  std::string icon = "sword";
  game::BattleAgency& agency = *game::BattleAgency::Instance();
  agency.SetSelectedItemProc([] { return 1; });
  agency.SetSelectedItemPictureProc([&] { return icon; });
  agency.SetItemCountProc([] { return 3; });
  // shown guards a null handle, which is what ItemPicture gives when no icon is loaded.
  const auto shown = [](QxHandle sprite) { return sprite && QxSpriteIsShown(sprite) != 0; };
  // drawn draws every sprite to the back buffer, then reads one pixel from it.
  const auto drawn = [](int x, int y) {
    QxSpriteDrawAll(0, 1);
    return g_world->back->pixelAt(x, y);
  };

  display.ShowItemCount(1);
  const QxHandle sword = display.ItemPicture();
  ASSERT_NE(sword, 0u);
  EXPECT_TRUE(shown(sword));
  // With the icon loaded, the box's main image shows column 0, the cell under the icon, not the
  // column of the item's id.
  EXPECT_EQ(FrameOf(display.ItemWindow().MainImage()), std::make_tuple(0, 0));
  // The box at (2, 5), the icon 3 pixels into it and 32 wide; the count's line at (20, 20).
  EXPECT_EQ(drawn(2 + 3, 5 + 3), QxColorPackDisplay(200, 16, 16));
  // The icon's last column is x 2 + 3 + 31; one pixel further shows the box's own colour, so the
  // 46-pixel picture was drawn 32 wide.
  EXPECT_EQ(drawn(2 + 3 + 31, 5 + 10), QxColorPackDisplay(200, 16, 16));
  EXPECT_EQ(drawn(2 + 3 + 32, 5 + 10), QxColorPackDisplay(40, 40, 100)) << "the box's first cell";
  EXPECT_EQ(LineText(display.ItemWindow(), 0x80001), "03");

  display.ShowItemCount(0);
  EXPECT_FALSE(shown(sword)) << "hidden with the box";
  display.ShowItemCount(1);
  EXPECT_TRUE(shown(sword));
  // Suspend hides the icon too; showing again reuses the same handle rather than loading the
  // picture again.
  display.Suspend();
  EXPECT_FALSE(shown(sword));
  display.ShowItemCount(1);
  EXPECT_EQ(display.ItemPicture(), sword) << "loaded once";

  // A new name loads a new picture: the pixel at the icon's corner turns blue.
  icon = "cloth";
  display.ShowItemCount(1);
  EXPECT_NE(display.ItemPicture(), 0u);
  EXPECT_EQ(drawn(2 + 3, 5 + 3), QxColorPackDisplay(16, 16, 200));
  display.Hide();
  EXPECT_FALSE(shown(display.ItemPicture()));

  // An icon that fails to load gives a zero handle, and the box falls back to column 1, the
  // selected item's id.
  icon = "missing";
  display.ShowItemCount(1);
  EXPECT_EQ(display.ItemPicture(), 0u);
  EXPECT_EQ(FrameOf(display.ItemWindow().MainImage()), std::make_tuple(1, 0));
}

TEST_F(BattleDisplay, SmallCirclesFollowTheMaskAndTheLargeOneTakesTheFirstPoint) {
  std::array<CUIManager::CirclePoint, 6> points{};
  // Point i is (100 + 10i, 200 + 5i).
  for (int i = 0; i < 6; ++i) points[static_cast<std::size_t>(i)] = {100 + 10 * i, 200 + 5 * i};
  // Mask 0b100101 selects circles 0, 2 and 5, each placed 12 pixels up and left of its point, half
  // its 24 width: circle 2 at (108, 198) for point (120, 210).
  display.PlaceCircles(points, 0b100101);
  display.ShowCircles(1, 0b100101);
  for (int i = 0; i < 6; ++i) {
    const bool chosen = (0b100101 >> i) & 1;
    EXPECT_EQ(display.TargetCircle(i).Has(game::vkt::CSpriteWnd::kVisible), chosen) << i;
    if (chosen) {
      EXPECT_EQ(std::make_tuple(display.TargetCircle(i).X(), display.TargetCircle(i).Y()),
                std::make_tuple(88 + 10 * i, 188 + 5 * i));
    }
  }
  EXPECT_FALSE(display.TargetCircle(6).Has(game::vkt::CSpriteWnd::kVisible));
  // The large circle goes to the first point less 24, half its 48 width: (100, 200) becomes (76,
  // 176).
  display.PlaceCircles(points, 0x10000);  // no bit in the low half: the large circle
  display.ShowCircles(1, 0x10000);
  EXPECT_EQ(std::make_tuple(display.TargetCircle(6).X(), display.TargetCircle(6).Y()), std::make_tuple(76, 176));
  EXPECT_TRUE(display.TargetCircle(6).Has(game::vkt::CSpriteWnd::kVisible));
}

TEST_F(BattleDisplay, TheResultListsThreeItemsInOrderAndALevelUpNeedsASecondClick) {
  game::BattleResult result;
  result.level = 4;
  result.experience = 130;
  result.toNext = 55;
  result.money = 320;
  // Four items are given; the lines checked hold "Apple" and "Herb" in the first and third name
  // slots, with their counts "12" and "2".
  result.items = {{"Dagger", 1}, {"Apple", 12}, {"Herb", 2}, {"Zither", 1}};
  display.ShowResult(result);
  EXPECT_TRUE(display.ResultWindow().Has(game::vkt::CSpriteWnd::kVisible));
  EXPECT_FLOAT_EQ(QxSpriteGetAlpha(display.ResultWindow().MainImage()), 0.75f);
  EXPECT_EQ(FrameOf(display.ResultWindow().MainImage()), std::make_tuple(1, 0));  // no first hero here
  const std::vector<std::string> lines = {LineText(display.ResultWindow(), 0x80001),
                                          LineText(display.ResultWindow(), 0x80002),
                                          LineText(display.ResultWindow(), 0x80003),
                                          LineText(display.ResultWindow(), 0x80004)};
  EXPECT_EQ(lines, (std::vector<std::string>{"4", "130", "55", "320"}));
  EXPECT_EQ(LineText(display.ResultWindow(), 0x80005), "Apple");
  EXPECT_EQ(LineText(display.ResultWindow(), 0x80008), "12");
  EXPECT_EQ(LineText(display.ResultWindow(), 0x80007), "Herb");
  EXPECT_EQ(LineText(display.ResultWindow(), 0x8000A), "2");
  // With no level-up pending, one advance returns 1 and closes the result.
  EXPECT_EQ(display.AdvanceResult(), 1);
  EXPECT_FALSE(display.ResultWindow().Has(game::vkt::CSpriteWnd::kVisible));

  game::BattleResult levelled;
  levelled.newLevel = 5;
  levelled.hp = 210;
  levelled.hundred = 100;
  levelled.attributes = {11, 12, 13, 14, 15, 16};
  levelled.items = {{"Herb", 1}};
  display.ShowResult(levelled);
  // The second result lists one item, so the second slot's name and count lines are cleared to
  // empty text.
  EXPECT_EQ(LineText(display.ResultWindow(), 0x80006), "");
  EXPECT_EQ(LineText(display.ResultWindow(), 0x80009), "");
  EXPECT_FALSE(display.LevelUpWindow().Has(game::vkt::CSpriteWnd::kVisible));
  // newLevel 5 is kept as pending, and the level-up window is filled at once but stays hidden.
  EXPECT_EQ(display.LevelUpPending(), 5);
  EXPECT_EQ(LineText(display.LevelUpWindow(), 0x8000B), "5");
  EXPECT_EQ(LineText(display.LevelUpWindow(), 0x8000C), "210");
  EXPECT_EQ(LineText(display.LevelUpWindow(), 0x80015), "16");
  // The first advance returns 0 and swaps the result window for the level-up window; the second
  // returns 1 and closes it.
  EXPECT_EQ(display.AdvanceResult(), 0);
  EXPECT_TRUE(display.LevelUpWindow().Has(game::vkt::CSpriteWnd::kVisible));
  EXPECT_FALSE(display.ResultWindow().Has(game::vkt::CSpriteWnd::kVisible));
  EXPECT_EQ(display.AdvanceResult(), 1);
  EXPECT_FALSE(display.LevelUpWindow().Has(game::vkt::CSpriteWnd::kVisible));
}

// The battle ends during a run: its icon timer stops with the display, so it neither blinks the
// hidden icon back nor ends a run later.
TEST_F(BattleDisplay, HideStopsTheRunsIconTimer) {
  // Ten kernel updates put the icon's timer mid-run before Hide.
  display.ShowIcon(7, 1);
  ASSERT_EQ(display.IconWindow().StartTimer(CUIManager::kIconTimerId), 1);
  for (int call = 1; call <= 10; ++call) game::vkt::SpKernelUpdate(1);
  display.Hide();
  // Hide returns the frame state to idle, and through call 240, where the run would have finished,
  // the window never shows again.
  EXPECT_EQ(display.IconWindow().FrameStateValue(), game::vkt::CSpriteWnd::kFrameIdle);
  for (int call = 11; call <= 240; ++call) {
    game::vkt::SpKernelUpdate(1);
    ASSERT_FALSE(display.IconWindow().Has(game::vkt::CSpriteWnd::kVisible)) << call;
  }
}

TEST_F(BattleDisplay, TheIconTimerBlinksFromCall151AndStopsAt240) {
  display.ShowIcon(7, 1);
  ASSERT_EQ(display.IconWindow().StartTimer(CUIManager::kIconTimerId), 1);
  std::vector<int> shown;
  // Samples whether the icon is drawn around the edges of the blink span; at call 239 the run is
  // still going, and after call 240 it is finished.
  for (int call = 1; call <= 240; ++call) {
    game::vkt::SpKernelUpdate(1);
    if (call == 150 || call == 151 || call == 155 || call == 156 || call == 219 || call == 220)
      shown.push_back(QxSpriteIsShown(display.IconWindow().MainImage()));
    if (call == 239) {
      EXPECT_EQ(display.IconWindow().FrameStateValue(), game::vkt::CSpriteWnd::kFrameRunning);
    }
  }
  // Shown through 150 (the run's icon), still shown at 151, hidden from the fifth blink call;
  // 219 is the last blink call and 220 leaves the icon as it was.
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(display.IconWindow().FrameStateValue(), game::vkt::CSpriteWnd::kFrameFinished);
}

}  // namespace
