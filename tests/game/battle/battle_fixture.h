// Battle tests on the real engine, headless, on the manual clock, with platform::srand(1): a
// scratch folder holding the battle files, a hero model and an enemy model (the creature tests'
// walker), a small battle scene, and the game database's hero and enemy souls; a society and
// an input window for the battle system, which each test builds when it needs one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/battle/battle_system.h"
#include "game/components/creature_fixture.h"
#include "game/components/mcb_sample.h"
#include "game/components/society_ext.h"
#include "game/data/game_database.h"
#include "game/interface/menu_agency.h"
#include "platform/random.h"
#include "tools/formats/battle_files_writer.h"
#include "tools/formats/scene_writer.h"

namespace battle_test {

using Words = std::array<std::int32_t, 24>;

// The hero's soul id and the enemy souls' ids (their model numbers).
constexpr int kHeroId = 1;
constexpr int kFirstEnemyId = 101;

// An action record: id, flag 1, start kind, model action and its frames.
inline Words ActionWords(std::int32_t id, std::int32_t startKind, std::int32_t modelAction, std::int32_t start,
                         std::int32_t end) {
  Words words{};
  words[0] = id;
  words[1] = 1;
  words[3] = startKind;
  words[4] = modelAction;
  words[5] = start;
  words[6] = end;
  words[7] = start;
  words[8] = end;
  return words;
}

// A flat square floor of the given side around the origin, as the ground of a scene.
inline formats::SbObject BattleFloor(float side) {
  formats::SbObject object;
  object.name = "terrain01";
  object.materials.push_back({});
  const float h = side / 2.0f;
  object.vertices = {{{-h, -h, 0.0f}, {}, {}}, {{h, -h, 0.0f}, {}, {}}, {{h, h, 0.0f}, {}, {}}, {{-h, h, 0.0f}, {}, {}}};
  object.faces = {{0, {0, 1, 2}}, {0, {0, 2, 3}}};
  return object;
}

class BattleTest : public creature_test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    platform::srand(1);
    WriteModels();
    WriteScene("arena", 1000.0f);
    WriteBattleFiles();
    AddSouls(12);
  }
  void TearDown() override {
    battle.reset();
    game::g_gameDataBase.heroSouls.clear();
    game::g_gameDataBase.enemySouls.clear();
    game::g_gameDataBase.party.members.clear();
    CreatureTest::TearDown();
  }

  // The hero "m001.mcb" and the enemy "walker.mcb": the walker model (actions 0 frames 0-9,
  // 1 frames 10-20, 2 frames 21-29, 3 frames 10-20 looping 5-30).
  void WriteModels() {
    const auto model = formats::mcbBinary(mcb_sample::walker());
    write("creature/battle/m001.mcb", model);
    write("creature/battle/walker.mcb", model);
  }

  // A floor of the side (none for 0) and a small object far off that turns 1 degree at each
  // step of the scene world.
  void WriteScene(const std::string& name, float floorSide) {
    formats::SbScene scene;
    if (floorSide > 0.0f) scene.objects.push_back(BattleFloor(floorSide));
    formats::SbObject mill = BattleFloor(4.0f);
    mill.name = "mill";
    for (auto& vertex : mill.vertices) vertex.position[0] += 900.0f;
    mill.parameter = 1.0f;
    scene.objects.push_back(mill);
    write("BattleScene/" + name + ".sb", formats::sbBinaryScene(scene));
  }

  // The action sets (hero set 1, one set per enemy soul), the script files and the camera
  // controllers; `script` is written as "sbe.sc".
  void WriteBattleFiles(const formats::BattleScriptFile& script = {}) {
    std::vector<formats::BattleActionTableSet> sets;
    formats::BattleActionTableSet heroSet;
    heroSet.key = kHeroId;
    heroSet.actions = {ActionWords(11, 2, 1, 10, 20), ActionWords(101, 2, 2, 21, 29)};
    sets.push_back(heroSet);
    for (int i = 0; i < 12; ++i) {
      formats::BattleActionTableSet enemySet;
      enemySet.key = kFirstEnemyId + i;
      enemySet.actions = {ActionWords(11, 2, 1, 10, 20)};
      sets.push_back(enemySet);
    }
    write("creature/battle/gbs.acb", formats::actionTableFile(sets));
    std::vector<formats::BattleHitVertices> vertices;
    for (int i = 0; i < 12; ++i) vertices.push_back({std::to_string(kFirstEnemyId + i), {}});
    writeText("creature/battle/HitVertice.txt", formats::hitVertexText(vertices));
    writeText("creature/battle/sbe.sc", formats::battleScriptText(script));
    // The song's camera controller, which the battle's camera reads as it is set up.
    writeText("creature/battle/camcon.cc",
              "BeginCamera\n101 0 0 0 0 0 0 1 1 1\nBeginKeyCamera 0 0 0\n0 0 0 0\n10 0 0 0\nEndKeyCamera\nEndCamera\n");
  }

  // The hero soul (id 1, variant 1) leading the party, and `enemies` enemy souls "walker".
  void AddSouls(int enemies) {
    game::CGDMainManSoul hero;
    hero.id = kHeroId;
    hero.headValue = 1;
    SetAttributes(hero, 100, 100);
    game::g_gameDataBase.heroSouls.push_back(hero);
    game::g_gameDataBase.party.members = {kHeroId};
    for (int i = 0; i < enemies; ++i) {
      game::CGDEnemySoul enemy;
      enemy.id = kFirstEnemyId + i;
      std::copy_n("walker", 6, enemy.name.begin());
      SetAttributes(enemy, 50, 20);
      game::g_gameDataBase.enemySouls.push_back(enemy);
    }
  }
  // HP (attributes 5 and 6) and MP (7 and 8) at their maximums.
  static void SetAttributes(game::CGDManSoul& soul, int hp, int mp) {
    soul.attributes = {{5, hp, 0}, {6, hp, 0}, {7, mp, 0}, {8, mp, 0}};
  }

  // The battle system of the society and input window.
  game::CBattleSys& MakeBattle() {
    battle = std::make_unique<game::CBattleSys>(&window);
    battle->AttachToSociety(&society);
    return *battle;
  }

  // A start record for the scene with the enemy ids.
  static game::BattleStartInfo StartInfo(std::vector<std::int32_t> ids, const std::string& scene = "arena") {
    game::BattleStartInfo info;
    info.enemyIds = std::move(ids);
    info.sceneName = scene;
    return info;
  }
  static std::vector<std::int32_t> EnemyIds(int count) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < count; ++i) ids.push_back(kFirstEnemyId + i);
    return ids;
  }

  static std::array<float, 3> PositionOf(QxNodeHandle node) {
    std::array<float, 3> position{};
    QxNodeGetWorldFrame(node, position.data(), nullptr, nullptr);
    return position;
  }

  game::CSocietyExt society{0};
  game::CMenuAgency window;
  std::unique_ptr<game::CBattleSys> battle;
};

}  // namespace battle_test
