// The hero fighter in a running battle: loading by hero kind, the command table, what the hero
// may do under the script's limits, attack power, the messages it makes and pays for, the hits
// it takes, MP regeneration and the display's gauges.
#include "game/battle/hero_fighter.h"

#include "hero_fixture.h"

namespace {

using game::CFMaster;
using game::FighterMessage;

// A control state that keeps what the hero reports after a hit.
class HurtRecorder : public game::CMasterState {
 public:
  int Step(game::CBattleSys*, int) override { return 1; }
  // Appends each reported kind in order, so a test can tell a hurt (1), a defended hit (2) and a
  // fall (-1) apart; the tests clear the list before each hit they check.
  int OnHurt(game::CBattleSys*, int kind) override {
    kinds.push_back(kind);
    return 1;
  }
  int ResetControl(game::CBattleSys*) override { return 1; }
  int OnLeftButton(game::CBattleSys*, int, int) override { return 1; }
  int OnRightButton(game::CBattleSys*, int, int) override { return 1; }
  int OnCommand(game::CBattleSys*, int, int) override { return 1; }
  std::vector<int> kinds;
};

// Builds a hit of the given strength; the side goes in the first selector (the tests find side 2
// never defended) and the defence index in the second, which here picks the defence 20 for 0 and
// 21 for 1.
FighterMessage Hit(int strength, int side, int defence) {
  FighterMessage message;
  message.type = FighterMessage::kHit;
  message.Set(FighterMessage::kStrength, strength);
  message.Set(FighterMessage::kSelector, side);
  message.Set(FighterMessage::kSecondSelector, defence);
  return message;
}

class HeroFighter : public hero_test::HeroBattleTest {
 protected:
  // Starts a battle with no enemies and installs the recorder as the control state, so each OnHurt
  // the hero reports lands in recorder.kinds.
  void SetUp() override {
    HeroBattleTest::SetUp();
    Start({});
    battle->state = &recorder;
  }
  // Clears the battle's state pointer first, so the battle holds no pointer to the recorder when
  // the base fixture tears it down.
  void TearDown() override {
    if (battle) battle->state = nullptr;
    HeroBattleTest::TearDown();
  }
  int Attribute(int id) { return HeroSoul().GetAttribute(id); }
  void SetAttribute(int id, int value) { HeroSoul().SetAttributeTotal(id, value); }
  HurtRecorder recorder;
};

TEST_F(HeroFighter, LoadsByHeroKindWithTheWeaponsReachAndTheTenCommands) {
  // Hero kind and head value pick the model file; kind 3 has none, so null comes back.
  EXPECT_STREQ(CFMaster::ModelFileFor(1, 1), "m001.mcb");
  EXPECT_STREQ(CFMaster::ModelFileFor(1, 2), "m002.mcb");
  EXPECT_STREQ(CFMaster::ModelFileFor(2, 3), "m004.mcb");
  EXPECT_STREQ(CFMaster::ModelFileFor(2, 1), "m005.mcb");
  EXPECT_EQ(CFMaster::ModelFileFor(3, 1), nullptr);
  CFMaster& hero = Hero();
  EXPECT_EQ(hero.HeroKind(), CFMaster::kFirstHeroKind);
  EXPECT_EQ(hero.mode, CFMaster::kModeNormal);
  EXPECT_FLOAT_EQ(hero.radius, 40.0f);
  // The first row takes the weapon's near (150) and middle (400) range from the fixture's item.
  const std::vector<std::array<float, 3>> ranges = {{150, 400, 0}, {50, 100, 70}, {50, 100, 70}, {0, 100, 70}};
  EXPECT_EQ(hero.ranges, ranges);
  EXPECT_FLOAT_EQ(hero.RangeValue(2, 2), 70.0f);
  // Row 4 lies past the four rows and reads as 0.
  EXPECT_FLOAT_EQ(hero.RangeValue(4, 0), 0.0f);
  // Each single-press code packs the far command in the high 16 bits and the near one in the low,
  // e.g. code 1 gives near 115 and far 117; the double presses 0x10000 and 0x20000 hold one plain
  // command.
  const std::map<int, std::uint32_t> commands = {
      {1, 117u << 16 | 115}, {2, 118u << 16 | 116}, {4, 107u << 16 | 107}, {5, 108u << 16 | 108},
      {6, 109u << 16 | 109}, {8, 101u << 16 | 104}, {9, 102u << 16 | 105}, {10, 103u << 16 | 106},
      {0x10000, 113},        {0x20000, 114}};
  EXPECT_EQ(hero.commandMap, commands);
  // Code 3 is not in the map, so CommandFor gives 0.
  EXPECT_EQ(hero.CommandFor(3), 0u);
  const float near[3] = {100, 0, 0}, middle[3] = {0, 399, 0}, far[3] = {0, 0, 400};
  // Distance 100 is under the near 150 (class 1), 399 under the middle 400 (class 2), and 400
  // itself is not under 400, so it falls in class 3.
  EXPECT_EQ(std::make_tuple(hero.RangeClass(0, near), hero.RangeClass(0, middle), hero.RangeClass(0, far)),
            std::make_tuple(1, 2, 3));

  // A leader without a hero soul: the battle does not start.
  battle->state = nullptr;
  battle.reset();
  // Member 77 has no hero soul, so StartBattle returns 0 and no battle runs.
  game::g_gameDataBase.party.members = {77};
  MakeBattle();
  EXPECT_EQ(battle->StartBattle(StartInfo({})), 0);
  EXPECT_EQ(battle->inBattle, 0);
}

TEST_F(HeroFighter, WhatTheHeroMayDoFollowsTheLimitsMpGaugeAndItems) {
  battle->state = nullptr;
  battle.reset();
  formats::BattleScriptFile script;
  script.limits = {{0, 0x10000, 0x20009, 2}, {0, 0x10000, 0x20003, 0}};
  WriteHeroFiles(script);
  Start({});
  CFMaster& hero = Hero();
  // The bounds read from the rows. Test 1 needs MP 12 (the weapon's cost) and fewer than two
  // attacks made. Test 2 needs MP above 70, and tests 3 and 7 above 60. Test 6 needs MP above 150,
  // a full gauge of 100 and an item. Test 4 meets limit 0, and test 5 is allowed with nothing.
  const struct {
    int test, mp, gauge, items, attacks;
    bool allowed;
  } cases[] = {
      {1, 12, 100, 4, 0, true},  {1, 11, 100, 4, 0, false}, {1, 300, 100, 4, 2, false},  // at most two shots
      {2, 71, 100, 4, 0, true},  {2, 70, 100, 4, 0, false}, {3, 61, 100, 4, 0, true},
      {3, 60, 100, 4, 0, false}, {4, 300, 100, 4, 0, false},                            // limit 0
      {6, 151, 100, 4, 0, true}, {6, 151, 99, 4, 0, false}, {6, 151, 100, 0, 0, false}, {6, 150, 100, 4, 0, false},
      {7, 61, 100, 4, 0, true},  {7, 60, 100, 4, 0, false}, {5, 0, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    // Attribute 8 is the MP and 17 the gauge, set as totals for each row.
    SetAttribute(8, c.mp);
    SetAttribute(17, c.gauge);
    itemCount = c.items;
    hero.attackCount = c.attacks;
    EXPECT_EQ(hero.CanUse(c.test), c.allowed) << "test " << c.test << " mp " << c.mp;
  }
  // Without the weapon's definition the shot is never allowed and power comes from strength.
  SetAttribute(8, 300);
  hero.attackCount = 0;
  game::g_gameDataBase.items.clear();
  EXPECT_FALSE(hero.CanUse(CFMaster::kUseShot));
  // Strength 90 alone gives 90 / 10 = 9.
  EXPECT_EQ(hero.GetAttackPower(), 9);
}

TEST_F(HeroFighter, AttackPowerMixesWeaponSkillAndStrengthAndIsNeverNegative) {
  CFMaster& hero = Hero();
  // Skill 200 (attribute 23): 200 x 0.0001 x 50 + (90 - 50) / 10 = 1 + 4.
  EXPECT_EQ(hero.GetAttackPower(), 5);
  SetAttribute(9, 0);
  // (0 - 50) / 10 = -5, so 1 - 5 = -4 is raised to 0.
  EXPECT_EQ(hero.GetAttackPower(), 0);  // 1 - 5
  SetAttribute(9, 137);
  hero.loaded = CFMaster::kSecondHeroKind;  // the second hero's skill is attribute 21 (100)
  // 100 x 0.0001 x 50 = 0.5 and (137 - 50) / 10 = 8.7; the sum 9.2 is cut to 9.
  EXPECT_EQ(hero.GetAttackPower(), 9);      // 0.5 + 8.7
}

TEST_F(HeroFighter, MessagesCarryTheirValuesAndTheHeroPaysForThem) {
  CFMaster& hero = Hero();
  hero.hitSide = 4;
  hero.fightClass = 2;
  struct Case {
    int request, type, group;
    int mpSpent, gaugeGained, skillGained, itemsUsed, attacks;
    bool busy;
  };
  // Request 9 makes the same type as 8 but gains no gauge or skill and uses no item; busy means
  // the attacking flag is set and a timer was started.
  const Case cases[] = {
      {1, 1, 7, hero_test::kWeaponMpCost, 5, hero_test::kWeaponSkillStep, 1, 1, true},
      {3, 3, 1, 50, 5, 0, 0, 0, false},
      {4, 4, 3, 70, 5, 0, 0, 0, false},
      {5, 5, 3, 60, 5, 0, 0, 0, false},
      {7, 7, 7, hero_test::kWeaponMpCost, 5, 0, 0, 1, true},
      {8, 8, 7, 0, 5, hero_test::kWeaponSkillStep, 1, 1, true},
      {9, 8, 7, 0, 0, 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    // Each row starts from MP 300, gauge 50, no flags, no timers and no attacks, so the
    // differences measure that request alone.
    SetAttribute(8, 300);
    SetAttribute(17, 50);
    hero.statusFlags = 0;
    hero.timers.clear();
    hero.attackCount = 0;
    itemsUsed = 0;
    const int skill = Attribute(23);
    FighterMessage message;
    ASSERT_EQ(hero.MakeMessage(c.request, message), 1) << c.request;
    EXPECT_EQ(std::make_tuple(message.type, message.group), std::make_tuple(c.type, c.group)) << c.request;
    EXPECT_EQ(300 - Attribute(8), c.mpSpent) << c.request;
    EXPECT_EQ(Attribute(17) - 50, c.gaugeGained) << c.request;
    EXPECT_EQ(Attribute(23) - skill, c.skillGained) << c.request;
    EXPECT_EQ(itemsUsed, c.itemsUsed) << c.request;
    EXPECT_EQ(hero.attackCount, c.attacks) << c.request;
    EXPECT_EQ((hero.statusFlags & game::CFightingMan::kAttacking) != 0, c.busy) << c.request;
    EXPECT_EQ(!hero.timers.empty(), c.busy) << c.request;
  }
  FighterMessage shot;
  hero.MakeMessage(1, shot);
  // Value 1 is the attack power 5, value 2 the hit side 4 and value 4 the fight class 2 set above.
  EXPECT_EQ(shot.values, (std::map<int, int>{{1, 5}, {2, 4}, {4, 2}}));
  FighterMessage threat;
  HeroSoul().SetAttributeBase(6, 50);  // the base values count
  hero.MakeMessage(3, threat);
  // Level base 3, and HP base 50 of the maximum 200 gives 50 x 100 / 200 = 25.
  EXPECT_EQ(threat.values, (std::map<int, int>{{1, 3}, {2, 25}}));  // level base, HP 50 of 200
  FighterMessage strike;
  hero.MakeMessage(9, strike);
  // The strike scales power 5 by 115 to 130 percent: 5 x 115 / 100 = 5 and 5 x 130 / 100 = 6.
  EXPECT_GE(strike.Get(1), 5 * 115 / 100);
  EXPECT_LE(strike.Get(1), 5 * 130 / 100);
  EXPECT_EQ(strike.Get(4), 2);
  FighterMessage unknown;
  EXPECT_EQ(hero.MakeMessage(2, unknown), 0);
}

TEST_F(HeroFighter, HitsAreDefendedOneTimeInFiveUnlessFromTheSideTwo) {
  CFMaster& hero = Hero();
  // Damage 40 - defence 20 / 2 = 30; a defended hit does a fifth of it.
  int hurt = 0, defended = 0;
  for (int side : {1, 2}) {
    for (int i = 0; i < 40; ++i) {
      SetAttribute(6, 200);
      recorder.kinds.clear();
      ASSERT_EQ(hero.ReceiveMessage(Hit(40, side, 0)), 1);
      ASSERT_EQ(recorder.kinds.size(), 1u);
      const int kind = recorder.kinds.front();
      const int damage = 200 - Attribute(6);
      // A plain hurt plays action 300 + side; a defended hit plays 320 and takes 30 / 5 = 6.
      if (kind == 1) {
        ++hurt;
        EXPECT_EQ(damage, 30);
        EXPECT_EQ(hero.creature->CurrentAction().id, 300 + side);
      } else {
        ++defended;
        EXPECT_NE(side, 2);
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(damage, 6);
        EXPECT_EQ(hero.creature->CurrentAction().id, 320);
      }
      EXPECT_TRUE(hero.statusFlags & game::CFightingMan::kLockedAfterHit);
    }
  }
  EXPECT_GT(defended, 0);
  // Forty hits from side 1 under the fixture's fixed seed give a few defences, roughly one in
  // five.
  EXPECT_LT(defended, 20);
  EXPECT_EQ(hurt + defended, 80);
  // The gauge gains twice the gauge gain per hit.
  SetAttribute(17, 10);
  hero.ReceiveMessage(Hit(40, 2, 0));
  // Gauge gain attribute 16 is 5, so one hit adds 10: 10 becomes 20.
  EXPECT_EQ(Attribute(17), 20);
}

TEST_F(HeroFighter, TheMinimumOfOneIsTakenBeforeTheFifthAndTheSongGuards) {
  CFMaster& hero = Hero();
  for (int i = 0; i < 40; ++i) {
    SetAttribute(6, 200);
    recorder.kinds.clear();
    hero.ReceiveMessage(Hit(5, 1, 1));  // 5 - 21 / 2 < 1: 1, defended: 0
    EXPECT_EQ(200 - Attribute(6), recorder.kinds.front() == 2 ? 0 : 1);
  }
  recorder.kinds.clear();
  SetAttribute(6, 200);
  hero.statusFlags = 0x4000;
  // With status flag 0x4000 set the hit is refused with 0; the cure message below is refused too,
  // and neither changes HP or reports a kind.
  EXPECT_EQ(hero.ReceiveMessage(Hit(500, 2, 0)), 0);
  hero.statusFlags = 0;
  FighterMessage cure = Hit(500, 2, 0);
  cure.type = FighterMessage::kCure;
  EXPECT_EQ(hero.ReceiveMessage(cure), 0);
  EXPECT_TRUE(recorder.kinds.empty());
  EXPECT_EQ(Attribute(6), 200);
  // A hit the HP cannot take puts the hero down.
  EXPECT_EQ(hero.ReceiveMessage(Hit(500, 2, 0)), 1);
  EXPECT_EQ(Attribute(6), 0);
  EXPECT_EQ(recorder.kinds, std::vector<int>{-1});
  EXPECT_TRUE(hero.statusFlags & game::CFightingMan::kOutOfFight);
  EXPECT_EQ(hero.creature->CurrentAction().id, 601);
}

TEST_F(HeroFighter, MpComesBackOnTheEleventhTickOutsideTheSongAndTheRun) {
  CFMaster& hero = Hero();
  SetAttribute(8, 100);
  // Ten ticks leave MP unchanged; the eleventh adds one point.
  for (int tick = 1; tick <= 10; ++tick) hero.Tick(1);
  EXPECT_EQ(Attribute(8), 100);
  hero.Tick(1);
  EXPECT_EQ(Attribute(8), 101);
  // The MP gauge shows 101 x 100 / 300 = 33 percent.
  EXPECT_EQ(battle->display.Bar(game::CUIManager::kGaugeMp).Percent(), 101 * 100 / 300);
  // In the special and run modes thirty ticks add no MP.
  for (const int mode : {CFMaster::kModeSpecial, CFMaster::kModeRun}) {
    hero.mode = mode;
    for (int tick = 0; tick < 30; ++tick) hero.Tick(1);
    EXPECT_EQ(Attribute(8), 101) << mode;
  }
  hero.mode = CFMaster::kModeNormal;
  // A single tick of 11 also adds one point.
  hero.Tick(11);
  EXPECT_EQ(Attribute(8), 102);
  // A maximum of 0 shows an empty gauge.
  HeroSoul().SetAttributeBase(7, 0);
  // With the maximum MP base at 0, AddMP(0) refreshes the gauge, which then shows 0 percent.
  hero.AddMP(0);
  EXPECT_EQ(battle->display.Bar(game::CUIManager::kGaugeMp).Percent(), 0);
}

}  // namespace
