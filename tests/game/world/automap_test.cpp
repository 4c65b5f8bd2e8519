#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "automap_fixture.h"
#include "game/world/automap.h"
#include "game/world/automap_file.h"
#include "tools/formats/automap_writer.h"

namespace {

using automap_test::AutomapTest;
using automap_test::GroundWithHole;
using game::CAutomap;
using game::MarkerRecord;

std::vector<std::uint8_t> AutomapFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

MarkerRecord PortalMarkerRecord(float x, float y, int index, int flags = 1) {
  MarkerRecord record;
  record.x = x;
  record.y = y;
  record.kind = 1;
  record.flags = flags;
  record.index = index;
  return record;
}

TEST_F(AutomapTest, AGroundWithAHoleGivesTwoRingsFittedIntoThePicture) {
  ASSERT_TRUE(session.started);
  CAutomap automap;
  ASSERT_EQ(automap.Build("a004.SB", GroundWithHole(), 1), 0);
  const auto& rings = automap.Core().Rings();
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[0].size(), 4u);
  EXPECT_EQ(rings[1].size(), 4u);
  EXPECT_FLOAT_EQ(automap.Core().Left(), 0.0f);
  EXPECT_FLOAT_EQ(automap.Core().Top(), 300.0f);
  EXPECT_FLOAT_EQ(automap.Core().Scale(), 0.4f);

  // A wide ground is centred vertically: 300 x 150 puts the top 75 above the ground.
  ASSERT_EQ(automap.Build("wide", automap_test::GroundMesh({{0, 0}, {300, 0}, {300, 150}, {0, 150}},
                                                           {{0, 1, 2}, {0, 2, 3}}),
                          0),
            0);
  EXPECT_EQ(automap.Core().Rings().size(), 1u);
  EXPECT_FLOAT_EQ(automap.Core().Top(), 225.0f);
  EXPECT_FLOAT_EQ(automap.Core().Left(), 0.0f);

  // A node that is no mesh gives no outline.
  QxNodeBegin(QX_NODE_GROUP);
  EXPECT_EQ(automap.Build("none", QxNodeCreate(0), 1), -1);
}

TEST_F(AutomapTest, View0FillsTheGroundEvenOddWithTheOutlineInside) {
  ASSERT_TRUE(session.started);
  CAutomap automap;
  ASSERT_EQ(automap.Build("a004.SB", GroundWithHole(), 0), 0);
  automap.Show(1);
  PassRedrawTime();
  ASSERT_EQ(automap.Redraw(1), 0);
  const QxSpriteHandle map = automap.MapSprite();
  EXPECT_EQ(PixelOf(map, 20, 60), kFill565);
  EXPECT_EQ(PixelOf(map, 60, 60), kBlue565);  // the hole
  EXPECT_EQ(PixelOf(map, 0, 60), kWhite565);   // the outer outline's first column
  EXPECT_EQ(PixelOf(map, 39, 60), kWhite565);  // the hole's outline, on the ground's side
  EXPECT_EQ(PixelOf(map, 40, 60), kBlue565);
  // The display holds the map at (12, 11).
  EXPECT_EQ(PixelOf(automap.DisplaySprite(), 12 + 20, 11 + 60), kFill565);
  EXPECT_EQ(PixelOf(automap.DisplaySprite(), 5, 5), kBlue565);

  // Hidden, nothing is redrawn; shown again, the timer paces the redraws.
  automap.Show(0);
  QxSpriteFrameFill(map, 0, 0, 0, 255);
  PassRedrawTime();
  EXPECT_EQ(automap.Redraw(1), 0);
  EXPECT_EQ(PixelOf(map, 20, 60), kBlue565);
  automap.Show(1);
  PassRedrawTime();
  automap.Redraw(1);
  EXPECT_EQ(PixelOf(map, 20, 60), kFill565);
  QxSpriteFrameFill(map, 0, 0, 0, 255);
  automap.Redraw(1);  // no redraw due yet
  EXPECT_EQ(PixelOf(map, 20, 60), kBlue565);
}

TEST_F(AutomapTest, CellsTruncateTowardZeroNearThePicturesLeftEdge) {
  ASSERT_TRUE(session.started);
  CAutomap automap;
  ASSERT_EQ(automap.Build("a004.SB", GroundWithHole(), 1), 0);
  // 0.4 pixels per unit: 17 units left of the picture is 6.8 pixels, still column 0.
  EXPECT_EQ(automap.Core().SetPlayerPosition(-17.0f, 250.0f, 1, 0), 0);
  EXPECT_TRUE(automap.Core().CurrentGrid()->IsExplored(0, 2));
  EXPECT_EQ(automap.Core().SetPlayerPosition(-17.0f, 250.0f, 1, 0), 1);  // already explored
  EXPECT_EQ(automap.SetPlayerPosition(-17.0f, 250.0f, 1, 0), 0);
  // 20 units is 8 pixels: outside the grid.
  EXPECT_EQ(automap.Core().SetPlayerPosition(-20.0f, 250.0f, 1, 0), -2);
  EXPECT_EQ(automap.SetPlayerPosition(-20.0f, 250.0f, 1, 0), -1);
  EXPECT_EQ(automap.SetPlayerPosition(250.0f, 317.0f, 1, 0), 0);  // 6.8 pixels above: row 0
  EXPECT_TRUE(automap.Core().CurrentGrid()->IsExplored(12, 0));
  // Forgotten grids leave no current grid until the next build.
  automap.Clear();
  EXPECT_EQ(automap.SetPlayerPosition(150.0f, 150.0f, 1, 0), -1);
}

TEST_F(AutomapTest, AMarkerIsRevealedOnceItsFogPixelIsClear) {
  ASSERT_TRUE(session.started);
  CAutomap automap;
  // 3000 units across: 0.04 pixels per unit, so the reveal brush clears 10 pixels around a cell.
  ASSERT_EQ(automap.Build("a004.SB", GroundWithHole(1000.0f), 1), 0);
  automap.SetMarkers({PortalMarkerRecord(2500, 2500, 0), PortalMarkerRecord(2500, 2300, 1, 5), PortalMarkerRecord(500, 500, 2)});
  automap.Show(1);
  PassRedrawTime();
  ASSERT_EQ(automap.Redraw(1), 0);
  EXPECT_TRUE(automap.Core().RevealedMarkers().empty());
  for (const auto& marker : automap.Core().HiddenMarkers()) EXPECT_FALSE(QxSpriteIsShown(marker.sprite));

  // Standing at (2500, 2500) explores cell (12, 2) and clears pixels 90..109 x 10..29: the
  // marker there and the flagged one at pixel (100, 28), not the one at (20, 100).
  ASSERT_EQ(automap.SetPlayerPosition(2500, 2500, 0, 1), 0);
  EXPECT_EQ(PixelOf(automap.Core().FogSprite(), 100, 20), 0);
  EXPECT_NE(PixelOf(automap.Core().FogSprite(), 20, 100), 0);
  PassRedrawTime();
  ASSERT_EQ(automap.Redraw(1), 0);
  const auto& revealed = automap.Core().RevealedMarkers();
  ASSERT_EQ(revealed.size(), 2u);
  EXPECT_EQ(revealed[0].record.index, 0);
  EXPECT_EQ(revealed[0].revealed, 1);
  EXPECT_TRUE(QxSpriteIsShown(revealed[0].sprite));
  EXPECT_FALSE(QxSpriteIsShown(revealed[1].sprite));  // flags 5 keep it hidden
  int x = 0, y = 0;
  QxSpriteGetPosition(revealed[0].sprite, &x, &y);
  EXPECT_EQ(x, 16 + 100 - 6);
  EXPECT_EQ(y, 15 + 20 - 6);
  ASSERT_EQ(automap.Core().HiddenMarkers().size(), 1u);
  EXPECT_FALSE(QxSpriteIsShown(automap.Core().HiddenMarkers()[0].sprite));

  // Without exploration every marker is drawn in view 0.
  CAutomap open;
  ASSERT_EQ(open.Build("a004.SB", GroundWithHole(1000.0f), 0), 0);
  open.SetMarkers({PortalMarkerRecord(500, 500, 2)});
  open.Show(1);
  PassRedrawTime();
  ASSERT_EQ(open.Redraw(1), 0);
  EXPECT_TRUE(QxSpriteIsShown(open.Core().HiddenMarkers()[0].sprite));

  // Hiding through an update; an unknown marker is refused.
  EXPECT_EQ(automap.UpdateMarker(PortalMarkerRecord(0, 0, 0, 5)), 0);
  EXPECT_FALSE(QxSpriteIsShown(revealed[0].sprite));
  EXPECT_EQ(automap.UpdateMarker(PortalMarkerRecord(0, 0, 7)), -1);
}

TEST_F(AutomapTest, View1ShowsMarkersInsideTheWindowButNotOnItsTopRow) {
  ASSERT_TRUE(session.started);
  CAutomap automap;
  ASSERT_EQ(automap.Build("a004.SB", GroundWithHole(), 1), 0);
  MarkerRecord noSprite = PortalMarkerRecord(150, 150, 3);
  noSprite.kind = 2;
  automap.SetMarkers({PortalMarkerRecord(-100, 150, 0), PortalMarkerRecord(150, 400, 1), noSprite});
  automap.Show(1);
  automap.SetViewMode(1);
  automap.SetPlayerPosition(150, 150, 1, 0);
  PassRedrawTime();
  ASSERT_EQ(automap.Redraw(1), 0);
  const auto& markers = automap.Core().HiddenMarkers();
  EXPECT_TRUE(QxSpriteIsShown(markers[0].sprite));   // window x 0
  EXPECT_FALSE(QxSpriteIsShown(markers[1].sprite));  // window y 0
  EXPECT_EQ(markers[2].sprite, 0);
  // The window around the leader: the hole's ring runs against the outer one, so the winding
  // rule leaves it empty too.
  EXPECT_EQ(PixelOf(automap.MapSprite(), 30, 60), kFill565);
  EXPECT_EQ(PixelOf(automap.MapSprite(), 60, 60), kBlue565);
  EXPECT_EQ(PixelOf(automap.MapSprite(), 10, 60), kBlue565);  // left of the ground
  int x = 0, y = 0;
  QxSpriteGetPosition(automap.Core().ArrowSprite(), &x, &y);
  EXPECT_EQ(x, 16 + 60 - 8);
  EXPECT_EQ(y, 15 + 60 - 8);
}

TEST_F(AutomapTest, TheArrowRowFollowsTheDirection) {
  ASSERT_TRUE(session.started);
  CAutomap automap;
  automap.Show(1);
  struct Case {
    float dx, dy;
    int row;
  };
  for (const Case& c : {Case{1, 0, 0}, Case{1, 1, 1}, Case{0, 1, 2}, Case{-1, 1, 3}, Case{-1, 0, 4},
                        Case{-1, -1, 5}, Case{0, -1, 6}, Case{1, -1, 7}, Case{0, 0, 7}}) {
    automap.Core().SetArrowDirection(c.dx, c.dy);
    int row = -1;
    QxSpriteGetFrame(automap.Core().ArrowSprite(), nullptr, nullptr, &row);
    EXPECT_EQ(row, c.row) << c.dx << ", " << c.dy;
  }
}

TEST_F(AutomapTest, SavingAndLoadingRebuildsTheCurrentScenesFog) {
  ASSERT_TRUE(session.started);
  const QxNodeHandle ground = GroundWithHole();
  {
    CAutomap automap;
    ASSERT_EQ(automap.Build("b001.sb", ground, 1), 0);
    ASSERT_EQ(automap.Build("a004.SB", ground, 1), 0);
    ASSERT_EQ(automap.SetPlayerPosition(20, 20, 1, 0), 0);
    std::filesystem::create_directories("save");
    ASSERT_EQ(automap.SaveFile("save\\GHSave01.map"), 0);
    EXPECT_FALSE(std::filesystem::exists("save/GHSave01.map.tmp"));
  }
  const std::vector<std::uint8_t> bytes = AutomapFileBytes("save/GHSave01.map");
  ASSERT_EQ(bytes.size(), 72u + 2 * 60 + 2 * 29);
  // Entries in name order, case folded: "a004.SB" before "b001.sb".
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[72])), "a004.SB");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[132])), "b001.sb");

  CAutomap loaded;
  ASSERT_EQ(loaded.LoadFile("save\\GHSave01.map", "A004.SB", ground), 0);
  ASSERT_NE(loaded.Core().CurrentGrid(), nullptr);
  EXPECT_TRUE(loaded.Core().CurrentGrid()->IsExplored(1, 14));
  // The fog is cleared around the explored cell (column 1, row 14: centre (12, 116)).
  EXPECT_EQ(PixelOf(loaded.Core().FogSprite(), 12, 116), 0);
  EXPECT_EQ(PixelOf(loaded.Core().FogSprite(), 119, 0), kBlue565);
  EXPECT_EQ(loaded.SetPlayerPosition(20, 20, 1, 0), 0);
  EXPECT_EQ(loaded.Core().SetPlayerPosition(20, 20, 1, 0), 1);

  // A scene the file does not hold is built without exploration.
  CAutomap other;
  ASSERT_EQ(other.LoadFile("save\\GHSave01.map", "c009.sb", ground), 0);
  EXPECT_EQ(other.Core().CurrentGrid(), nullptr);
  EXPECT_EQ(other.SetPlayerPosition(20, 20, 1, 0), 0);
  EXPECT_EQ(other.Core().Grids().size(), 2u);
}

TEST_F(AutomapTest, TheFileHeaderAndEntriesAreLaidOutByteForByte) {
  ASSERT_TRUE(session.started);
  CAutomap automap;
  ASSERT_EQ(automap.SaveFile("empty.map"), 0);
  const std::vector<std::uint8_t> empty = AutomapFileBytes("empty.map");
  const std::vector<std::uint8_t> header = {0x00, 0x00, 0x40, 0x40, 0, 0, 0, 0, 0xa5, 0xce, 0xa8, 0xd3, 0xc0, 0x78,
                                            0xa6, 0x73, 0xa6, 0xdb, 0xb0, 0xca, 0xa6, 0x61, 0xb9, 0xcf, 0xaa, 0xba,
                                            0xc0, 0xc9, 0xae, 0xd7};
  ASSERT_EQ(empty.size(), 72u);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), empty.begin()));
  EXPECT_TRUE(std::all_of(empty.begin() + 30, empty.end(), [](std::uint8_t b) { return b == 0; }));

  // One grid: 161 bytes, its bits at 132. A name of 32 characters or more is cut to 31.
  const std::string longName(40, 'n');
  ASSERT_EQ(automap.Build(longName, GroundWithHole(), 1), 0);
  ASSERT_EQ(automap.SaveFile("one.map"), 0);
  const std::vector<std::uint8_t> one = AutomapFileBytes("one.map");
  ASSERT_EQ(one.size(), 161u);
  EXPECT_EQ(one[4], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&one[72])), std::string(31, 'n'));
  EXPECT_EQ(one[72 + 31], 0);
  EXPECT_EQ(one[72 + 44], 120);  // width
  EXPECT_EQ(one[72 + 52], 29);   // bit size
  EXPECT_EQ(one[72 + 56], 132);  // bit offset

  // A file that cannot be created is reported and leaves nothing.
  EXPECT_EQ(automap.SaveFile("missing\\folder\\x.map"), -1);
}

TEST_F(AutomapTest, DamagedFilesAreRefusedAndTheGridsStay) {
  ASSERT_TRUE(session.started);
  CAutomap automap;
  ASSERT_EQ(automap.Build("keep.sb", GroundWithHole(), 1), 0);
  formats::AutomapEntry good;
  good.name = "a004.sb";
  struct Case {
    const char* what;
    formats::AutomapDescription file;
  };
  auto withEntry = [&](auto change) {
    formats::AutomapDescription d{3.0f, std::nullopt, {good}};
    change(d.entries[0]);
    return d;
  };
  const Case cases[] = {
      {"count beyond the entries", {3.0f, 2, {good}}},
      {"negative count", {3.0f, -1, {}}},
      {"offset beyond the file", withEntry([](auto& e) { e.offset = 200; })},
      {"negative offset", withEntry([](auto& e) { e.offset = -4; })},
      {"bits shorter than 29", withEntry([](auto& e) { e.size = 28; })},
      {"a grid of another width", withEntry([](auto& e) { e.width = 100; })},
      {"a grid of another height", withEntry([](auto& e) { e.height = 121; })},
      {"a name without terminator", withEntry([](auto& e) { e.name = std::string(32, 'x'); })},
  };
  for (const Case& c : cases) {
    folder.write("bad.map", formats::automapFile(c.file));
    EXPECT_EQ(automap.LoadFile("bad.map", "keep.sb", GroundWithHole()), -1) << c.what;
    EXPECT_TRUE(automap.Core().HasGrid("keep.sb")) << c.what;
    EXPECT_EQ(automap.Core().Grids().size(), 1u) << c.what;
  }
  folder.write("short.map", {0, 0, 0x40, 0x40, 0});
  EXPECT_EQ(automap.LoadFile("short.map", "keep.sb", GroundWithHole()), -1);
  EXPECT_EQ(automap.LoadFile("absent.map", "keep.sb", GroundWithHole()), -1);

  // The writer's well-formed file loads.
  folder.write("good.map", formats::automapFile({3.0f, std::nullopt, {good}}));
  EXPECT_EQ(automap.LoadFile("good.map", "keep.sb", GroundWithHole()), 0);
  EXPECT_TRUE(automap.Core().HasGrid("A004.SB"));
  EXPECT_FALSE(automap.Core().HasGrid("keep.sb"));
}

}  // namespace
