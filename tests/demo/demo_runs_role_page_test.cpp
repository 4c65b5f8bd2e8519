// Scripted runs of the main window's role page: the first hero's equipment dragged off its
// places and on again, and the second hero's page. Each run ends with status 0; its stable frames
// are compared with the project's renderings, and what is small beside their allowance is looked
// for where it is drawn.
#include <gtest/gtest.h>

#include "demo_run_fixture.h"

namespace {

using namespace demo_testing;

// The role page's places: the list's cells (49 square from (28, 52), four to a row) and the
// weapon's and the armour's places.
struct DemoPlace {
  int left, top;
};
constexpr int kDemoCellSide = 49;
constexpr DemoPlace DemoListCell(int index) { return {28 + index % 4 * kDemoCellSide, 52 + index / 4 * kDemoCellSide}; }
constexpr DemoPlace kDemoWeaponPlace{288, 297}, kDemoArmourPlace{338, 297};

int DemoInkIn(const platform::Image& frame, DemoPlace place, bool (*ink)(const std::uint8_t*)) {
  return DemoInkPixels(frame, nullptr, place.left, place.top, place.left + kDemoCellSide, place.top + kDemoCellSide, ink);
}

// The icons' colours: the cloth's blue, the sword's blade; the cells' states: the gold frame of a
// worn item's cell, the dark of the cell an item is dragged out of.
bool DemoCloth(const std::uint8_t* rgb) { return rgb[2] > 150 && rgb[0] < 100 && rgb[1] < 130; }
bool DemoBlade(const std::uint8_t* rgb) {
  return rgb[0] > 130 && rgb[2] > 150 && std::abs(rgb[0] - rgb[1]) < 20 && rgb[2] >= rgb[0];
}
bool DemoWornGold(const std::uint8_t* rgb) { return rgb[0] > 240 && rgb[1] > 185 && rgb[1] < 215 && rgb[2] < 75; }
bool DemoDraggedDark(const std::uint8_t* rgb) { return rgb[0] < 30 && rgb[1] < 26 && rgb[2] < 22; }

// In the village the role page opens on the first hero, who wears the sword and the cloth: their
// cells in the list are marked worn, the herbs' is not, and the page's values stand clear of the
// tabs. Dragged from its place onto the list, the cloth is taken off, then the sword: the places
// are empty and no cell is marked. Dragged from the list, the cloth's cell shows it away; let go
// on its place, the cloth shows there in the very frame after the drop, its cell marked worn
// again; the sword likewise. The page then looks as it opened. Worn, the sword and the cloth show
// in the page's values (the weapon skill, the attack, the defence of the body and the arms),
// which go back when they are taken off and come again when they are worn again.
// The developer console then takes 50 of the leader's life; on the page opened again the herbs
// under the mouse show their name and count in the band, and dropped on the figure one of them
// heals 40: the life, the herbs' cell and the band show it.
TEST_F(DemoRun, TheClothAndTheSwordDraggedOffTheirPlacesAndOnAgainShowAtOnce) {
  constexpr long kWornFrame = 385, kTakenOffFrame = 475, kDraggingFrame = 514, kClothDropFrame = 517,
                 kSwordDropFrame = 562, kWornAgainFrame = 575, kHurtFrame = 770, kHealedFrame = 810;
  ASSERT_EQ(Run({"role_page_drags.txt",
                 kHealedFrame + 10,
                 {kWornFrame, kTakenOffFrame - 10, kTakenOffFrame, kTakenOffFrame + 10, kDraggingFrame,
                  kClothDropFrame - 1, kClothDropFrame, kSwordDropFrame - 1, kSwordDropFrame, kWornAgainFrame,
                  kHurtFrame - 5, kHurtFrame, kHurtFrame + 5, kHealedFrame - 5, kHealedFrame, kHealedFrame + 5},
                 {}}),
            0);
  EXPECT_TRUE(FrameMatches(kWornFrame, "demo_role_page_worn.png"));
  EXPECT_TRUE(FrameMatches(kTakenOffFrame, "demo_role_page_taken_off.png"));
  // The values are small beside the frames' allowance: compared pixel by pixel, with the
  // figures' names beside them, those worn as the worn frame shows them, those taken off as the
  // frame without them; they differ, and are back once both are worn again.
  constexpr int kFiguresLeft = 440, kFiguresTop = 190, kFiguresRight = 640, kFiguresBottom = 320;
  EXPECT_TRUE(RegionMatchesReference(kWornFrame, "demo_role_page_worn.png", kFiguresLeft, kFiguresTop, kFiguresRight,
                                     kFiguresBottom));
  EXPECT_TRUE(RegionMatchesReference(kTakenOffFrame, "demo_role_page_taken_off.png", kFiguresLeft, kFiguresTop,
                                     kFiguresRight, kFiguresBottom));
  EXPECT_FALSE(RegionsMatch(kWornFrame, kTakenOffFrame, kFiguresLeft, kFiguresTop, kFiguresRight, kFiguresBottom));
  EXPECT_TRUE(RegionsMatch(kWornFrame, kWornAgainFrame, kFiguresLeft, kFiguresTop, kFiguresRight, kFiguresBottom));
  EXPECT_TRUE(FramesMatch(kTakenOffFrame - 10, kTakenOffFrame + 10));
  EXPECT_TRUE(FrameMatches(kDraggingFrame, "demo_role_page_dragging.png"));
  EXPECT_TRUE(FramesMatch(kWornFrame, kWornAgainFrame));

  const platform::Image worn = Frame(kWornFrame), off = Frame(kTakenOffFrame), dragging = Frame(kDraggingFrame);
  // The worn marks: the sword's and the cloth's cells, not the herbs'.
  EXPECT_GE(DemoInkIn(worn, DemoListCell(1), DemoWornGold), 300) << "the sword's cell not marked worn";
  EXPECT_GE(DemoInkIn(worn, DemoListCell(2), DemoWornGold), 300) << "the cloth's cell not marked worn";
  EXPECT_EQ(DemoInkIn(worn, DemoListCell(0), DemoWornGold), 0) << "the herbs' cell marked worn";
  for (int cell : {1, 2}) EXPECT_EQ(DemoInkIn(off, DemoListCell(cell), DemoWornGold), 0) << "cell " << cell << " taken off";
  EXPECT_EQ(DemoInkIn(off, kDemoWeaponPlace, DemoBlade) + DemoInkIn(off, kDemoArmourPlace, DemoCloth), 0)
      << "a place not emptied";
  // The cell the cloth is dragged out of looks neither plain nor worn.
  EXPECT_GE(DemoInkIn(dragging, DemoListCell(2), DemoDraggedDark), 1000) << "the cloth's cell not shown away";
  EXPECT_EQ(DemoInkIn(dragging, DemoListCell(2), DemoWornGold), 0);

  // Each icon shows on its place in the frame after the drop, whose cell is then marked worn; in
  // the frame before it the drag was still on.
  struct Drop {
    long frame;
    DemoPlace place, cell;
    bool (*ink)(const std::uint8_t*);
    const char* item;
  };
  for (const Drop& drop : {Drop{kClothDropFrame, kDemoArmourPlace, DemoListCell(2), DemoCloth, "cloth"},
                           Drop{kSwordDropFrame, kDemoWeaponPlace, DemoListCell(1), DemoBlade, "sword"}}) {
    const platform::Image before = Frame(drop.frame - 1), after = Frame(drop.frame);
    EXPECT_GE(DemoInkIn(before, drop.cell, DemoDraggedDark), 1000) << drop.item << " not dragged before the drop";
    EXPECT_GE(DemoInkIn(after, drop.cell, DemoWornGold), 300) << drop.item << " not worn after the drop";
    EXPECT_GE(DemoInkIn(after, drop.place, drop.ink), 100) << "no " << drop.item << " on its place";
  }

  // The values stand clear of the tabs: the columns between the tabs' right edge and the values'
  // left edge hold nothing but the page, while the tabs and the level and the experience beside
  // them are drawn.
  constexpr int kTabsRight = 522, kValuesLeft = 527, kTabsTop = 11, kTabsBottom = 97;
  const auto drawn = [](const std::uint8_t* rgb) { return rgb[0] < 150 || rgb[1] < 140 || rgb[2] < 110; };
  EXPECT_EQ(DemoInkPixels(worn, nullptr, kTabsRight, kTabsTop, kValuesLeft, kTabsBottom, drawn), 0)
      << "the tabs touch the values";
  EXPECT_GE(DemoInkPixels(worn, nullptr, 510, 55, kTabsRight, kTabsBottom, drawn), 80) << "no tabs";
  EXPECT_GE(DemoInkPixels(worn, nullptr, kValuesLeft, 63, 560, 102, drawn), 20) << "no level and experience";

  // Hurt, the herbs under the mouse; one herb used: the life, the herbs' count in their cell and
  // the count in the band, each compared pixel by pixel.
  EXPECT_TRUE(FrameMatches(kHurtFrame, "demo_role_page_hurt.png"));
  EXPECT_TRUE(FramesMatch(kHurtFrame - 5, kHurtFrame + 5));
  EXPECT_TRUE(FrameMatches(kHealedFrame, "demo_role_page_herb_used.png"));
  EXPECT_TRUE(FramesMatch(kHealedFrame - 5, kHealedFrame + 5));
  struct Shown {
    int left, top, right, bottom;
    const char* what;
  };
  for (const Shown& shown : {Shown{527, 135, 607, 153, "the life"}, Shown{28, 52, 77, 101, "the herbs' cell"},
                             Shown{220, 365, 400, 390, "the band's count"}}) {
    EXPECT_TRUE(RegionMatchesReference(kHurtFrame, "demo_role_page_hurt.png", shown.left, shown.top, shown.right,
                                       shown.bottom))
        << shown.what;
    EXPECT_TRUE(RegionMatchesReference(kHealedFrame, "demo_role_page_herb_used.png", shown.left, shown.top,
                                       shown.right, shown.bottom))
        << shown.what;
    EXPECT_FALSE(RegionsMatch(kHurtFrame, kHealedFrame, shown.left, shown.top, shown.right, shown.bottom)) << shown.what;
  }
}

// The second hero, chosen at the title, opens her role page in the forest: the badge of her fee,
// her figure, the herbs, the sword and the cloth of her start set in the list, those two worn in
// their places and marked worn in the list.
TEST_F(DemoRun, TheSecondHerosRolePageShowsHerFeeHerItemsAndWhatSheWears) {
  constexpr long kRoleFrame = 470;
  ASSERT_EQ(Run({"second_hero_role_page.txt", kRoleFrame + 5, {kRoleFrame - 10, kRoleFrame}, {"H"}}), 0);
  EXPECT_TRUE(FrameMatches(kRoleFrame, "demo_second_hero_role_page.png"));
  EXPECT_TRUE(FramesMatch(kRoleFrame - 10, kRoleFrame));
  const platform::Image role = Frame(kRoleFrame);
  EXPECT_GE(DemoInkIn(role, kDemoWeaponPlace, DemoBlade), 100) << "no sword worn";
  EXPECT_GE(DemoInkIn(role, kDemoArmourPlace, DemoCloth), 300) << "no cloth worn";
  for (int cell : {1, 2}) EXPECT_GE(DemoInkIn(role, DemoListCell(cell), DemoWornGold), 300) << "cell " << cell;
}

}  // namespace
