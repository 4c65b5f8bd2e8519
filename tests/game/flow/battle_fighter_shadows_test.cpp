// The fighters' creatures in a battle the game starts take their action id, the kind of
// shadow the game's settings choose, from the battle agency.
#include <gtest/gtest.h>

#include <cstdint>

#include "../components/mcb_sample.h"
#include "../world/world_test_scenes.h"
#include "engine/core/app_frame.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/data/system_config.h"
#include "game/effects/player_hero.h"
#include "game/flow/game_mode.h"
#include "game_flow_fixture.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/story_tables_writer.h"
#include "walker_battle_data.h"

namespace {

// A new game of the first hero on the stage "a004", whose first scene entry doubles as the
// battle stage of boss fight 1, the walker.
class BattleFighterShadowsTest : public flow_test::GameFlowTest {
 protected:
  void WriteData() override {
    formats::ResWriter writer;
    formats::addStoryTables(writer, formats::StoryTables{}, {{"A004", 0, 1, 0, 0}});
    folder.write("resource/msoul.res", writer.build());
    folder.write("creature/Walk01.MCB", formats::mcbBinary(mcb_sample::walker()));
    formats::SbScene stage;
    stage.objects.push_back(world_test::Ground());
    stage.start = formats::SbVector{0, 0, 0};
    folder.write("scenes/a004.SB", formats::sbBinaryScene(stage));
    flow_test::WriteWalkerBattleData(folder);
  }
  void SetUp() override {
    flow_test::GameFlowTest::SetUp();
    game->NewGame(0);
    ModeSteps(3);  // the opening cut-scene is missing: the field takes over
    ASSERT_EQ(game->mode, game::kModeField);
    game->interactions.encounter.battleStages = {1, 0};
  }
  static void ModeSteps(int steps) {
    for (int i = 0; i < steps; ++i) game::GameModeStepCallback(1);
  }
  static void PressEscape() {
    for (const std::uint32_t message : {platform::msg::KeyDown, platform::msg::KeyUp}) {
      platform::headless::inject(QxAppGetWindow(), message, static_cast<std::uintptr_t>(platform::vk::Escape), 0);
      QxAppPumpMessages();
    }
  }
};

TEST_F(BattleFighterShadowsTest, TheSettingsSwitchChoosesTheFightersShadows) {
  struct Case {
    int switchB;
    int shadowMode;
    bool texture;  // a shadow texture drawn from the fighter, else blobs
  };
  for (const Case c : {Case{1, 0x10, true}, Case{0, 0x02, false}}) {
    SCOPED_TRACE(c.switchB);
    game->settings->switchB = static_cast<std::uint8_t>(c.switchB);
    game->StartBattle(1, 1);
    ASSERT_EQ(game->mode, game::kModeBattle);
    ModeSteps(5);
    const game::CBattleSys& battle = *game->battleSystem;
    ASSERT_NE(battle.Hero(), nullptr);
    ASSERT_NE(battle.Enemy(0), nullptr);
    for (const game::CGrenholt* creature : {battle.Hero()->Creature(), battle.Enemy(0)->Creature()}) {
      ASSERT_NE(creature, nullptr);
      EXPECT_EQ(creature->ShadowMode(), c.shadowMode);
      EXPECT_EQ(creature->Shadow().Entry() != nullptr, c.texture);
    }
    PressEscape();  // the battle ends as lost, and the field comes back
    ModeSteps(3);
    ASSERT_EQ(game->mode, game::kModeField);
  }
}

}  // namespace
