// The system control state on the real engine: the opening shots, a whole battle without
// enemies from a written script to its end, the victory's result (experience by how each
// enemy ended, drops, kills, money) with its clicks, the defeat and Escape.
#include "game/battle/battle_phases.h"

#include "hero_fixture.h"

namespace {

using game::CSysState;

class BattlePhases : public hero_test::HeroBattleTest {
 protected:
  // "Every enemy down" wins (and holds with no enemy).
  static formats::BattleScriptFile WinWhenAllDown() {
    formats::BattleScriptFile script;
    script.items = {{0xFFFF, 0x40001, 0x10003, 1}};
    script.expressions = {{0, 1, "0"}};
    return script;
  }
  ::vkt::CCameraTrack& Track() { return *game::CBattleCamera::Instance()->track; }
  // A battle won against one enemy whose experience takes the hero from level 3 to 4, run until
  // its result shows.
  void WinWithALevelUp() {
    HeroSoul().levelTable = {{}, {}, {}, {{3, 300, 0}}, {}};
    game::g_gameDataBase.enemySouls[0].enemyValues = {0, 100, 0, 0};
    WriteHeroFiles(WinWhenAllDown());
    Start(EnemyIds(1));
    battle->enemies[0]->statusFlags |= game::CFightingMan::kOutOfFight;
    battle->SetState(CSysState::Instance(), CSysState::kVictory);
    ASSERT_TRUE(RunUntil(CSysState::kResultShown, 400));
  }
  bool ResultShown() { return battle->display.ResultWindow().Has(game::vkt::CSpriteWnd::kVisible); }
  bool LevelUpShown() { return battle->display.LevelUpWindow().Has(game::vkt::CSpriteWnd::kVisible); }
};

TEST_F(BattlePhases, AWholeBattleWithoutEnemiesRunsFromTheOpeningToItsEndOnOneClick) {
  WriteHeroFiles(WinWhenAllDown());
  Start({});
  EXPECT_EQ(battle->state, CSysState::Instance());
  Frame();
  EXPECT_EQ(battle->stateCode, CSysState::kOpeningShots);
  EXPECT_EQ(Track().GetTrackType(), 1);  // no limit set: the hero's shot first
  std::vector<int> tracks = {1};
  while (battle->state == CSysState::Instance() && tracks.size() < 5) {
    Frame();
    if (Track().GetTrackType() != tracks.back()) tracks.push_back(Track().GetTrackType());
  }
  // No enemy: the enemy's shot ends at once and the overview follows; then the hero's control.
  EXPECT_EQ(tracks, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(battle->state, game::CMVunState::Instance());
  Frame();  // phase 0 -> 201
  Frame();  // the script holds: won
  EXPECT_EQ(battle->state, CSysState::Instance());
  EXPECT_EQ(battle->stateCode, CSysState::kVictory);
  Frame();
  EXPECT_EQ(battle->stateCode, CSysState::kVictoryTrack);
  EXPECT_EQ(Track().GetTrackType(), 7);
  EXPECT_EQ(Hero().creature->CurrentAction().id, 900);
  ASSERT_TRUE(RunUntil(CSysState::kResultShown, 400));
  // Without a level-up the result waits for the click.
  Frame(200);
  EXPECT_TRUE(ResultShown());
  EXPECT_FALSE(LevelUpShown());
  Click(320, 240);
  EXPECT_EQ(battle->stateCode, CSysState::kClosing);
  Frame(2);
  EXPECT_EQ(battle->inBattle, 0);
  int outcome = 0;
  battle->IsInBattle(&outcome);
  EXPECT_EQ(outcome, 1);
}

TEST_F(BattlePhases, AClickBeforeTheOverviewSkipsToItAndOneDuringItDoesNothing) {
  Start(EnemyIds(1));
  Frame(3);
  ASSERT_EQ(Track().GetTrackType(), 1);
  Click(100, 100);
  EXPECT_EQ(Track().GetTrackType(), 3);
  EXPECT_TRUE(Track().IsPlaying());
  Frame(5);
  Click(100, 100);
  EXPECT_EQ(Track().GetTrackType(), 3);
  EXPECT_TRUE(RunUntil(game::CMasterState::kNormal, 100));
}

TEST_F(BattlePhases, ScriptLimitsChooseTheFirstShot) {
  const struct {
    int heroShot, enemyShot, track;
  } cases[] = {{1, 1, 1}, {0, -1, 2}, {0, 0, 3}};
  for (const auto& c : cases) {
    formats::BattleScriptFile script;
    script.limits = {{0, 0x10000, 0x2000A, c.heroShot}, {0, 0x10000, 0x2000B, c.enemyShot}};
    WriteHeroFiles(script);
    Start(EnemyIds(1));
    Frame();
    EXPECT_EQ(Track().GetTrackType(), c.track) << c.heroShot << " " << c.enemyShot;
    // The shot of the enemy is of the enemy, the hero's and the overview of the hero.
    const game::CFightingMan* subject = c.track == 2 ? static_cast<game::CFightingMan*>(battle->Enemy(0)) : battle->Hero();
    EXPECT_EQ(game::CBattleCamera::Instance()->ShotSubject(*battle), subject) << c.track;
    battle.reset();
  }
}

TEST_F(BattlePhases, TheResultWeighsExperienceByEndMarkAndKeepsThreeMergedDrops) {
  auto& souls = game::g_gameDataBase.enemySouls;
  // Money 10 x n; experience 15, 25, 35, 45.
  for (std::size_t i = 0; i < 4; ++i)
    souls[i].enemyValues = {static_cast<std::int32_t>(10 * (i + 1)), static_cast<std::int32_t>(15 + 10 * i), 0, 0};
  // With srand(1) the draws % 3 run 2 2 1 1 2 | 1 0 0 1 ...: the first enemy's five drops of
  // item 7 merge into one entry; of the second's, 8 is taken, 20 and 21 are not, 22 is the
  // third entry; the fourth enemy's drop comes too late.
  souls[0].drops.assign(5, {7, 1, 2});
  souls[1].drops = {{8, 1, 2}, {20, 1, 2}, {21, 1, 2}, {22, 1, 2}};
  souls[2].drops = {{23, 1, 2}};
  souls[3].drops = {{23, 1, 2}};
  for (const int id : {7, 8, 20, 21, 22, 23}) {
    game::GDItemDef item;
    item.values[0] = id;
    item.values[1] = 2;
    const std::string name = "Item" + std::to_string(id);
    std::copy(name.begin(), name.end(), item.name.begin());
    game::g_gameDataBase.items.push_back(item);
  }
  Start(EnemyIds(4));
  battle->enemyList[0].endMark = 0;       // factor 1.0: 15
  battle->enemyList[1].endMark = 2;       // factor 0.6: 25 x 0.6 = 15
  battle->enemyList[2].endMark = 0xB000;  // escaped: 35 x 0.3 = 10.5, no money, no drops
  battle->enemyList[3].endMark = 2;       // 45 x 0.6 = 27
  battle->enemyList.push_back({999, 2});  // no such soul: left out
  game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 5;

  platform::srand(1);
  const game::BattleResult result = CSysState::SettleResult(battle.get());

  // Truncation after each addition: 15 + 15 = 30, + 10.5 = 40 (truncated), + 27 = 67.
  EXPECT_EQ(result.experience, 67);
  EXPECT_EQ(result.money, 10 + 20 + 40);
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 75);
  EXPECT_EQ(result.level, 3);
  EXPECT_EQ(result.toNext, 60);
  EXPECT_EQ(result.items, (std::map<std::string, int>{{"Item7", 5}, {"Item8", 1}, {"Item22", 1}}));
  ASSERT_EQ(gifts.size(), 3u);
  EXPECT_EQ(std::make_tuple(gifts[0].type, gifts[0].id, gifts[0].count), std::make_tuple(2, 7, 5));
  // Kills: the two enemies that ended with mark 2 (the unknown one is left out).
  EXPECT_EQ(HeroSoul().GetAttribute(26), 2);
  EXPECT_EQ(HeroSoul().GetAttribute(2), 40 + 67);
}

// No phase starts the windows' timers: however many frames pass, the result and then its
// level-up each wait for their click.
TEST_F(BattlePhases, ALevelUpFillsTheLevelUpWindowAndEachWindowStaysThroughAnyFramesUntilItsClick) {
  WinWithALevelUp();
  EXPECT_EQ(battle->display.LevelUpPending(), 4);
  Frame(300);  // past every call at which the windows' frame procedures would hide them
  EXPECT_TRUE(ResultShown());
  EXPECT_FALSE(LevelUpShown());
  Click(320, 240);
  EXPECT_FALSE(ResultShown());
  EXPECT_TRUE(LevelUpShown());
  Frame(300);
  EXPECT_TRUE(LevelUpShown());
  EXPECT_FALSE(ResultShown());
  EXPECT_EQ(battle->stateCode, CSysState::kResultShown);
  Click(320, 240);
  EXPECT_FALSE(LevelUpShown());
  EXPECT_EQ(battle->stateCode, CSysState::kClosing);
}

TEST_F(BattlePhases, ADefeatSlowsEverythingDownAndEndsTheBattle) {
  Start(EnemyIds(2));
  battle->SetState(CSysState::Instance(), CSysState::kDefeat);
  Hero().statusFlags |= game::CFightingMan::kOutOfFight;
  Frame();
  EXPECT_EQ(battle->stateCode, CSysState::kDefeatTrack);
  EXPECT_EQ(Track().GetTrackType(), 8);
  EXPECT_EQ(battle->logicDivisor, 6);
  EXPECT_EQ(Hero().creature->FrameDivisor(), 6);
  EXPECT_EQ(battle->Enemy(1)->creature->FrameDivisor(), 6);
  ASSERT_TRUE(RunUntil(CSysState::kClosing, 700));
  Frame(2);
  EXPECT_EQ(battle->inBattle, 0);
}

// A won fight gives what it won once, however its last views are cut short: Escape while its
// last enemy dies (the enemy still in its slot, its end mark set as a further wave would set it),
// during the victory's camera move or on the result; the developer's win, the enemy still
// standing, is a won fight too. Escape once the killing blow has landed, its enemy still in the
// fight while its death plays and the fight's win test not yet run, is a won fight that gives
// what it gives played out (a kill); with another enemy standing it is a loss. With a further
// wave to come the first wave's win is not the fight's: Escape on its victory wait, or in the
// next wave's fight, is a loss that gives nothing.
TEST_F(BattlePhases, AWonFightGivesWhatItWonOnceHoweverItEnds) {
  enum class End { kEscape, kDeveloperWin };
  // How the first wave's enemies stand as the fight is ended: out of the fight, the first of
  // them dying (its life gone, still in the fight) and the rest standing, or all standing.
  enum class Felled { kAll, kFirstDying, kNone };
  const struct {
    const char* name;
    int enemies;
    Felled felled;
    int phase;  // reached with the enemies of the first wave down, or in the next wave's fight
    End end;
    int outcome, experience, kills;
  } cases[] = {
      {"victory wait", 1, Felled::kAll, CSysState::kVictory, End::kEscape, 1, 60, 1},
      {"victory view", 1, Felled::kAll, CSysState::kVictoryTrack, End::kEscape, 1, 60, 1},
      {"result", 1, Felled::kAll, CSysState::kResultShown, End::kEscape, 1, 60, 1},
      {"death playing", 1, Felled::kFirstDying, game::CMasterState::kNormal, End::kEscape, 1, 60, 1},
      {"death playing, another standing", 2, Felled::kFirstDying, game::CMasterState::kNormal, End::kEscape, -1, 0,
       0},
      {"developer's win", 1, Felled::kNone, game::CMasterState::kNormal, End::kDeveloperWin, 1, 100, 0},
      {"first wave's victory wait", 6, Felled::kAll, CSysState::kVictory, End::kEscape, -1, 0, 0},
      {"next wave's fight", 6, Felled::kAll, game::CMasterState::kNormal, End::kEscape, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Money 10 and experience 100 each; a felled enemy gives 0.6 of its experience.
    for (auto& soul : game::g_gameDataBase.enemySouls) soul.enemyValues = {10, 100, 0, 0};
    HeroSoul().SetAttributeTotal(2, 40);
    HeroSoul().SetAttributeTotal(26, 0);
    game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 0;
    WriteHeroFiles(WinWhenAllDown());
    Start(EnemyIds(c.enemies));
    ASSERT_TRUE(RunUntil(game::CMasterState::kNormal, 400));
    if (c.felled == Felled::kAll)
      for (int i = 0; i < std::min(c.enemies, game::CBattleSys::kMaxEnemies); ++i)
        battle->Enemy(i)->statusFlags |= game::CFightingMan::kOutOfFight;
    if (c.felled == Felled::kFirstDying) battle->Enemy(0)->soul->SetAttributeTotal(6, 0);
    if (c.phase == game::CMasterState::kNormal && c.enemies > game::CBattleSys::kMaxEnemies) {
      ASSERT_TRUE(RunUntil(CSysState::kVictory, 100));
      Frame();
    }
    ASSERT_TRUE(RunUntil(c.phase, 600));
    if (c.end == End::kEscape) Input("0 key_down 27\n0 key_up 27\n");
    else EXPECT_EQ(battle->ForceEndBattle(), 1);
    EXPECT_EQ(battle->inBattle, 0);
    EXPECT_EQ(game::CBattleScript::Instance()->outcome, c.outcome);
    EXPECT_EQ(HeroSoul().GetAttribute(2), 40 + c.experience);
    EXPECT_EQ(HeroSoul().GetAttribute(26), c.kills);
    EXPECT_EQ(game::g_gameDataBase.party.Money(), c.outcome == 1 ? 10 : 0);
    battle.reset();
  }
}

// A result the battle console declares once the won fight is settled, on its result window,
// changes nothing: neither a win, which would reckon it again, nor a failure, which would end it
// lost; the window stays.
TEST_F(BattlePhases, AResultDeclaredOnceTheFightIsSettledChangesNothing) {
  for (const int won : {1, 0}) {
    SCOPED_TRACE(won);
    WinWithALevelUp();
    const int experience = HeroSoul().GetAttribute(2), money = game::g_gameDataBase.party.Money();
    battle->DeclareResult(won);
    Frame(200);
    EXPECT_EQ(battle->stateCode, CSysState::kResultShown);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(HeroSoul().GetAttribute(2), experience);
    EXPECT_EQ(game::g_gameDataBase.party.Money(), money);
    battle.reset();
  }
}

TEST_F(BattlePhases, EscapeEndsTheBattleLostInAnyPhase) {
  for (const bool heroControl : {false, true}) {
    Start(EnemyIds(1));
    if (heroControl) {
      ASSERT_TRUE(RunUntil(game::CMasterState::kNormal, 300));
    }
    Input("0 key_down 27\n0 key_up 27\n");
    EXPECT_EQ(battle->inBattle, 0) << heroControl;
    EXPECT_EQ(game::CBattleScript::Instance()->outcome, -1);
    battle.reset();
  }
}

}  // namespace
