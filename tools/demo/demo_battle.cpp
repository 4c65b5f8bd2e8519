// The battle's files under "creature\battle": the enemy's hit points, the battle script that
// decides the demo battle, the trap battle's throw points, the fighters' action sets, the
// battle camera's controllers, the enemy's fighting style, the AI overlay's names and the
// second hero's sword.
#include <array>
#include <string>
#include <vector>

#include "tools/demo/demo_box.h"
#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"
#include "tools/formats/battle_files_writer.h"
#include "tools/formats/mcb_writer.h"

namespace demo {

namespace {

// Hit points of the enemy: head front and behind, body front and behind. The battle finds
// each among the model's vertices, so they are corners of the enemy's body box (half size
// 21.6 x 21.6 x 28.8 standing on the ground: the squat figure at scale 1.2), top and bottom.
std::string HitVertices() {
  const std::array<float, 12> corners = {-21.6f, -21.6f, 57.6f, -21.6f, 21.6f, 57.6f, -21.6f, -21.6f, 0, -21.6f, 21.6f, 0};
  return formats::hitVertexText({{std::to_string(kDemoEnemyId), corners},
                                 {std::to_string(kDemoFierceEnemyId), corners},
                                 {std::to_string(kDemoForestEnemyId), corners}});
}

// The script of every story battle (script key 0): won when every enemy is down or the hero
// has held out against the slime for a while; lost when the hero's life is gone or the fierce
// slime is still up when its time runs out. The forest slime has no time of its own: its battle
// is won only when it is down. A fight tick counts only while the hero has the
// control (not in the opening, the aiming, the blows or the result), so 20 of them are the first
// two-thirds of a second after the opening; a lost fight then shows its defeat view (20
// seconds) before the game is over. The slime's held-out win stays for a player whose first hero
// cannot shoot: his shots need an item handed over through the main window before the fight.
std::string BattleScript() {
  constexpr int kEveryEnemy = 0xFFFF, kHero = 0x10000;
  constexpr int kDown = 0x40001, kLife = 0x10001, kFightTicks = 0x10003;
  constexpr int kAtMost = 0x10002, kAtLeast = 0x10004;
  constexpr int kFightTime = 20;
  formats::BattleScriptFile file;
  file.items = {{kEveryEnemy, kDown, 0, 0},
                {kHero, kLife, kAtMost, 0},
                {kDemoEnemyId, kFightTicks, kAtLeast, kFightTime},
                {kDemoFierceEnemyId, kFightTicks, kAtLeast, kFightTime}};
  file.limits = {{1, 2, 6, 30}};
  file.expressions = {{0, 1, "0||2"}, {0, 2, "1||3"}};
  return formats::battleScriptText(file);
}

std::string ThrowData() { return formats::throwDataText({{1, {{-200, 300, 0}, {200, 300, 0}}, {}}}); }

// An action: its id, whether it plays (1) or is a still pose (0), its start kind, the creature
// action it plays and that action's frames (the demo creatures stand in frames 0-9, walk in
// 10-29 and fight in 30-39), and the key frame at which a blow lands (none for 0).
std::array<std::int32_t, 24> BattleActionWords(std::int32_t id, std::int32_t plays, std::int32_t modelAction,
                                               std::int32_t first, std::int32_t last, std::int32_t keyFrame = 0) {
  std::array<std::int32_t, 24> words{};
  words[0] = id;
  words[1] = plays;
  words[3] = 2;
  words[4] = modelAction;
  words[5] = first;
  words[6] = last;
  words[7] = first;
  words[8] = last;
  if (keyFrame) {
    words[13] = keyFrame;
    words[21] = 1;
  }
  return words;
}

// The second hero's step forward: the walking frames, the figure carried by its own root
// movement so that its feet keep to the ground. Asked for again while it plays (the key held), it
// is chained (start kind 1) and starts over where the cycle ends.
std::array<std::int32_t, 24> SecondHeroStep(std::int32_t walkAction) {
  std::array<std::int32_t, 24> words = BattleActionWords(101, 1, walkAction, 10, 29);
  words[3] = 1;
  words[9] = 1;  // the root movement
  return words;
}

// The action sets of the two heroes (keys 1 and 2) and of the enemies (their ids). The heroes
// stand still between moves (11: a still pose, so that a move that has played ends the hero's
// acting), shoot at an aimed target (201-204) and sing (451, the first hero's song special on one
// or two marked enemies, on the song action, which plays the fight frames); forward (101, which
// may follow the stand) is the first hero's attack and the second hero's step. The second hero
// strikes (221) too. Every blow lands on the fight action's middle frame. The enemies walk (11)
// and recoil on the fight action when hit (511-516).
std::vector<std::uint8_t> ActionTable() {
  constexpr std::int32_t kStand = 0, kWalk = 1, kFight = 2, kBlowFrame = 35;
  std::vector<formats::BattleActionTableSet> sets;
  for (std::int32_t hero : {1, 2}) {
    formats::BattleActionTableSet set;
    set.key = hero;
    set.actions = {BattleActionWords(11, 0, kStand, 0, 0),
                   hero == 1 ? BattleActionWords(101, 1, kFight, 30, 39) : SecondHeroStep(kWalk)};
    for (std::int32_t blow : {201, 202, 203, 204})
      set.actions.push_back(BattleActionWords(blow, 1, kFight, 30, 39, kBlowFrame));
    set.actions.push_back(BattleActionWords(451, 1, kDemoSongAction, 30, 39, kBlowFrame));
    if (hero == 2) set.actions.push_back(BattleActionWords(221, 1, kFight, 30, 39, kBlowFrame));
    set.transitions = {{11, 101, 0, 0, 0, 0}};
    sets.push_back(set);
  }
  for (std::int32_t enemyId : {kDemoEnemyId, kDemoFierceEnemyId, kDemoForestEnemyId}) {
    formats::BattleActionTableSet enemy;
    enemy.key = enemyId;
    enemy.actions = {BattleActionWords(11, 1, kWalk, 10, 29)};
    for (std::int32_t recoil = 511; recoil <= 516; ++recoil) enemy.actions.push_back(BattleActionWords(recoil, 1, kFight, 30, 39));
    sets.push_back(enemy);
  }
  return formats::actionTableFile(sets);
}

// Controller 101, the camera of the first hero's song special, played in the hero's frame (his
// matrix is multiplied onto every frame; he faces along -y, his right hand towards -x): from
// behind his right shoulder, with the enemy ahead of him in view, it swings round his right side
// to his front and rises, looking at his chest, and holds there while the song's blow lands in
// slow motion.
const char* const kDemoCameraControllers = R"(// the battle's camera controllers
BeginCamera
101 -90 130 70 0 0 45 1 1 1
BeginKeyCamera 0 0 0
0 -90 130 70
15 -170 0 80
30 -130 -120 85
EndKeyCamera
BeginKeyTarget 0 0 0
0 0 0 50
EndKeyTarget
EndCamera
)";

// The enemy's fighting style: it walks straight up (flag 1), makes plain attacks (flag 4) and
// runs away when it may (flag 11).
std::string FightingStyles() {
  return "// fighting styles: the model name, then flags 1 to 13\n"
         "#BEGIN_STY\n" +
         std::string(kDemoEnemyModel) +
         " 1 0 0 1 0 0 0 0 0 0 1 0 0\n"
         "#END_STY\n";
}

// The names the AI overlay shows: word i names id i (1-13 the flags, 15-32 the states).
const char* const kDemoAiNames =
    "none walk circle rush attack quick dodge sidestep power near cure escape help release\n"
    "spare wait approach retreat circling attacking recovering guarding stunned falling rising dying\n"
    "escaping curing helping releasing thrown lost idle\n";

// The second hero's sword "_m004W.mcb", which the battle hangs on his right arm: one part of
// the arm's name, still in the arm's own frame, whose blade points forward (along -y, where he
// faces) from the arm's lower end, his hand, behind a cross guard.
std::vector<std::uint8_t> SecondHeroSword() {
  // The arm's frame has its origin at the shoulder, the arm hanging 28 units below it (0.9 of
  // them on his figure).
  constexpr float kHand = -25.2f;
  formats::McbRigidPart sword;
  sword.name = "_rarm";
  formats::McbMaterial steel;
  steel.texture = "blade";
  sword.materials = {steel};
  AddDemoBox(sword, {0.0f, -17.0f, kHand}, {0.6f, 14.0f, 1.4f});
  AddDemoBox(sword, {0.0f, -3.0f, kHand}, {4.0f, 0.6f, 1.2f});
  sword.frames = {formats::McbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
  formats::McbModel model;
  model.name = "_m004W";
  model.frames = 1;
  model.actions = {{0, 0, 0, 0, 0}};
  model.rootMovement = {{0.0f, 0.0f, 0.0f}};
  model.rigid = {sword};
  return formats::mcbBinary(model);
}

std::vector<std::uint8_t> BladeTexture() {
  return DemoTexture(16, 16, [](int x, int y) {
    const auto v = static_cast<std::uint8_t>(180 + DemoNoise(x, y, 21) / 8);
    return DemoRgb{v, v, static_cast<std::uint8_t>(v + 10)};
  });
}

}  // namespace

void AddBattleFiles(DemoFiles& files) {
  files["creature/battle/HitVertice.txt"] = DemoTextBytes(HitVertices());
  files["creature/battle/sbe.sc"] = DemoTextBytes(BattleScript());
  files["creature/battle/scriptdata.txt"] = DemoTextBytes(ThrowData());
  files["creature/battle/gbs.acb"] = ActionTable();
  files["creature/battle/camcon.cc"] = DemoTextBytes(kDemoCameraControllers);
  files["creature/battle/Ai.txt"] = DemoTextBytes(FightingStyles());
  files["creature/battle/Info.txt"] = DemoTextBytes(kDemoAiNames);
  files["creature/battle/weapon/_m004W.mcb"] = SecondHeroSword();
  files["texture/blade.bmp"] = BladeTexture();
}

}  // namespace demo
