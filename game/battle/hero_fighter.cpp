/*
 * Sets up and runs the player's hero as a battle fighter. Load or Attach picks the hero model, and
 * SetUpFromSoul then fixes the kind, mode, range table and weapon from the party's hero record.
 * Attributes live on the soul, and every change to HP, MP or the gauge goes through the soul and
 * is redrawn as a percentage on the battle display. Tick turns the camera bumper into turn actions
 * and regenerates MP. CanUse checks battle limits and MP before a command, MakeMessage builds
 * outgoing hits and charges their costs, and ReceiveMessage applies incoming hits. The MP tick
 * counter is shared by every instance.
 */
#include "game/battle/hero_fighter.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle_agency.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_system.h"
#include "game/battle/battle_waves.h"
#include "game/battle/hero_move_control.h"
#include "game/data/game_database.h"
#include "game/effects/player_hero.h"
#include "platform/random.h"

namespace game {
namespace {

// The weapon's values in its item definition.
constexpr int kHeroWeaponBaseValue = 4;
constexpr int kHeroWeaponNearRangeValue = 5;
constexpr int kHeroWeaponMiddleRangeValue = 6;
constexpr int kHeroWeaponMpCostValue = 7;
constexpr int kHeroWeaponSkillStepValue = 8;
constexpr int kHeroWeaponType = 1;
constexpr int kHeroScriptSubject = 0x10000;

// Attributes.
constexpr int kHeroLevel = 1;
constexpr int kHeroMaxHp = 5;
constexpr int kHeroHp = 6;
constexpr int kHeroMaxMp = 7;
constexpr int kHeroMp = 8;
constexpr int kHeroStrength = 9;
constexpr int kHeroFirstDefence = 10;
constexpr int kHeroGaugeGain = 16;
constexpr int kHeroGauge = 17;
constexpr int kHeroMaxGauge = 18;
constexpr int kHeroSecondSkill = 21;
constexpr int kHeroWeaponSkillOffset = 20;

// Ticks of MP regeneration, shared by every hero fighter; restarted at each load.
int g_heroMpTicks = 0;

// Action code -> command word (high half: no enemy near; low half: near).
constexpr std::uint32_t heroCommand(std::uint32_t far, std::uint32_t near) { return far << 16 | near; }
// Example: heroCommand(117, 115) is 117 * 65536 + 115, and CommandOf takes 115 when an enemy is
// near and 117 otherwise.
constexpr std::pair<int, std::uint32_t> kHeroKeyCommands[] = {
    {1, heroCommand(117, 115)},  {2, heroCommand(118, 116)},  {4, heroCommand(107, 107)},
    {5, heroCommand(108, 108)},  {6, heroCommand(109, 109)},  {8, heroCommand(101, 104)},
    {9, heroCommand(102, 105)},  {10, heroCommand(103, 106)}, {0x10000, heroCommand(0, 113)},
    {0x20000, heroCommand(0, 114)},
};

}  // namespace

CFMaster::CFMaster() { CFMaster::Init(); }

CFMaster::~CFMaster() { secondMap.clear(); }

void CFMaster::PlayVoice(const std::string& name) {
  // Voices are cached by name: the first call creates and loads the wave, and later calls reuse
  // the cached entry.
  std::unique_ptr<CXWave>& voice = voices_[name];
  if (!voice) {
    voice = std::make_unique<CXWave>();
    if (!voice->Load(name)) return;
  }
  voice->Play(0);
}

void CFMaster::Init() {
  CFightingMan::Init();
  spareWord = 0;
  loaded = 1;
  // The map is cleared first because emplace never overwrites a code already present.
  commandMap.clear();
  for (const auto& [code, word] : kHeroKeyCommands) commandMap.emplace(code, word);
}

void CFMaster::Release() {
  CFightingMan::Release();
  attackCount = 0;
  secondMap.clear();
  spareWord = 0;
}

const char* CFMaster::ModelFileFor(int kind, int variant) {
  // The variant picks the model within a kind; any kind other than 1 or 2 has no model, which
  // makes Load return 0.
  if (kind == 1) return variant == 1 ? "m001.mcb" : "m002.mcb";
  if (kind == 2) return variant == 3 ? "m004.mcb" : "m005.mcb";
  return nullptr;
}

int CFMaster::Load(CBattleSys* owner, int heroId) {
  battle = owner;
  CGDMainManSoul* heroSoul = g_gameDataBase.FindMainManSoul(heroId);
  if (!heroSoul) return 0;
  const char* model = ModelFileFor(heroSoul->id, heroSoul->headValue);
  if (!model) return 0;
  // soul is set before CreateModel, so the attribute helpers and GetModelName can use it during
  // setup.
  soul = heroSoul;
  if (!CreateModel(model)) return 0;
  return SetUpFromSoul(heroSoul->id);
}

int CFMaster::Attach(CBattleSys* owner, std::unique_ptr<CGrenholt> model, CGDManSoul* heroSoul) {
  const int attached = CFightingMan::Attach(owner, std::move(model), heroSoul);
  if (!heroSoul) return attached;
  // The base result is kept unless the hero setup rejects the soul's kind, in which case 0 is
  // returned.
  return SetUpFromSoul(heroSoul->id) ? attached : 0;
}

int CFMaster::SetUpFromSoul(int kind) {
  if (kind != 1 && kind != 2) return 0;
  radius = kHeroRadius;
  // Each row is a triple read by RangeClass and RangeValue. Row 0 stays all zero until a weapon
  // fills it, and with a first bound of 0 no distance counts as near.
  ranges = {{0.0f, 0.0f, 0.0f}, {50.0f, 100.0f, 70.0f}, {50.0f, 100.0f, 70.0f}, {0.0f, 100.0f, 70.0f}};
  g_heroMpTicks = 0;
  if (kind == 1) {
    loaded = kFirstHeroKind;
    mode = kModeNormal;
    const auto& weapons = g_gameDataBase.party.categories[static_cast<std::size_t>(PartyItemCategory(kHeroWeaponType))];
    // The weapon is taken from the front of the party's weapon category, not from the soul's
    // equipped slot that HeldWeapon reads.
    if (!weapons.empty())
      if (const GDItemDef* weapon = g_gameDataBase.FindItemDef(kHeroWeaponType, weapons.front().id)) {
        ranges[0][0] = static_cast<float>(weapon->values[kHeroWeaponNearRangeValue]);
        ranges[0][1] = static_cast<float>(weapon->values[kHeroWeaponMiddleRangeValue]);
      }
    attackCount = 0;
  } else {
    loaded = kSecondHeroKind;
    mode = kModeSecondNormal;
    if (creature) {
      std::string weaponFile = "_";
      weaponFile += GetModelName();
      weaponFile += "W.mcb";
      // The weapon model is attached only when its file loads; a failed load leaves the hero
      // without one and setup still succeeds.
      if (creature->LoadWeapon(weaponFile.c_str())) creature->AttachWeapon(1);
    }
  }
  // Applying zero changes draws HP, MP and the gauge once for the new soul.
  RefreshGauges();
  return 1;
}

CGDMainManSoul* CFMaster::HeroSoul() const { return dynamic_cast<CGDMainManSoul*>(soul); }

int CFMaster::Attribute(int id) const { return soul ? soul->GetAttribute(id) : 0; }

int CFMaster::WeaponId() const { return soul ? soul->equippedIds[static_cast<std::size_t>(EquipmentSlot(kHeroWeaponType))] : 0; }

const GDItemDef* CFMaster::HeldWeapon() const {
  const int id = WeaponId();
  return id ? g_gameDataBase.FindItemDef(kHeroWeaponType, id) : nullptr;
}

void CFMaster::ShowGauge(int kind, int value, int maximum) {
  // Shown as a percentage: 45 of 60 gives 75, and a maximum of 0 shows 0.
  if (battle) battle->display.SetGauge(kind, maximum > 0 ? value * 100 / maximum : 0);
}

void CFMaster::RefreshGauges() {
  ChangeHP(0, nullptr);
  AddMP(0);
  AddGauge(0);
}

int CFMaster::ChangeHP(int delta, int* applied) {
  if (!soul) return 0;
  soul->AddAttributeBonus(kHeroHp, delta, applied);
  ShowGauge(kHeroHp, Attribute(kHeroHp), Attribute(kHeroMaxHp));
  return 1;
}

void CFMaster::AddMP(int delta) {
  if (!soul) return;
  soul->AddAttributeBonus(kHeroMp, delta);
  ShowGauge(kHeroMp, Attribute(kHeroMp), Attribute(kHeroMaxMp));
}

void CFMaster::AddGauge(int delta) {
  if (!soul) return;
  soul->AddAttributeBonus(kHeroGauge, delta);
  ShowGauge(kHeroGauge, Attribute(kHeroGauge), Attribute(kHeroMaxGauge));
}

std::uint32_t CFMaster::CommandFor(int actionCode) const {
  const auto found = commandMap.find(actionCode);
  return found == commandMap.end() ? 0 : found->second;
}

int CFMaster::RangeClass(int index, const float* point) const {
  // Returns 1 inside the first bound, 2 inside the second, and 3 otherwise. With row {50, 100,
  // 70}, a point 60 away gives 2, and an invalid row counts as far.
  if (index < 0 || index >= static_cast<int>(ranges.size())) return 3;
  const float dx = point[0] - position[0], dy = point[1] - position[1], dz = point[2] - position[2];
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  const auto& triple = ranges[static_cast<std::size_t>(index)];
  if (distance < triple[0]) return 1;
  if (distance < triple[1]) return 2;
  return 3;
}

float CFMaster::RangeValue(int index, int which) const {
  if (index < 0 || index >= static_cast<int>(ranges.size()) || which < 0 || which > 2) return 0.0f;
  return ranges[static_cast<std::size_t>(index)][static_cast<std::size_t>(which)];
}

bool CFMaster::CanUse(int test) const {
  // Without a battle the limit is -1, which counts as allowed; a zero limit forbids the command.
  const auto limit = [this](int attribute) { return battle ? battle->LookupLimit(kHeroScriptSubject, attribute) : -1; };
  const int mp = Attribute(kHeroMp);
  switch (test) {
    case kUseShot: {
      if (!limit(0x20008)) return false;
      const int allowed = limit(0x20009);
      // A positive second limit caps the attacks counted this battle; 0 or less means there is no
      // cap.
      if (allowed > 0 && attackCount >= allowed) return false;
      const GDItemDef* weapon = HeldWeapon();
      return weapon && mp >= weapon->values[kHeroWeaponMpCostValue];
    }
    case kUseLunge: return limit(0x20001) && mp > 70;
    case kUseGrab: return limit(0x20002) && mp > 60;
    case kUseGroundStrike: return limit(0x20003) && mp > 50;
    case kUseSong:
      return Attribute(kHeroGauge) == Attribute(kHeroMaxGauge) && limit(0x20006) &&
             (!IsFirstHero() || BattleAgency::Instance()->GetItemCount() != 0) && mp > 150;
    case kUseRun: return limit(0x20007) && mp > 60;
    default: return true;
  }
}

int CFMaster::Tick(int ticks) {
  if (!CFightingMan::Tick(ticks)) return 0;
  if (statusFlags & kOutOfFight) {
    // Once the hero is out of the fight and idle, its slowed animation goes back to divisor 1 and
    // the controller shot ends. Because the divisor is then 1, this happens only once.
    if (!IsActing() && creature && creature->FrameDivisor() > 1) {
      creature->SetFrameDivisor(1);
      if (battle) battle->EndControllerShot();
    }
  } else if (!IsActing()) {
    const CBattleCamera* camera = CBattleCamera::Instance();
    const float turn = camera->orbit ? camera->orbit->GetBumperX() : 0.0f;
    // A bumper value above 0.1 performs action 120 and one below -0.1 performs 119. Inside that
    // dead zone, a hero whose model still has an action is put back to standing.
    if (turn > 0.1f) {
      PerformAction(120);
    } else if (turn < -0.1f) {
      PerformAction(119);
    } else if (creature && !creature->HasNoAction()) {
      PerformAction(kStandAction);
    }
  }
  // MP regenerates except in the special and run modes. With one tick per call, the 11th call
  // passes 10, resets the count and adds 1 MP; ticks past the threshold are dropped, not carried
  // over.
  if (mode != kModeSpecial && mode != kModeRun) {
    g_heroMpTicks += ticks;
    if (g_heroMpTicks > 10) {
      g_heroMpTicks = 0;
      AddMP(1);
    }
  }
  return 1;
}

int CFMaster::GetAttackPower() {
  const int strength = Attribute(kHeroStrength);
  const GDItemDef* weapon = HeldWeapon();
  if (!weapon) return strength / 10;
  const double base = weapon->values[kHeroWeaponBaseValue];
  const int skill = Attribute(IsFirstHero() ? WeaponId() + kHeroWeaponSkillOffset : kHeroSecondSkill);
  // Skill scales the weapon's base value by a ten-thousandth, and strength above the base adds a
  // tenth. For example, skill 5000, base 40 and strength 60 give 20 + 2 = 22, and a negative
  // result becomes 0.
  const double power = skill * 0.0001 * base + (strength - base) / 10.0;
  return power > 0.0 ? static_cast<int>(power) : 0;
}

void CFMaster::GainGauge() { AddGauge(Attribute(kHeroGaugeGain)); }

void CFMaster::BusyFor(int ticks) {
  statusFlags |= kAttacking;
  // The attacking timer is extended by ticks beyond the frames the current action still has.
  SetTimer(kAttacking, FramesLeft() + ticks, 2);
}

void CFMaster::TrainWeapon() {
  const GDItemDef* weapon = HeldWeapon();
  if (soul && weapon) soul->AddAttributeBonus(WeaponId() + kHeroWeaponSkillOffset, weapon->values[kHeroWeaponSkillStepValue]);
}

int CFMaster::MakeMessage(int request, FighterMessage& message) {
  const GDItemDef* weapon = HeldWeapon();
  const int mpCost = weapon ? weapon->values[kHeroWeaponMpCostValue] : 0;
  // Status messages carry the hero's level and HP as a percentage of maximum HP; without a soul
  // both are 0.
  const auto condition = [this](FighterMessage& out) {
    int level = 0, hp = 0, maxHp = 0;
    if (soul) {
      soul->GetAttribute(kHeroLevel, &level);
      soul->GetAttribute(kHeroHp, &hp);
      soul->GetAttribute(kHeroMaxHp, &maxHp);
    }
    out.Set(FighterMessage::kStrength, level);
    out.Set(FighterMessage::kSelector, maxHp > 0 ? hp * 100 / maxHp : 0);
  };
  switch (request) {
    // A shot costs the weapon's MP, raises the gauge, trains the weapon skill, uses one item,
    // counts toward the attack cap and keeps the hero busy for 60 ticks.
    case kRequestShot:
      message.type = FighterMessage::kHit;
      message.group = 7;
      message.Set(FighterMessage::kStrength, GetAttackPower());
      message.Set(FighterMessage::kSelector, hitSide);
      message.Set(FighterMessage::kSecondSelector, fightClass);
      AddMP(-mpCost);
      GainGauge();
      TrainWeapon();
      BattleAgency::Instance()->UseItem(1);
      ++attackCount;
      BusyFor(60);
      return 1;
    case kRequestThreat:
    case kRequestParalyse:
    case kRequestDisarm:
      message.type = request;
      message.group = request == kRequestThreat ? 1 : 3;
      condition(message);
      // Threat costs 50 MP, paralyse 70 and disarm 60; these three requests carry no weapon cost.
      AddMP(request == kRequestThreat ? -50 : request == kRequestParalyse ? -70 : -60);
      GainGauge();
      return 1;
    case kRequestStrike:
      message.type = FighterMessage::kHeavyHit;
      message.group = 7;
      message.Set(FighterMessage::kStrength, GetAttackPower());
      message.Set(FighterMessage::kSelector, fightClass);
      message.Set(FighterMessage::kSecondSelector, platform::rand() % 6);
      GainGauge();
      AddMP(-mpCost);
      ++attackCount;
      BusyFor(30);
      return 1;
    case kRequestSongHit: {
      message.type = FighterMessage::kDirectHit;
      message.group = 7;
      // rand() % 31 + 15 ranges from 15 to 45, raising the power by 15% to 45%. For example, power
      // 22 at 1.45 gives 31 after truncation.
      const double boost = 1.0 + (platform::rand() % 31 + 15) * 0.01;
      message.Set(FighterMessage::kStrength, static_cast<int>(GetAttackPower() * boost));
      message.Set(FighterMessage::kSelector, platform::rand() % 6);
      message.Set(FighterMessage::kSecondSelector, 6);
      GainGauge();
      TrainWeapon();
      BattleAgency::Instance()->UseItem(1);
      ++attackCount;
      BusyFor(20);
      return 1;
    }
    case kRequestSpecialHit: {
      message.type = FighterMessage::kDirectHit;
      message.group = 7;
      // Here the raise is 15% to 30%: power 22 at 1.30 gives 28.
      const double boost = 1.0 + (platform::rand() % 16 + 15) * 0.01;
      message.Set(FighterMessage::kStrength, static_cast<int>(GetAttackPower() * boost));
      message.Set(FighterMessage::kSelector, platform::rand() % 6);
      message.Set(FighterMessage::kSecondSelector, fightClass);
      ++attackCount;
      BusyFor(60);
      return 1;
    }
    default:
      return 0;
  }
}

int CFMaster::ReceiveMessage(const FighterMessage& message) {
  // Only plain hits are taken, and none while the song guard is up; returning 0 tells the sender
  // nothing was applied.
  if ((statusFlags & kSongGuard) || message.type != FighterMessage::kHit) return 0;
  // The defence attribute is picked by the message's second selector and halved. Strength 30
  // against defence 16 gives 22, and any result below 1 becomes 1.
  int damage = message.Get(FighterMessage::kStrength) -
               Attribute(kHeroFirstDefence + message.Get(FighterMessage::kSecondSelector)) / 2;
  damage = std::max(damage, 1);
  const int side = message.Get(FighterMessage::kSelector);
  int kind = 1;
  int reaction = 300 + side;
  // Except from side 2, one hit in five becomes the lighter reaction 320 with a fifth of the
  // damage, so 22 becomes 4.
  if (side != 2 && platform::rand() % 5 == 0) {
    kind = 2;
    reaction = 320;
    damage /= 5;
  }
  ChangeHP(-damage, nullptr);
  // Being hurt fills the gauge at twice the normal gain.
  AddGauge(2 * Attribute(kHeroGaugeGain));
  if (Attribute(kHeroHp) < 1) {
    PerformAction(601);
    statusFlags |= kOutOfFight;
    kind = -1;
  } else {
    PerformAction(reaction);
    // The hero stays locked for the length of the reaction action, and ReadKeys ignores keys while
    // it lasts.
    SetTimer(kLockedAfterHit, ActionFrameCount(), 1);
    statusFlags |= kLockedAfterHit;
  }
  if (battle)
    if (auto* control = dynamic_cast<CMasterState*>(battle->state)) control->OnHurt(battle, kind);
  return 1;
}

}  // namespace game
