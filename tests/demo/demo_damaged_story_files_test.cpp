// Damaged story files in a copy of the demo, played through the game object: the elder placed
// where no one can stand in the village's "a004.SB". Each is told with the game's error box
// naming the file, once for each load of it; what is whole in the file is used, and the game
// goes on with the saves and the settings as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "demo_damaged_files_fixture.h"
#include "game/world/world_entry_flags.h"

namespace {

class DemoDamagedStoryFiles : public demo_testing::DemoDamagedFilesGoingOn {
 protected:
  static std::uint32_t StoryFileWord(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  }
  // The first dummy record of a binary scene: past its 20-byte header, its section table of
  // 16-byte entries and the four sections before the dummies, each as long as its entry says.
  static std::size_t FirstDummyAt(const std::vector<std::uint8_t>& scene) {
    const std::size_t sections = scene[18] | static_cast<std::size_t>(scene[19]) << 8;
    std::size_t at = 20 + 16 * sections;
    for (std::size_t section = 0; section < 4; ++section) at += StoryFileWord(scene, 20 + 16 * section + 12);
    return at;
  }
};

// The elder's dummy, the village's first, at a place that is not finite and at one far outside
// the village: his record is refused and the file told as the village loads, at each new game;
// the well, whole, stands where it stood, and the party walks the village.
TEST_F(DemoDamagedStoryFiles, AnElderPlacedWhereNoOneCanStandIsRefusedAndToldAtEachLoad) {
  const std::vector<std::uint8_t> village = Bytes("scenes/a004.SB");
  const std::size_t elder = FirstDummyAt(village);
  ASSERT_LT(elder + 52, village.size());
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(&village[elder])), demo::kDemoNpcId);
  auto gameMain = StartGame();
  for (const float x : {std::numeric_limits<float>::quiet_NaN(), 1.0e30f}) {
    SCOPED_TRACE(x);
    std::vector<std::uint8_t> damaged = village;
    std::memcpy(&damaged[elder + 24], &x, sizeof x);
    folder.write("scenes/a004.SB", damaged);
    const std::size_t told = BoxTexts().size();
    gameMain->NewGame(0);
    EnterTheField(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    EXPECT_EQ(BoxTextsSince(told), std::vector<std::string>{ErrorBox("scenes\\a004.SB")});
    const game::SceneWorld& world = *gameMain->currentScene->world;
    ASSERT_EQ(world.ActorCount(), 2);
    EXPECT_EQ(world.Actor(0).Body(), nullptr);  // no elder anywhere, nor one to meet
    EXPECT_FALSE(game::IsWorldEntryActive(world.Actor(0).Flags()));
    EXPECT_NE(world.Actor(1).Body(), nullptr);
    EXPECT_TRUE(game::IsWorldEntryActive(world.Actor(1).Flags()));
  }
  const float up[3] = {0.0f, -600.0f, 0.0f}, north[3] = {0.0f, 1.0f, 0.0f};
  gameMain->party.Place(game::kPartyStand, up, north, gameMain->party.Terrain());
  demo_testing::WalkUpToTheElder(*gameMain);  // where he stood: nothing stops the leader
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_GT(demo_testing::LeaderY(*gameMain), -200.0f);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

}  // namespace
