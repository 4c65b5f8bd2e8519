// Tests of the hero's side of a battle: the battle fixture with the hero's whole action set
// (every move the control states perform, on the walker model's action 1, frames 10-20, key
// frame 15), a weapon in the party and on the hero, the hero's attributes, the engine's input
// bound to the battle's input window, input sent as an input script, and a fighter that records
// the messages it receives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "engine/core/qx_core.h"
#include "game/components/mcb_sample.h"
#include "tools/formats/mcb_writer.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_script.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/effects/player_hero.h"
#include "game/interface/menu_agency.h"
#include "platform/headless/headless.h"
#include "platform/input_script.h"

namespace hero_test {

using battle_test::Words;

constexpr int kWeaponId = 3;
constexpr int kWeaponMpCost = 12;
constexpr int kWeaponSkillStep = 4;
constexpr int kWeaponBase = 50;
constexpr int kKeyFrame = 15;

// A hero move on the walker's action 1 (frames 10-20) with its key frame.
inline Words HeroMove(std::int32_t id) {
  Words words = battle_test::ActionWords(id, 2, 1, 10, 20);
  words[13] = kKeyFrame;
  words[21] = 1;
  return words;
}

// Every move the hero control states perform; the stand (11) is a still pose that is no
// action (flag 0, one frame), so that the hero is no longer acting once a move has played.
inline std::vector<Words> HeroMoves() {
  std::vector<Words> moves;
  Words stand = battle_test::ActionWords(11, 2, 1, 10, 10);
  stand[1] = 0;
  moves.push_back(stand);
  for (const int id : {101, 102, 103, 104, 105, 106, 107, 108, 109, 113, 114, 115, 116, 117, 118, 119, 120,
                       201, 202, 203, 204, 210, 221, 222, 223, 300, 301, 302, 320, 400, 410, 421, 422, 451, 452,
                       453, 601, 900})
    moves.push_back(HeroMove(id));
  return moves;
}

// An enemy that keeps every message it receives (and takes none).
class RecordingEnemy : public game::CFEnemy {
 public:
  int ReceiveMessage(const game::FighterMessage& message) override {
    received.push_back(message);
    return answer;
  }
  std::vector<game::FighterMessage> received;
  int answer = 1;
};

inline void HeroKeyHandler(int, int) {}

// The enemies' model: the walker with its body a closed box of side 200 around its origin, so
// that a pick at the screen centre finds an enemy standing ahead of the camera.
inline formats::McbModel TargetModel() {
  formats::McbModel model = mcb_sample::walker();
  formats::McbRigidPart& body = model.rigid.front();
  body.vertices.clear();
  for (int i = 0; i < 8; ++i)
    body.vertices.push_back(mcb_sample::vertex((i & 1) ? 100.0f : -100.0f, (i & 2) ? 100.0f : -100.0f,
                                               (i & 4) ? 100.0f : -100.0f));
  body.faces.clear();
  const int sides[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& q : sides)
    for (const auto& t : {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
      body.faces.push_back({0, {t[0], t[1], t[2]}});
      body.faces.push_back({0, {t[0], t[2], t[1]}});
    }
  for (formats::McbMatrix& frame : body.frames) frame = mcb_sample::moved(0, 0, 0);
  return model;
}

class HeroBattleTest : public battle_test::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    write("creature/battle/walker.mcb", formats::mcbBinary(TargetModel()));
    WriteHeroFiles({});
    game::CGDMainManSoul& hero = game::g_gameDataBase.heroSouls.front();
    // Level 3, experience 40 of 100, strength 90, defences 10-15 of 20-25, gauge gain 5, gauge
    // 100 of 100, weapon skill 200, kills 0, song count 3.
    hero.attributes = {{1, 3, 0},   {2, 40, 0},  {3, 100, 0}, {5, 200, 0},  {6, 200, 0},  {7, 300, 0},
                       {8, 300, 0}, {9, 90, 0},  {10, 20, 0}, {11, 21, 0},  {12, 22, 0},  {13, 23, 0},
                       {14, 24, 0}, {15, 25, 0}, {16, 5, 0},  {17, 100, 0}, {18, 100, 0}, {21, 100, 0},
                       {23, 200, 0}, {26, 0, 0}, {34, 3, 0}};
    game::GDItemDef weapon;
    weapon.values[0] = kWeaponId;
    weapon.values[1] = 1;
    weapon.values[4] = kWeaponBase;
    weapon.values[5] = 150;  // near range
    weapon.values[6] = 400;  // middle range
    weapon.values[7] = kWeaponMpCost;
    weapon.values[8] = kWeaponSkillStep;
    std::copy_n("Bow", 3, weapon.name.begin());
    game::g_gameDataBase.items.push_back(weapon);
    hero.equippedIds[static_cast<std::size_t>(game::EquipmentSlot(1))] = kWeaponId;
    game::g_gameDataBase.party.ChangeItemCount(kWeaponId, 5, 1);
    for (const int key : {'A', 'D', 'S', 'W'}) QxKeyBind(key, HeroKeyHandler, 0);
  }
  void TearDown() override {
    game::SetMenuInputTarget(nullptr);
    for (const int key : {'A', 'D', 'S', 'W'}) QxKeyBind(key, nullptr, 0);
    battle.reset();
    game::BattleAgency::Release();
    game::g_gameDataBase.items.clear();
    game::g_gameDataBase.party.Clear();
    BattleTest::TearDown();
  }

  // The hero's set, one set per enemy soul and the script written as "sbe.sc".
  void WriteHeroFiles(const formats::BattleScriptFile& script) {
    std::vector<formats::BattleActionTableSet> sets;
    formats::BattleActionTableSet heroSet;
    heroSet.key = battle_test::kHeroId;
    heroSet.actions = HeroMoves();
    sets.push_back(heroSet);
    for (int i = 0; i < 12; ++i) {
      formats::BattleActionTableSet enemySet;
      enemySet.key = battle_test::kFirstEnemyId + i;
      enemySet.actions = {battle_test::ActionWords(11, 2, 1, 10, 20)};
      sets.push_back(enemySet);
    }
    write("creature/battle/gbs.acb", formats::actionTableFile(sets));
    writeText("creature/battle/sbe.sc", formats::battleScriptText(script));
  }

  // A battle started with the enemies; the input window takes the engine's input.
  // The game's item procedures go to the agency with each battle (the battle releases it).
  game::CBattleSys& Start(std::vector<std::int32_t> enemies) {
    MakeBattle();
    game::BattleAgency* agency = game::BattleAgency::Instance();
    agency->SetItemCountProc([this] { return itemCount; });
    agency->SetSelectedItemProc([] { return 0; });
    agency->SetUseItemProc([this](int count) { itemsUsed += count; });
    agency->SetAddItemProc([this](const game::BattleItemGift& gift) { gifts.push_back(gift); });
    game::SetMenuInputTarget(&window);
    EXPECT_EQ(battle->StartBattle(StartInfo(std::move(enemies))), 1);
    return *battle;
  }
  // One tick of the society: the battle and the fighters' creatures, each its logic update
  // and then its frame update.
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) society.UpdateMembers(1);
  }
  // Frames until the phase is reached (at most `limit`); whether it was.
  bool RunUntil(int phase, int limit = 600) {
    for (int i = 0; i < limit && battle->inBattle; ++i) {
      if (battle->stateCode == phase) return true;
      Frame();
    }
    return battle->inBattle && battle->stateCode == phase;
  }
  // Sends the events of an input script (times ignored) to the engine's window.
  static void Input(const std::string& script) {
    std::string error;
    const auto events = platform::parseInputScript(script, &error);
    ASSERT_TRUE(events) << error;
    for (const platform::ScriptedEvent& event : *events) {
      platform::headless::inject(QxAppGetWindow(), event.message.id, event.message.wParam, event.message.lParam);
      QxAppPumpMessages();
    }
  }
  static void Click(int x, int y, const char* button = "left") {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    Input(std::string("0 mouse_down ") + button + " " + at + "\n0 mouse_up " + button + " " + at + "\n");
  }

  game::CFMaster& Hero() { return *battle->hero; }
  game::CGDMainManSoul& HeroSoul() { return game::g_gameDataBase.heroSouls.front(); }
  // Puts a recording enemy of soul `id` in slot `slot` at (x, y), facing the hero.
  RecordingEnemy& PlaceRecordingEnemy(int slot, int id, float x, float y, float z = 0.0f) {
    auto enemy = std::make_unique<RecordingEnemy>();
    enemy->Load(battle.get(), id);
    RecordingEnemy& placed = *enemy;
    placed.aiEnabled = 0;  // a target that stands where it is put
    // Hit points on corners of its box: head front and behind, body front and behind.
    static constexpr float kCorners[12] = {100, 100, 100, -100, 100, 100, 100, -100, -100, -100, -100, -100};
    placed.creature->FindHitVertices(kCorners);
    if (!placed.hpBar.Node()) placed.hpBar.Create(game::FighterHpBar::kWidth, game::FighterHpBar::kHeight);
    battle->enemies[static_cast<std::size_t>(slot)] = std::move(enemy);
    battle->enemyCount = std::max(battle->enemyCount, slot + 1);
    const float at[3] = {x, y, z};
    const float toward[3] = {-x, -y, 0.0f};
    QxNodeMatrixFromPlacement(placed.ModelNode(), at, toward, nullptr);
    placed.Tick(0);
    return placed;
  }

  int itemCount = 4;
  int itemsUsed = 0;
  std::vector<game::BattleItemGift> gifts;
};

}  // namespace hero_test
