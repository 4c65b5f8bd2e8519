// The battle's files under "creature\battle": the enemy's hit points, the battle script that
// decides the demo battle, the trap battle's throw points, the fighters' action sets, the
// battle camera's controllers, the enemy's fighting style, the AI overlay's names, the second
// hero's sword and the forest slime's club.
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/demo/demo_battle_moves.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_files.h"
#include "tools/demo/demo_pictures.h"
#include "tools/formats/battle_files_writer.h"
#include "tools/formats/mcb_writer.h"

namespace demo {

namespace {

// Hit points of the enemy: head front and behind, body front and behind. The battle finds
// each among the model's vertices, so they are corners of the enemy's body box (half size
// 20.4 x 15.6 x 24 standing on the ground: the squat figure at scale 1.2), top and bottom.
std::string HitVertices() {
  const std::array<float, 12> corners = {-20.4f, -15.6f, 48.0f, -20.4f, 15.6f, 48.0f, -20.4f, -15.6f, 0, -20.4f, 15.6f, 0};
  return formats::hitVertexText({{std::to_string(kDemoEnemyId), corners},
                                 {std::to_string(kDemoFierceEnemyId), corners},
                                 {std::to_string(kDemoForestEnemyId), corners}});
}

// The script of every story battle (script key 0): won when every enemy is down or the hero
// has held out against the slime for a while; lost when the hero's life is gone or the fierce
// slime is still up when its time runs out. The forest slime has no time of its own: its battle
// is won when it is down or its club has been wrested from it (it gives up once it has reeled as
// the grab takes the club); the disarm item names the forest slime, so the other slimes' fights
// are judged as before. A fight tick counts only while the hero has the control (not in
// the opening, the aiming, the blows or the result), so the slime's 20 are the first
// two-thirds of a second after the opening, and the fierce slime's time is half a minute of
// fighting, which its blows take from the hero's life sooner; a lost fight then shows its defeat
// view (20 seconds) before the game is over. The slime's held-out win stays for a player whose
// first hero cannot shoot: his shots need an item handed over through the main window before
// the fight.
//
// Each slime comes out at its own place, behind the hero's left, as the opening's camera shots
// are laid out: the shot of the hero comes in from before his left, the slime's from beyond it
// away from the hero, and the view over the field from his right, so that neither flies through
// a body. The fierce slime can be neither stunned nor frightened: it fights on until the hero or
// its time is out. The forest slime, armed with a club, fights until it is down or disarmed, and
// every special of the first hero can end its fight: his shot and his song fell it, his lunge
// can stun it (and his ground strike frighten it), his grab wrest its club from it.
std::string BattleScript() {
  constexpr int kEveryEnemy = 0xFFFF, kHero = 0x10000;
  constexpr int kDown = 0x40001, kDisarmed = 0x20002, kLife = 0x10001, kFightTicks = 0x10003;
  constexpr int kAtMost = 0x10002, kAtLeast = 0x10004, kFlagSet = 0;
  constexpr int kHeldOutTime = 20, kFierceTime = 900;
  constexpr int kFirstPoint = 0x20005, kStunned = 0x20001;
  constexpr int kSlimePlace = 150 << 16 | 40;  // x, y of the first enemy's place
  formats::BattleScriptFile file;
  file.items = {{kEveryEnemy, kDown, 0, 0},
                {kHero, kLife, kAtMost, 0},
                {kDemoEnemyId, kFightTicks, kAtLeast, kHeldOutTime},
                {kDemoFierceEnemyId, kFightTicks, kAtLeast, kFierceTime},
                {kDemoForestEnemyId, kDisarmed, kFlagSet, 0}};
  file.limits = {{1, 2, 6, 30}};
  for (const int enemyId : {kDemoEnemyId, kDemoFierceEnemyId, kDemoForestEnemyId})
    file.limits.push_back({0, enemyId, kFirstPoint, kSlimePlace});
  file.limits.push_back({0, kDemoFierceEnemyId, kStunned, 0});
  file.expressions = {{0, 1, "0||2||4"}, {0, 2, "1||3"}};
  return formats::battleScriptText(file);
}

std::string ThrowData() { return formats::throwDataText({{1, {{-200, 300, 0}, {200, 300, 0}}, {}}}); }

// How an action plays (its second word): a still pose held (0), once and cut short where its
// travel ends when it runs into another fighter (1: a walk stops there), or once to its end (2:
// a blow, a fall).
constexpr std::int32_t kDemoStill = 0, kDemoStoppable = 1, kDemoPlaysOut = 2;

// An action: its id, the model action it plays and that action's frames, how it plays, its
// direction (2 backward, 4 left, 8 right: which way it pushes), whether the model's root
// movement carries the fighter along, and the key frame at which a blow lands (none for 0). A
// walk is chained (start kind 1) when asked for again while it plays (a key held): it starts
// over where its cycle ends; any other action starts at once (start kind 2).
struct DemoBattleMove {
  std::int32_t id;
  std::int32_t modelAction;
  DemoMotionFrames frames;
  std::int32_t plays = kDemoStoppable;
  std::int32_t direction = 0;
  bool carried = false;
  std::int32_t keyFrame = 0;
};

std::array<std::int32_t, 24> BattleActionWords(const DemoBattleMove& move) {
  std::array<std::int32_t, 24> words{};
  words[0] = move.id;
  words[1] = move.plays;
  words[2] = move.direction;
  words[3] = move.carried && move.plays == kDemoStoppable ? 1 : 2;
  words[4] = move.modelAction;
  words[5] = move.frames.first;
  words[6] = move.frames.last;
  words[7] = move.frames.first;
  words[8] = move.frames.last;
  if (move.carried) words[9] = move.modelAction;
  if (move.keyFrame) {
    words[13] = move.keyFrame;
    words[21] = 1;
  }
  return words;
}

constexpr std::int32_t kDemoBackward = 2, kDemoLeft = 4, kDemoRight = 8;

// A hero's walk on his model's motion, carried by its root movement.
DemoBattleMove HeroWalk(std::int32_t id, DemoHeroMotion motion, std::int32_t direction = 0) {
  return {id, motion, DemoHeroMotionFrames(motion), kDemoStoppable, direction, true, 0};
}

// A hero's action on his model's motion, played to its end.
DemoBattleMove HeroMove(std::int32_t id, DemoHeroMotion motion, std::int32_t direction = 0, bool carried = false) {
  return {id, motion, DemoHeroMotionFrames(motion), kDemoPlaysOut, direction, carried, 0};
}

// A hero's blow on his model's motion, landing on the frame `at` of it (counted from its first).
DemoBattleMove HeroBlow(std::int32_t id, DemoHeroMotion motion, int at) {
  DemoBattleMove move = HeroMove(id, motion);
  move.keyFrame = move.frames.first + at;
  return move;
}

// The heroes (keys 1 and 2). They stand still between moves (11: a still pose, so that a move
// that has played ends the hero's acting); the direction keys walk them (101-109, forward,
// diagonally forward and back; 113-118 to the sides and dodging), carried by their models' root
// movement; turning the view steps them on the spot (119, 120). They shoot at an aimed target
// (201-204), step on the spot out of a stance (210), recoil from a hit (300-305), ward it off
// (320), strike the ground (400), lunge (410), grab (421), miss (422), sing (451-453, the first
// hero's song special), fall (601) and cheer (900). The second hero strikes (221-223), springing
// aside after the blow, and his specials are blows too (451-453). Every blow lands in the middle
// of its swing. A move that plays to its end needs a motion of its own: an action on the model's
// first motion (the idle) starts nothing on the model, which goes on looping the idle, so the
// move would never end and the hero's control would wait for it (210 out of a stance).
std::vector<std::array<std::int32_t, 24>> HeroActions(std::int32_t hero) {
  constexpr int kFightBlow = 5, kOverheadBlow = 6, kLungeBlow = 7, kStrikeBlow = 2;
  const DemoMotionFrames rest = DemoHeroMotionFrames(kHeroIdle);
  std::vector<DemoBattleMove> moves = {
      {11, kHeroIdle, {rest.first, rest.first}, kDemoStill},
      HeroWalk(101, kHeroWalk),
      HeroWalk(102, kHeroWalkForwardLeft),
      HeroWalk(103, kHeroWalkForwardRight),
      HeroWalk(104, kHeroShortStep),
      HeroWalk(105, kHeroWalkForwardLeft),
      HeroWalk(106, kHeroWalkForwardRight),
      HeroWalk(107, kHeroWalkBack, kDemoBackward),
      HeroWalk(108, kHeroWalkBackLeft, kDemoBackward),
      HeroWalk(109, kHeroWalkBackRight, kDemoBackward),
      HeroWalk(113, kHeroDodgeLeft, kDemoLeft),
      HeroWalk(114, kHeroDodgeRight, kDemoRight),
      HeroWalk(115, kHeroStepLeft, kDemoLeft),
      HeroWalk(116, kHeroStepRight, kDemoRight),
      HeroWalk(117, kHeroStepLeft, kDemoLeft),
      HeroWalk(118, kHeroStepRight, kDemoRight),
      HeroMove(119, kHeroMarch),
      HeroMove(120, kHeroMarch),
      HeroBlow(201, kHeroFight, kFightBlow),
      HeroBlow(202, kHeroFight, kFightBlow),
      HeroBlow(203, kHeroFight, kFightBlow),
      HeroBlow(204, kHeroFight, kFightBlow),
      HeroMove(210, kHeroMarch),
      HeroMove(320, kHeroGuard),
      HeroMove(400, kHeroGroundStrike),
      HeroMove(410, kHeroLunge, 0, true),
      HeroMove(421, kHeroGrab, 0, true),
      HeroMove(422, kHeroMiss, 0, true),
      HeroMove(601, kHeroFall),
      HeroMove(900, kHeroVictory),
  };
  for (std::int32_t side = 0; side < 6; ++side) moves.push_back(HeroMove(300 + side, kHeroHurt, kDemoBackward, true));
  if (hero == 1) {
    for (std::int32_t song : {451, 452, 453}) moves.push_back(HeroBlow(song, kHeroSong, kFightBlow));
  } else {
    for (const auto& [strike, motion] : {std::pair{221, kHeroStrikeRight}, std::pair{222, kHeroStrikeLeft},
                                         std::pair{223, kHeroStrikeRight}}) {
      DemoBattleMove blow = HeroBlow(strike, motion, kStrikeBlow);
      blow.carried = true;
      moves.push_back(blow);
    }
    moves.push_back(HeroBlow(451, kHeroFight, kFightBlow));
    moves.push_back(HeroBlow(452, kHeroOverhead, kOverheadBlow));
    moves.push_back(HeroBlow(453, kHeroLunge, kLungeBlow));
  }
  std::vector<std::array<std::int32_t, 24>> actions;
  for (const DemoBattleMove& move : moves) actions.push_back(BattleActionWords(move));
  return actions;
}

// A slime's walk, stopped where it runs into another fighter.
DemoBattleMove SlimeMove(std::int32_t id, DemoSlimeMotion motion, std::int32_t direction = 0) {
  return {id, motion, DemoSlimeMotionFrames(motion), kDemoStoppable, direction, true, 0};
}

// A slime's action that plays to its end wherever it stands.
DemoBattleMove SlimeAct(std::int32_t id, DemoSlimeMotion motion) {
  return {id, motion, DemoSlimeMotionFrames(motion), kDemoPlaysOut, 0, false, 0};
}

// The slimes (keyed by their ids). They stand still (11, 12) until they move: creeping up,
// rushing and creeping round the hero from afar (97, 101-106), backing off and flinching away
// close by (107-110), stepping aside (115, 116); they guard (121-124), bash (131-133, the blow
// landing in the middle of the lunge), sway stunned (171, 173, 175) and shake off a lunge or a
// grab (177, 187). A hit knocks them onto their backs (511-516), which is also the fall of their
// death, and they get up again (521-526). An armed slime bashes with its club (141-143, the same
// blow), which makes it an armed fighter, one the first hero's grab can disarm; it reels as the
// club is wrested from it (181, 183, 185) and bashes bare-handed from then on.
std::vector<std::array<std::int32_t, 24>> SlimeActions(bool armed) {
  const DemoMotionFrames rest = DemoSlimeMotionFrames(kSlimeIdle);
  DemoBattleMove bash = SlimeAct(131, kSlimeFight);
  bash.keyFrame = (bash.frames.first + bash.frames.last + 1) / 2;
  std::vector<DemoBattleMove> moves = {
      {11, kSlimeIdle, {rest.first, rest.first}, kDemoStill},
      {12, kSlimeIdle, {rest.first, rest.first}, kDemoStill},
      SlimeMove(97, kSlimeRush),
      SlimeMove(101, kSlimeRush),
      SlimeMove(102, kSlimeCreepLeft),
      SlimeMove(103, kSlimeCreepRight),
      SlimeMove(104, kSlimeCreep),
      SlimeMove(105, kSlimeCreepLeft),
      SlimeMove(106, kSlimeCreepRight),
      SlimeMove(107, kSlimeBack, kDemoBackward),
      SlimeMove(108, kSlimeBackLeft, kDemoBackward),
      SlimeMove(109, kSlimeBackRight, kDemoBackward),
      SlimeMove(110, kSlimeFlinch, kDemoBackward),
      SlimeMove(115, kSlimeStepLeft, kDemoLeft),
      SlimeMove(116, kSlimeStepRight, kDemoRight),
      bash,
  };
  for (std::int32_t guard : {121, 122, 123, 124}) moves.push_back(SlimeAct(guard, kSlimeGuard));
  for (std::int32_t attack : {132, 133}) {
    DemoBattleMove again = bash;
    again.id = attack;
    moves.push_back(again);
  }
  if (armed) {
    for (std::int32_t attack : {141, 142, 143}) {
      DemoBattleMove withClub = bash;
      withClub.id = attack;
      moves.push_back(withClub);
    }
    for (std::int32_t reel : {181, 183, 185}) moves.push_back(SlimeAct(reel, kSlimeShake));
  }
  for (std::int32_t pose : {171, 173, 175}) {
    DemoBattleMove stunned = SlimeAct(pose, kSlimeStunned);
    stunned.plays = kDemoStill;
    moves.push_back(stunned);
  }
  for (std::int32_t resisted : {177, 187}) moves.push_back(SlimeAct(resisted, kSlimeShake));
  // Knocked onto its back (511, 512), onto its left (513, 515) or onto its right (514, 516) by the
  // blow, as the hit's side picks; up again from there.
  constexpr DemoSlimeMotion kFalls[6] = {kSlimeFall,     kSlimeFall,      kSlimeFallLeft,
                                         kSlimeFallRight, kSlimeFallLeft, kSlimeFallRight};
  constexpr DemoSlimeMotion kRises[6] = {kSlimeRise,     kSlimeRise,      kSlimeRiseLeft,
                                         kSlimeRiseRight, kSlimeRiseLeft, kSlimeRiseRight};
  for (std::int32_t side = 0; side < 6; ++side) {
    moves.push_back(SlimeAct(511 + side, kFalls[side]));
    moves.push_back(SlimeAct(521 + side, kRises[side]));
  }
  std::vector<std::array<std::int32_t, 24>> actions;
  for (const DemoBattleMove& move : moves) actions.push_back(BattleActionWords(move));
  return actions;
}

// The action sets of the two heroes (keys 1 and 2) and of the enemies (their ids).
std::vector<std::uint8_t> ActionTable() {
  std::vector<formats::BattleActionTableSet> sets;
  for (std::int32_t hero : {1, 2}) {
    formats::BattleActionTableSet set;
    set.key = hero;
    set.actions = HeroActions(hero);
    sets.push_back(set);
  }
  for (std::int32_t enemyId : {kDemoEnemyId, kDemoFierceEnemyId, kDemoForestEnemyId}) {
    formats::BattleActionTableSet enemy;
    enemy.key = enemyId;
    enemy.actions = SlimeActions(enemyId == kDemoForestEnemyId);
    sets.push_back(enemy);
  }
  return formats::actionTableFile(sets);
}

// Controller 101, the camera of the first hero's song special, played in the hero's frame (his
// matrix is multiplied onto every frame; he faces along -y, his right hand towards -x): from
// behind his right shoulder, with the enemy ahead of him in view, it swings round his right side
// to his front and rises, looking at his chest (27 over his feet, on the battle's 44-high figure),
// and holds there while the song's blow lands in slow motion.
const char* const kDemoCameraControllers = R"(// the battle's camera controllers
BeginCamera
101 -90 130 40 0 0 25 1 1 1
BeginKeyCamera 0 0 0
0 -90 130 40
15 -170 0 44
30 -130 -120 47
EndKeyCamera
BeginKeyTarget 0 0 0
0 0 0 27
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

// A weapon the battle hangs on a fighter's right arm: one part of the arm's name, still in the
// arm's own frame (its origin at the shoulder), made of the boxes given {centre, half size}.
struct DemoWeaponBox {
  std::array<float, 3> centre, half;
};
std::vector<std::uint8_t> RightArmWeapon(const std::string& name, const std::string& texture,
                                         std::initializer_list<DemoWeaponBox> boxes) {
  formats::McbRigidPart weapon;
  weapon.name = "_rarm";
  formats::McbMaterial material;
  material.texture = texture;
  weapon.materials = {material};
  for (const DemoWeaponBox& box : boxes) AddDemoBox(weapon, box.centre, box.half);
  weapon.frames = {formats::McbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
  formats::McbModel model;
  model.name = name;
  model.frames = 1;
  model.actions = {{0, 0, 0, 0, 0}};
  model.rootMovement = {{0.0f, 0.0f, 0.0f}};
  model.rigid = {weapon};
  return formats::mcbBinary(model);
}

// The second hero's sword "_m004W.mcb": its blade points forward (along -y, where he faces) from
// the arm's lower end, his hand, 28 units of the figure's scale below the shoulder, behind a
// cross guard; sized with the figure.
std::vector<std::uint8_t> SecondHeroSword() {
  constexpr float s = kDemoSecondHeroBattleScale, kHand = -28.0f * s;
  return RightArmWeapon("_m004W", "blade",
                        {{{0.0f, -19.0f * s, kHand}, {0.7f * s, 15.5f * s, 1.6f * s}},
                         {{0.0f, -3.3f * s, kHand}, {4.5f * s, 0.7f * s, 1.3f * s}}});
}

// The armed slime's club "_SlimeW.mcB": a cudgel held forward from the lower end of the stubby
// arm, 20 units of the squat figure's scale (1.2) below the shoulder.
std::vector<std::uint8_t> SlimeClub() {
  constexpr float s = 1.2f, kHand = -20.0f * s;
  return RightArmWeapon(std::string("_") + kDemoEnemyModel + "W", "club",
                        {{{0.0f, -10.0f * s, kHand}, {2.0f * s, 10.0f * s, 2.0f * s}}});
}

std::vector<std::uint8_t> ClubTexture() {
  return DemoTexture(16, 16, [](int x, int y) {
    const int grain = DemoNoise(x / 4, y, 23) / 10;
    return DemoRgb{static_cast<std::uint8_t>(120 + grain), static_cast<std::uint8_t>(80 + grain / 2), 40};
  });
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
  files[std::string("creature/battle/weapon/_") + kDemoEnemyModel + "W.mcB"] = SlimeClub();
  files["texture/club.bmp"] = ClubTexture();
}

}  // namespace demo
