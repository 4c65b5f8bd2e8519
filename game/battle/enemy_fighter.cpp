/*
 * Loads and runs one enemy fighter. Load copies the database record and scales HP, MP and
 * attributes 9 to 15 to the hero's level, read as hero attribute 1. It then builds the model, hit
 * vertices, HP bar and AI state, and attaches a weapon for an armed enemy. Each Tick runs the base
 * fighter tick, resets the hero's and the enemy's ranges, lets the current behaviour state update
 * and keeps the HP bar above the body. ReceiveMessage hands incoming messages to the current
 * state, and MakeMessage builds the hits, cures and releases the behaviours send. Release clears
 * what Load set up and is also run by the destructor.
 */
#include "game/battle/enemy_fighter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/battle/battle_system.h"
#include "game/battle/enemy_behaviour_tables.h"
#include "game/battle/enemy_behaviours.h"
#include "game/battle/enemy_states.h"
#include "game/battle/hero_fighter.h"
#include "game/data/enemy_soul.h"
#include "game/data/game_database.h"
#include "game/effects/player_hero.h"
#include "platform/debug_trace.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/random.h"

namespace game {

namespace {

// Shown by FindHitVertices when there is no battle or no hit-vertex record matches this enemy's
// model number.
constexpr char kEnemyHitVertexCaption[] = "Warning";
constexpr char kEnemyHitVertexMessage[] = "Canot find vertices data from src file";
// How far above the top of the body the HP bar floats.
constexpr float kHpBarLift = 6.0f;

// A model name that may stand in a path: no separator, no "..", not empty.
bool IsSafeModelName(const std::string& name) {
  // Any backslash, slash, colon or ".." rejects the name: "Slime" passes, while "a/b", "..x" and
  // "" fail.
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

// The attack kinds each fighting class owns, tried in class order 1, 2, 0.
bool OwnsOneOf(const CFEnemy& enemy, std::initializer_list<int> ids) {
  // Stops at the first owned id; an empty list gives false.
  for (int id : ids)
    if (enemy.HasAction(id)) return true;
  return false;
}

}  // namespace

// The shared wait state is set before Init, so a constructed enemy has a state even before Load;
// Release later sets it to null, and Tick and ReceiveMessage then skip it.
CFEnemy::CFEnemy() {
  state = UnitState<CUnitWait>();
  Init();
}

CFEnemy::~CFEnemy() { Release(); }

void CFEnemy::Init() { CFightingMan::Init(); }

std::string CFEnemy::ModelFileOf(const CGDEnemySoul& record) {
  // strnlen bounds the read to the record's fixed array, so a name that fills the array with no
  // terminating zero still stops at its size.
  const std::string name(record.name.data(), strnlen(record.name.data(), record.name.size()));
  return IsSafeModelName(name) ? name + ".MCB" : std::string();
}

int CFEnemy::ModelNumber() const { return enemySoul ? enemySoul->id : -1; }

// battle is set before any check because ScaleToHeroLevel and FindHitVertices read it; after a
// later failure, the soul copy stays until Release.
int CFEnemy::Load(CBattleSys* owner, int id) {
  battle = owner;
  const CGDEnemySoul* record = g_gameDataBase.FindEnemySoul(id);
  if (!record) {
    platform::debugTrace("Unknown enemy id " + std::to_string(id));
    return 0;
  }
  // The enemy works on its own copy of the record, so the scaling below changes this enemy only
  // and not the database entry.
  enemySoul = std::make_unique<CGDEnemySoul>(*record);
  soul = enemySoul.get();
  // Must follow the assignment of soul, since ScaleToHeroLevel reads and writes through it.
  ScaleToHeroLevel();
  const std::string modelFile = ModelFileOf(*enemySoul);
  if (modelFile.empty()) {
    platform::debugTrace("Enemy " + std::to_string(id) + " has no usable model name");
    return 0;
  }
  // A model file that is missing or unreadable gives an empty model: nothing to see or aim at.
  if (!CreateModel(modelFile) || creature->Model()->Empty()) {
    platform::debugTrace("Enemy " + std::to_string(id) + ": model " + modelFile + " not loaded");
    return 0;
  }
  // FindHitVertices only warns when no record matches, so the load goes on without hit vertices.
  FindHitVertices();
  SetRanges(kBodyRadius, 100.0f, 500.0f, 1000.0f);
  loaded = 1;
  hpBar.Create(FighterHpBar::kWidth, FighterHpBar::kHeight);
  PlaceHpBar(ModelNode());
  UpdateHpBar();
  ResetAi();
  // ResetAi has just chosen fightClass from the attacks owned, so only an enemy owning one of 141
  // to 143 gets a weapon model.
  if (fightClass == kArmed) {
    // The armed enemy's weapon model: "_<model>W.mcB".
    std::string weaponModel = "_";
    weaponModel.append(GetModelName()).append("W.mcB");
    creature->LoadWeapon(weaponModel.c_str());
    creature->AttachWeapon(1);
  }
  return 1;
}

void CFEnemy::ScaleToHeroLevel() {
  // Without a battle, a hero or a hero soul the level is 0, and the scale is whatever
  // EnemyLevelScale gives for 0.
  const CFMaster* hero = battle ? battle->Hero() : nullptr;
  const int level = hero && hero->soul ? hero->soul->GetAttribute(1) : 0;
  const float scale = EnemyLevelScale(level);
  // HP and MP take their maximum's scaled value.
  const int scaledMaxHp = ScaleEnemyAttribute(soul->GetAttribute(5), scale);
  const int scaledMaxMp = ScaleEnemyAttribute(soul->GetAttribute(7), scale);
  soul->SetAttributeBase(5, scaledMaxHp);
  soul->SetAttributeBase(6, scaledMaxHp);
  soul->SetAttributeBase(7, scaledMaxMp);
  soul->SetAttributeBase(8, scaledMaxMp);
  // Each of attributes 9 to 15, attack power among them, is scaled from its own current value.
  for (int attribute = 9; attribute <= 15; ++attribute)
    soul->SetAttributeBase(attribute, ScaleEnemyAttribute(soul->GetAttribute(attribute), scale));
}

void CFEnemy::FindHitVertices() {
  if (battle) {
    for (const HitVertexRecord& record : battle->hitVertices) {
      // Keys are matched by their numeric value, and the first match wins; atoi reads a key that
      // does not parse as 0.
      if (std::atoi(record.key.c_str()) != ModelNumber()) continue;
      creature->FindHitVertices(record.points.data());
      return;
    }
  }
  platform::messageBox(kEnemyHitVertexCaption, kEnemyHitVertexMessage);
}

void CFEnemy::ResetAi() {
  behaviourCode = 0;
  blockedWord = 0;
  hitSide = 0;
  aiEnabled = 1;
  approachWord = 1;
  // The target defaults to the hero, and is null without a battle.
  target = battle ? battle->Hero() : nullptr;
  blocker = nullptr;
  moveTarget = {0.0f, 0.0f, 0.0f};
  moveDirection = {0.0f, 1.0f, 0.0f};
  actionQueue.clear();
  actionQueue.push_back(kStandAction);
  // Armed is tested first, so an enemy owning both 141 and 151 counts as armed.
  if (OwnsOneOf(*this, {141, 142, 143})) fightClass = kArmed;
  else if (OwnsOneOf(*this, {151, 152, 153})) fightClass = kThrower;
  else fightClass = kBareHanded;
  // Cleared before reading, so a reset keeps no flags from an earlier style.
  styleFlags.Clear();
  LoadFightingStyle(kFightingStyleFile, GetModelName(), styleFlags);
}

void CFEnemy::Release() {
  blockedWord = 0;
  hitSide = 0;
  target = nullptr;
  blocker = nullptr;
  // Weapons are cleared while the creature still exists, before FreeModel; the overlay is unbound
  // so it no longer points at this enemy.
  if (creature) creature->ClearWeapons();
  styleFlags.Clear();
  state = nullptr;
  hpBar.Destroy();
  if (overlay) overlay->Bind(nullptr);
  overlay = nullptr;
  FreeModel();
  soul = nullptr;
  enemySoul.reset();
  CFightingMan::Release();
}

int CFEnemy::Tick(int ticks) {
  // With no creature, whether never loaded or released, or after a failed base tick, the AI is
  // skipped and 0 is returned.
  if (!creature || !CFightingMan::Tick(ticks)) return 0;
  // The hero's and the enemy's ranges are set again on every tick, replacing the values Load gave.
  if (CFMaster* hero = battle ? battle->Hero() : nullptr) hero->SetRanges(20.0f, 55.0f, 0.0f, 0.0f);
  SetRanges(20.0f, 35.0f, 100.0f, 500.0f);
  if (aiEnabled && state) state->Update(*this, ticks);
  // Checked after the state update, so a weapon-lost flag set during that update drops the weapon
  // in the same tick.
  if (styleFlags.Contains(kStyleWeaponLost) && fightClass == kArmed) DropWeapon(*this);
  PlaceHpBar(ModelNode());
  return 1;
}

int CFEnemy::PerformAction(int id) {
  const int result = CFightingMan::PerformAction(id);
  if (!creature) return result;
  const int current = creature->CurrentAction().id;
  // Getting-up actions return before any effect lookup.
  if (current >= kFirstGetUpAction && current <= kLastGetUpAction) return result;
  char name[96] = {};
  // The name is the model name, then "e", then the model action number as three digits: model
  // Slime and action 7 give "Slimee007". snprintf cuts a longer name at the buffer size.
  std::snprintf(name, sizeof name, "%se%03d", GetModelName().c_str(), creature->CurrentAction().modelAction);
  char path[160] = {};
  std::snprintf(path, sizeof path, ".\\Data\\Efficacy\\%s.efc", name);
  // The effect starts only when resolvePath succeeds for the built path.
  if (platform::resolvePath(path)) creature->StartEffect(name, 0, 0, 0, 0);
  return result;
}

void CFEnemy::GetHoldInfo(int* value, int* valid) {
  // While holding (holdState non-zero), the value is -1 and marked invalid; otherwise holdValue is
  // reported as valid.
  if (value) *value = holdState ? -1 : holdValue;
  if (valid) *valid = holdState ? 0 : 1;
}

int CFEnemy::PlayStand() {
  // While holding, it returns the hold state and plays no stand; otherwise it returns 0 whether or
  // not a stand action was found.
  if (holdState) return holdState;
  const auto stand = actions.find(kStandAction);
  if (creature && stand != actions.end()) creature->SetAction(ToCreatureAction(stand->second, 2, nullptr));
  return 0;
}

void CFEnemy::PlaceHpBar(QxNodeHandle facing) {
  float low[3], high[3];
  if (!BodyBox(low, high)) {
    // A model without body parts: above the point the model stands on.
    QxNodeGetWorldFrame(ModelNode(), low, nullptr, nullptr);
    std::copy(low, low + 3, high);
  }
  // Centred on the body box and kHpBarLift above its top: a box from (0,0,0) to (10,4,20) puts the
  // bar at (5,2,26).
  const float above[3] = {(low[0] + high[0]) / 2.0f, (low[1] + high[1]) / 2.0f, high[2] + kHpBarLift};
  hpBar.Place(above, facing);
}

void CFEnemy::UpdateHpBar() {
  int hp = 0, maxHp = 0;
  GetHP(&hp, &maxHp);
  // Integer percent, rounded down: 37 of 120 HP gives 30. A zero maximum gives 0 and so avoids a
  // division by zero.
  hpBar.SetPercent(maxHp > 0 ? hp * 100 / maxHp : 0);
}

int CFEnemy::ChangeHP(int delta, int* applied) {
  if (!soul) return 0;
  // Attribute 6 is current HP; the bar is refreshed after every call, including calls that apply
  // nothing.
  const int result = soul->AddAttributeBonus(6, delta, applied);
  UpdateHpBar();
  return result;
}

int CFEnemy::MakeMessage(int type, FighterMessage& message) {
  switch (type) {
    case FighterMessage::kHit: {
      message.type = FighterMessage::kHit;
      message.group = 7;
      message.Set(FighterMessage::kStrength, GetAttackPower());
      float angle = 0.0f;
      if (target) {
        // The dot product is clamped to the range -1 to 1 so that acos stays defined. Facing each
        // other (dot -1) gives 180 degrees and selector 1; without a target, the angle stays 0 and
        // the selector is 2.
        const float dot = facing[0] * target->facing[0] + facing[1] * target->facing[1] + facing[2] * target->facing[2];
        angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot))) * 57.29578f;
      }
      message.Set(FighterMessage::kSelector, std::fabs(angle) > 90.0f ? 1 : 2);
      // A value from 0 to 5.
      message.Set(FighterMessage::kSecondSelector, platform::rand() % 6);
      return 1;
    }
    case FighterMessage::kCure: {
      message.type = FighterMessage::kCure;
      message.group = 1;
      int maxHp = 0;
      GetHP(nullptr, &maxHp);
      // 20 to 39 percent of maximum HP, plus 1: a maximum of 200 with a draw of 5 gives
      // 200*25/100+1 = 51.
      message.Set(FighterMessage::kStrength, maxHp * (platform::rand() % 20 + 20) / 100 + 1);
      return 1;
    }
    case FighterMessage::kRelease:
      message.type = FighterMessage::kRelease;
      message.group = 1;
      // A release strength from 10 to 39.
      message.Set(FighterMessage::kStrength, platform::rand() % 30 + 10);
      return 1;
    default:
      return 0;
  }
}

int CFEnemy::ReceiveMessage(const FighterMessage& message) {
  if (!state) return 0;
  switch (message.type) {
    case FighterMessage::kHit:
      return state->OnHit(*this, message);
    case FighterMessage::kCure:
      return state->OnCure(*this, message);
    case FighterMessage::kThreat:
      return state->OnThreat(*this, message);
    case FighterMessage::kParalyse: {
      const int result = state->OnParalyse(*this, message);
      // Allies are alarmed after the state's handler, whether or not the paralysis took.
      AlarmAllies(*this);
      return result;
    }
    case FighterMessage::kDisarm: {
      const int result = state->OnDisarm(*this, message);
      AlarmAllies(*this);
      return result;
    }
    case FighterMessage::kRelease:
      return state->OnRelease(*this, message);
    case FighterMessage::kHeavyHit:
      return state->OnHeavyHit(*this, message);
    case FighterMessage::kDirectHit:
      return state->OnDirectHit(*this, message);
    default:
      return 0;
  }
}

int CFEnemy::GetAttackPower() {
  int power = soul ? soul->GetAttribute(9) : 0;
  // Each scaled value is truncated toward zero. Behaviour 8 then multiplies by 1.3, 1.4 or 1.5,
  // chosen by a draw of 0 to 2.
  if (styleFlags.Contains(kStyleWeaponLost)) power = static_cast<int>(power * 0.7);
  if (behaviourCode == 8) power = static_cast<int>(power * (1.3 + 0.1 * (platform::rand() % 3)));
  return power;
}

}  // namespace game
