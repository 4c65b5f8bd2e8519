// A battle behind a flow test's stage "a004": the first hero and a walker enemy in RiZiri.res,
// boss entry 1 the walker, the walker as both fighters' battle model with their (empty) action
// sets, and an arena under the stage's own name (so the stage's first scene entry doubles as the battle stage).
#pragma once

#include <string>
#include <vector>

#include "../components/mcb_sample.h"
#include "../world/world_test_scenes.h"
#include "temp_folder.h"
#include "tools/formats/battle_files_writer.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/scene_writer.h"

namespace flow_test {

inline void WriteWalkerBattleData(testing_support::TempFolder& folder) {
  formats::RiZiriContent content;
  content.startSets = {{250, {}}};
  formats::ResHeroRecord hero;
  hero.head = {"hero", 1, 1};
  hero.attributes = {{5, 100, 0}, {6, 100, 0}};
  content.heroes = {hero};
  formats::ResEnemyRecord enemy;
  enemy.head = {"walker", 101, 0};
  enemy.attributes = {{5, 50, 0}, {6, 50, 0}};
  content.enemies = {enemy};
  folder.write("resource/RiZiri.res", formats::writeRiZiri(content));
  const std::string bosses = "1, 101\n";
  folder.write("resource/bi.dat", std::vector<std::uint8_t>(bosses.begin(), bosses.end()));
  const auto model = formats::mcbBinary(mcb_sample::walker());
  folder.write("creature/battle/m001.mcb", model);
  folder.write("creature/battle/walker.mcb", model);
  // Both fighters' action sets, without moves: these fights are about the game's flow round
  // them, and a fighter without a set of its own is refused a battle.
  folder.write("creature/battle/gbs.acb", formats::actionTableFile({{1, {}, {}, {}, {}}, {101, {}, {}, {}, {}}}));
  formats::SbScene arena;
  arena.objects.push_back(world_test::Ground());
  folder.write("BattleScene/a004.sb", formats::sbBinaryScene(arena));
}

}  // namespace flow_test
