// The hero control states in a running battle: the key-sequence table with its near and far
// halves, the command menu (and a right click that waits for the hero to recover), the view's
// pitch under the mouse, the first hero's specials (aimed shot, run, song) with their slow
// motion and after-images, the ground strike, and the second hero's strikes; attacks reach
// fighters that record the messages they receive.
#include "game/battle/hero_move_control.h"

#include <algorithm>
#include <cmath>

#include "game/battle/after_image.h"
#include "hero_fixture.h"

namespace {

using game::CFMaster;
using game::CMasterState;
using game::CMVunState;

class HeroMoveControl : public hero_test::HeroBattleTest {
 protected:
  // A battle in the first hero's control with one recording enemy at (x, y), raised to the
  // camera's height when asked so that it is the one under the screen centre.
  hero_test::RecordingEnemy& ControlWithEnemy(float x, float y, float z = 0.0f) {
    Start(EnemyIds(1));
    EXPECT_TRUE(RunUntil(CMasterState::kNormal, 300));
    return PlaceRecordingEnemy(0, battle_test::kFirstEnemyId, x, y, z);
  }
  game::CBattleCamera& Camera() { return *game::CBattleCamera::Instance(); }
  void RunTrack() {
    for (int i = 0; i < 100 && Camera().track->IsPlaying(); ++i) Frame();
  }
  // Opens the command menu and presses a command button.
  void Command(int id) {
    battle->OnInput(CMasterState::kEventRightButton, 0, 0, 0);
    ASSERT_EQ(battle->stateCode, CMasterState::kMenu);
    battle->OnInput(CMasterState::kEventLeftButton, id, CMasterState::kButtonWord, 0);
  }
  int Divisors() const {
    return battle->logicDivisor * 100 + battle->hero->creature->FrameDivisor() * 10 +
           battle->Enemy(0)->creature->FrameDivisor();
  }
  static game::CAfterImage& Trail() { return *game::CAfterImage::Instance(); }
};

TEST_F(HeroMoveControl, SinglePressesTakeTheNearHalfOnlyWithAnEnemyInReach) {
  auto& enemy = ControlWithEnemy(0.0f, -100.0f);  // within the weapon's near range 150
  const struct {
    int code, near, far;
  } table[] = {{1, 115, 117}, {2, 116, 118}, {4, 107, 107}, {5, 108, 108}, {6, 109, 109}, {8, 104, 101},
               {9, 105, 102}, {10, 106, 103}, {3, 0, 0},     {7, 0, 0},     {12, 0, 0},    {15, 0, 0}};
  for (const auto& row : table) {
    EXPECT_EQ(CMasterState::CommandOf(battle.get(), row.code), row.near) << row.code;
    Hero().mode = CFMaster::kModeRun;
    EXPECT_EQ(CMasterState::CommandOf(battle.get(), row.code), row.far) << row.code;
    Hero().mode = CFMaster::kModeNormal;
  }
  // A double press takes the whole word, near or not.
  EXPECT_EQ(CMasterState::CommandOf(battle.get(), 0x10000), 113);
  EXPECT_EQ(CMasterState::CommandOf(battle.get(), 0x20000), 114);
  enemy.statusFlags |= game::CFightingMan::kOutOfFight;  // a fallen enemy is never near
  EXPECT_EQ(CMasterState::CommandOf(battle.get(), 1), 117);
  enemy.statusFlags = 0;
  const float far[3] = {0.0f, -200.0f, 0.0f};
  QxNodeMatrixFromPlacement(enemy.ModelNode(), far, far, nullptr);
  enemy.Tick(0);
  EXPECT_EQ(CMasterState::CommandOf(battle.get(), 1), 117);
}

TEST_F(HeroMoveControl, KeysMoveTheHeroAndADoublePressHoldsTheKeysForItsDelay) {
  ControlWithEnemy(0.0f, -600.0f);
  Hero().creature->SetFrameDivisor(2);
  Input("0 key_down 0x41\n");
  Frame();
  EXPECT_EQ(Hero().creature->CurrentAction().id, 117);
  Input("0 key_up 0x41\n");
  Frame();
  Input("0 key_down 0x41\n");
  Frame();
  EXPECT_EQ(Hero().creature->CurrentAction().id, 113);
  Input("0 key_up 0x41\n");
  // 35 x the hero's divisor 2: the next 70 ticks read no key.
  Frame(60);
  Input("0 key_down 0x44\n");
  Frame(5);
  EXPECT_NE(Hero().creature->CurrentAction().id, 118);
  Input("0 key_up 0x44\n");
  Frame(10);
  Input("0 key_down 0x44\n");
  Frame();
  EXPECT_EQ(Hero().creature->CurrentAction().id, 118);
  Input("0 key_up 0x44\n");
}

TEST_F(HeroMoveControl, TheAimedShotStepsAsideAimsAtACircleAndHitsOnTheKeyFrame) {
  auto& enemy = ControlWithEnemy(-10.0f, -300.0f, 50.0f);  // middle range: small circles
  Frame();
  ASSERT_TRUE(CMasterState::IsHighlighted(enemy));
  EXPECT_TRUE(enemy.hpBar.Shown());  // under the screen centre
  // It floats over the enemy's body, centred, turned to the camera.
  float bar[3], barFacing[3], eye[3], low[3], high[3];
  QxNodeGetWorldFrame(enemy.hpBar.Node(), bar, barFacing, nullptr);
  QxNodeGetWorldFrame(Camera().engineCamera, eye, nullptr, nullptr);
  ASSERT_TRUE(enemy.BodyBox(low, high));
  EXPECT_GT(bar[2], high[2]);
  EXPECT_LT(std::hypot(bar[0] - (low[0] + high[0]) / 2, bar[1] - (low[1] + high[1]) / 2), game::FighterHpBar::kWidth);
  EXPECT_GT((eye[0] - bar[0]) * barFacing[0] + (eye[1] - bar[1]) * barFacing[1], 0.0f);
  Click(320, 240);
  EXPECT_EQ(battle->stateCode, CMasterState::kAimStep);
  EXPECT_EQ(CMVunState::Instance()->marked, std::vector<game::CFEnemy*>{&enemy});
  EXPECT_FALSE(CMasterState::IsHighlighted(enemy));
  EXPECT_EQ(Camera().track->GetTrackType(), 4);
  EXPECT_EQ(Camera().ShotSubject(*battle), &enemy) << "the aim's shot is of its target";
  Frame(3);
  EXPECT_EQ(CMVunState::Instance()->sideStep, 3);
  RunTrack();
  Frame();
  EXPECT_EQ(battle->stateCode, CMasterState::kAimChoose);
  EXPECT_EQ(Hero().fightClass, 1);
  int shownCircles = 0;
  for (int i = 0; i < 6; ++i) shownCircles += battle->display.TargetCircle(i).Has(game::vkt::CSpriteWnd::kVisible);
  EXPECT_GT(shownCircles, 0);
  battle->OnInput(CMasterState::kEventLeftButton, 9, CMasterState::kButtonWord, 0);  // no such circle
  EXPECT_EQ(battle->stateCode, CMasterState::kAimChoose);
  battle->OnInput(CMasterState::kEventLeftButton, 4, CMasterState::kButtonWord, 0);
  EXPECT_EQ(battle->stateCode, CMasterState::kAimFire);
  EXPECT_EQ(Hero().hitSide, 4);
  EXPECT_EQ(Camera().ShotSubject(*battle), &enemy);
  RunTrack();
  Frame();
  ASSERT_EQ(battle->stateCode, CMasterState::kShotPlaying);
  EXPECT_EQ(Camera().ShotSubject(*battle), &Hero()) << "the orbit's is of the hero";
  const int move = Hero().creature->CurrentAction().id;
  EXPECT_TRUE(move == 201 || move == 204) << move;
  ASSERT_TRUE(RunUntil(CMasterState::kNormal, 100));
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(enemy.received[0].type, game::FighterMessage::kHit);
  EXPECT_EQ(enemy.received[0].values, (std::map<int, int>{{1, 5}, {2, 4}, {4, 1}}));
  EXPECT_EQ(itemsUsed, 1);
  EXPECT_TRUE(CMVunState::Instance()->marked.empty());
}

TEST_F(HeroMoveControl, TheCentrePickFindsTheNearestEnemyModelUnderTheCrossHair) {
  auto& first = ControlWithEnemy(-10.0f, -300.0f, 50.0f);
  auto& second = PlaceRecordingEnemy(1, battle_test::kFirstEnemyId + 1, 600.0f, 600.0f, 50.0f);
  const auto put = [](hero_test::RecordingEnemy& enemy, const std::array<float, 3>& at) {
    const float toward[3] = {-at[0], -at[1], 0.0f};
    QxNodeMatrixFromPlacement(enemy.ModelNode(), at.data(), toward, nullptr);
    enemy.Tick(0);
  };
  const struct {
    std::array<float, 3> first, second;
    const game::CFEnemy* picked;
    const char* what;
  } table[] = {
      {{-10, -300, 50}, {600, 600, 50}, &first, "the one ahead"},
      {{-10, -600, 50}, {-10, -300, 50}, &second, "the nearer of two in line"},
      {{-10, -300, 50}, {-10, -600, 50}, &first, "the nearer of two in line"},
      {{300, -300, 50}, {600, 600, 50}, nullptr, "beside the line of sight"},
      {{-10, 400, 50}, {600, 600, 50}, nullptr, "behind the camera"},
  };
  for (const auto& row : table) {
    put(first, row.first);
    put(second, row.second);
    EXPECT_EQ(CMasterState::PickedAtCentre(battle.get()), row.picked) << row.what;
  }
}

TEST_F(HeroMoveControl, ATargetHiddenBehindANearerEnemyShowsNoCirclesAndARightClickCancelsTheShot) {
  auto& target = ControlWithEnemy(-10.0f, -300.0f, 50.0f);
  Frame();
  ASSERT_TRUE(CMasterState::IsHighlighted(target));
  Click(320, 240);
  ASSERT_EQ(battle->stateCode, CMasterState::kAimStep);
  // Another enemy stands in the way while the hero steps aside.
  auto& blocker = PlaceRecordingEnemy(1, battle_test::kFirstEnemyId + 1, -10.0f, -150.0f, 50.0f);
  RunTrack();
  Frame();
  ASSERT_EQ(battle->stateCode, CMasterState::kAimChoose);
  for (int i = 0; i < game::CUIManager::kCircleCount; ++i)
    EXPECT_FALSE(battle->display.TargetCircle(i).Has(game::vkt::CSpriteWnd::kVisible)) << i;
  Input("0 mouse_down right 320 240\n0 mouse_up right 320 240\n");
  EXPECT_EQ(battle->stateCode, CMasterState::kAimCancel);
  ASSERT_TRUE(RunUntil(CMasterState::kNormal, 100));
  EXPECT_TRUE(CMVunState::Instance()->marked.empty());
  EXPECT_TRUE(target.received.empty());
  EXPECT_TRUE(blocker.received.empty());
}

// Beyond the middle range the shot aims with the large circle, centred 8 pixels under the
// target's body centre on the screen. With that point under the view (the target's middle
// below the aim's sight) the circle marks its head instead; with no body point on the screen
// (behind the camera, off the screen's side) no circle shows and a right click cancels the
// shot: never a circle in the screen's corner.
TEST_F(HeroMoveControl, TheLargeCircleMarksABodyPointOnTheScreenOrShowsNot) {
  auto& target = ControlWithEnemy(-10.0f, -500.0f, 50.0f);
  constexpr int kNone = -1, kHead = 0, kBody = 1;
  const struct {
    const char* what;
    std::array<float, 3> movedTo;  // where the target goes while the hero steps aside
    int marked;                    // the hit point the circle marks
  } table[] = {{"in view", {-10, -500, 50}, kBody},
               {"its body under the view", {-10, -500, -100}, kHead},
               {"behind the camera", {-10, 500, 50}, kNone},
               {"off the screen's side", {900, -500, 50}, kNone}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    const float start[3] = {-10.0f, -500.0f, 50.0f}, facing[3] = {10.0f, 500.0f, 0.0f};
    QxNodeMatrixFromPlacement(target.ModelNode(), start, facing, nullptr);
    target.Tick(0);
    Frame();
    ASSERT_TRUE(CMasterState::IsHighlighted(target));
    Click(320, 240);
    ASSERT_EQ(battle->stateCode, CMasterState::kAimStep);
    QxNodeMatrixFromPlacement(target.ModelNode(), row.movedTo.data(), facing, nullptr);
    target.Tick(0);
    RunTrack();
    Frame();
    ASSERT_EQ(battle->stateCode, CMasterState::kAimChoose);
    EXPECT_EQ(Hero().fightClass, 2);
    game::vkt::CSpButton& large = battle->display.TargetCircle(6);
    EXPECT_EQ(large.Has(game::vkt::CSpriteWnd::kVisible), row.marked != kNone);
    if (row.marked != kNone) {
      std::array<float, game::CGrenholt::kHitPointFloats> points{};
      target.creature->GetHitPoints(points.data(), 0xFFFF);
      float at[3] = {};
      ASSERT_TRUE(QxViewportProject(0, &points[static_cast<std::size_t>(3 * row.marked)], at, 2, 0));
      EXPECT_EQ(large.X(), static_cast<int>(at[0]) - 24);
      EXPECT_EQ(large.Y(), static_cast<int>(at[1]) + (row.marked == kBody ? 8 : 0) - 24);
    }
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(battle->display.TargetCircle(i).Has(game::vkt::CSpriteWnd::kVisible)) << i;
    Input("0 mouse_down right 320 240\n0 mouse_up right 320 240\n");
    EXPECT_EQ(battle->stateCode, CMasterState::kAimCancel);
    ASSERT_TRUE(RunUntil(CMasterState::kNormal, 100));
    EXPECT_FALSE(large.Has(game::vkt::CSpriteWnd::kVisible));
  }
}

TEST_F(HeroMoveControl, AShotAfterASideDashMaySlowTheBattleAndLeaveAnAfterImage) {
  // With srand(1) and the draws before it, the 1-in-6 draw of this shot comes up.
  auto& enemy = ControlWithEnemy(-10.0f, -300.0f, 50.0f);
  Frame();
  Hero().PerformAction(117);
  CMVunState::Instance()->marked = {&enemy};
  battle->stateCode = CMasterState::kAimFire;
  CMVunState::Instance()->sideStep = -1;
  int slowShots = 0;
  for (int seed = 1; seed <= 12; ++seed) {
    platform::srand(static_cast<unsigned>(seed));
    battle->stateCode = CMasterState::kAimFire;
    Hero().creature->SkipToActionEnd();
    Hero().PerformAction(117);
    Frame();
    ASSERT_EQ(battle->stateCode, CMasterState::kShotPlaying);
    EXPECT_EQ(Hero().creature->CurrentAction().id, 202);
    if (Divisors() == 228) {
      ++slowShots;
      EXPECT_EQ(std::make_tuple(Trail().Interval(), Trail().Lifetime()), std::make_tuple(6, 12));
      EXPECT_EQ(Trail().Source(), Hero().creature.get());
    } else {
      EXPECT_EQ(Divisors(), 111);
    }
    ASSERT_TRUE(RunUntil(CMasterState::kNormal, 200)) << seed;
    EXPECT_EQ(Divisors(), 111);
    EXPECT_EQ(Trail().Source(), nullptr);
  }
  EXPECT_GT(slowShots, 0);
  EXPECT_LT(slowShots, 12);
}

TEST_F(HeroMoveControl, TheRunSpeedsTheHeroUpUntilTheIconTimerEndsIt) {
  ControlWithEnemy(0.0f, -600.0f);
  Command(CMasterState::kCommandRun);
  EXPECT_EQ(battle->stateCode, CMasterState::kRunStart);
  EXPECT_EQ(Camera().track->GetTrackType(), 9);
  RunTrack();
  Frame();
  ASSERT_EQ(battle->stateCode, CMasterState::kRunning);
  EXPECT_EQ(Hero().mode, CFMaster::kModeRun);
  EXPECT_EQ(HeroSoul().GetAttribute(8), 300 - 60);
  EXPECT_EQ(Divisors(), 828);
  EXPECT_EQ(std::make_tuple(Trail().Interval(), Trail().Lifetime()), std::make_tuple(4, 4));
  Hero().PerformAction(117);
  Frame();
  EXPECT_EQ(Trail().Source(), Hero().creature.get());
  Frame(4);
  EXPECT_FALSE(Trail().Images().empty());
  // The icon timer's count 220 ends the run.
  ASSERT_TRUE(RunUntil(CMasterState::kRunBack, 260));
  EXPECT_EQ(battle->display.IconWindow().FrameStateValue(), game::vkt::CSpriteWnd::kFrameIdle);  // stopped
  ASSERT_TRUE(RunUntil(CMasterState::kNormal, 200));
  EXPECT_EQ(Divisors(), 111);
  EXPECT_EQ(Hero().mode, CFMaster::kModeNormal);
  EXPECT_TRUE(Trail().Images().empty());
}

TEST_F(HeroMoveControl, TheSongMarksEnemiesAndStrikesEachOnAKeyFrame) {
  auto& enemy = ControlWithEnemy(-10.0f, -300.0f, 50.0f);
  Command(CMasterState::kCommandSong);
  EXPECT_EQ(battle->stateCode, CMasterState::kSongStart);
  RunTrack();
  Frame();
  ASSERT_EQ(battle->stateCode, CMasterState::kSongMarking);
  EXPECT_EQ(Hero().mode, CFMaster::kModeSpecial);
  Frame();
  ASSERT_TRUE(CMasterState::IsHighlighted(enemy));
  // Marking the only live enemy ends the marking at once.
  Click(320, 240);
  EXPECT_EQ(battle->stateCode, CMasterState::kSongFire);
  EXPECT_EQ(CMVunState::Instance()->marked, std::vector<game::CFEnemy*>{&enemy});
  ASSERT_TRUE(RunUntil(CMasterState::kSongPlaying, 100));
  EXPECT_EQ(Hero().creature->CurrentAction().id, 451);
  EXPECT_EQ(Hero().statusFlags & CFMaster::kSongGuard, CFMaster::kSongGuard);
  EXPECT_EQ(HeroSoul().GetAttribute(17), 0);
  EXPECT_EQ(Camera().mode, game::CBattleCamera::kController);
  EXPECT_EQ(std::make_tuple(Trail().Interval(), Trail().Lifetime()), std::make_tuple(8, 16));
  EXPECT_EQ(battle->secondWave != nullptr, true);
  ASSERT_TRUE(RunUntil(CMasterState::kNormal, 400));
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(enemy.received[0].type, game::FighterMessage::kDirectHit);
  EXPECT_EQ(Hero().statusFlags & CFMaster::kSongGuard, 0);
  EXPECT_EQ(Divisors(), 111);
  EXPECT_EQ(Hero().mode, CFMaster::kModeNormal);
}

TEST_F(HeroMoveControl, TheGroundStrikeThreatensEveryStandingEnemyWhenItHasPlayed) {
  auto& first = ControlWithEnemy(0.0f, -300.0f);
  auto& second = PlaceRecordingEnemy(1, battle_test::kFirstEnemyId + 1, 200.0f, 0.0f);
  second.statusFlags |= game::CFightingMan::kOutOfFight;
  Command(CMasterState::kCommandGroundStrike);
  EXPECT_EQ(battle->stateCode, CMasterState::kGroundStrike);
  EXPECT_EQ(Hero().mode, CFMaster::kModeGroundStrike);
  EXPECT_EQ(Hero().creature->CurrentAction().id, 400);
  ASSERT_TRUE(RunUntil(CMasterState::kNormal, 100));
  ASSERT_EQ(first.received.size(), 1u);
  EXPECT_EQ(first.received[0].type, game::FighterMessage::kThreat);
  EXPECT_TRUE(second.received.empty());
  EXPECT_EQ(HeroSoul().GetAttribute(8), 300 - 50);
}

TEST_F(HeroMoveControl, ARightClickOpensAndClosesTheCommandMenu) {
  ControlWithEnemy(0.0f, -600.0f);
  Input("0 mouse_down right 300 200\n0 mouse_up right 300 200\n");
  EXPECT_EQ(battle->stateCode, CMasterState::kMenu);
  EXPECT_EQ(battle->savedStateCode, CMasterState::kNormal);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(battle->display.CommandButton(i).Has(game::vkt::CSpriteWnd::kVisible)) << i;
  EXPECT_TRUE(battle->display.CommandButton(3).Has(game::vkt::CSpriteWnd::kEnabled));  // lunge: MP 300
  Input("0 mouse_down right 300 200\n0 mouse_up right 300 200\n");
  EXPECT_EQ(battle->stateCode, CMasterState::kNormal);
  EXPECT_FALSE(battle->display.CommandButton(0).Has(game::vkt::CSpriteWnd::kVisible));
  // A click on the lunge button of the panel sends its id: the lunge stance.
  Input("0 mouse_down right 300 200\n0 mouse_up right 300 200\n");
  Click(112, 433);
  EXPECT_EQ(battle->stateCode, CMasterState::kLungeStance);
  EXPECT_EQ(Hero().mode, CFMaster::kModeLunge);
  EXPECT_FALSE(battle->display.CommandButton(3).Has(game::vkt::CSpriteWnd::kVisible));
  EXPECT_TRUE(battle->display.IconWindow().Has(game::vkt::CSpriteWnd::kVisible));
}

// While the hero recovers from a blow a right click waits: the command menu opens as he is free
// again, and the mouse moved meanwhile (toward the menu's buttons) turns neither the view nor
// the hero. Without a click waiting the same move turns them.
TEST_F(HeroMoveControl, ARightClickWhileTheHeroRecoversOpensTheMenuOnceHeIsFree) {
  ControlWithEnemy(0.0f, -600.0f);
  Frame();
  game::FighterMessage blow;
  blow.type = game::FighterMessage::kHit;
  blow.Set(game::FighterMessage::kStrength, 10);
  blow.Set(game::FighterMessage::kSelector, 2);  // never defended
  ASSERT_EQ(Hero().ReceiveMessage(blow), 1);
  ASSERT_FALSE(Hero().timers.empty());
  const float theta = Camera().orbit->GetLCTAngleTheta(), phi = Camera().orbit->GetLCTAnglePhi();
  Input("0 mouse_down right 320 240\n0 mouse_up right 320 240\n0 mouse_move 111 390\n");
  int frames = 0;
  for (; frames < 300 && !Hero().timers.empty(); ++frames) {
    EXPECT_EQ(battle->stateCode, CMasterState::kNormal);
    Frame();
  }
  ASSERT_TRUE(Hero().timers.empty());
  EXPECT_GT(frames, 1);
  EXPECT_EQ(battle->stateCode, CMasterState::kMenu) << "the click is taken as the hero is free";
  EXPECT_EQ(Camera().orbit->GetLCTAngleTheta(), theta);
  EXPECT_EQ(Camera().orbit->GetLCTAnglePhi(), phi);

  Input("0 mouse_down right 320 240\n0 mouse_up right 320 240\n");
  ASSERT_EQ(battle->stateCode, CMasterState::kNormal);
  Input("0 mouse_move 320 240\n0 mouse_move 111 390\n");
  Frame(30);
  EXPECT_NE(Camera().orbit->GetLCTAngleTheta(), theta);
  EXPECT_NE(Camera().orbit->GetLCTAnglePhi(), phi);
}

// However far and often the mouse moves, the orbit's pitch stays within its limits (1.0 below
// its level start, 0.6 above), and the view the camera shows looks no steeper.
TEST_F(HeroMoveControl, TheViewsPitchStaysWithinTheCamerasLimitsWhateverTheMouseDoes) {
  ControlWithEnemy(0.0f, -600.0f);
  constexpr float kLevel = 1.5707963f, kSlack = 1e-3f;
  const float lowest = kLevel - game::CBattleCamera::kPitchBelowLevel;
  const float highest = kLevel + game::CBattleCamera::kPitchAboveLevel;
  const struct {
    int x, y, times;
  } moves[] = {{320, 0, 12},   {320, 479, 12}, {0, 0, 6},      {639, 479, 6}, {319, 239, 40},
               {320, 241, 40}, {330, 100, 8},  {300, 400, 8},  {320, 0, 1},   {320, 479, 1}};
  float steepest = 0.0f, highestSeen = 0.0f;
  for (const auto& move : moves)
    for (int time = 0; time < move.times; ++time) {
      Input("0 mouse_move 320 240\n0 mouse_move " + std::to_string(move.x) + " " + std::to_string(move.y) + "\n");
      for (int frame = 0; frame < 4; ++frame) {
        Frame();
        const float phi = Camera().orbit->GetLCTAnglePhi();
        ASSERT_GE(phi, lowest - kSlack) << move.x << "," << move.y;
        ASSERT_LE(phi, highest + kSlack) << move.x << "," << move.y;
        float forward[3];
        QxNodeGetWorldFrame(Camera().engineCamera, nullptr, forward, nullptr);
        const float down = std::asin(std::clamp(-forward[2], -1.0f, 1.0f));
        ASSERT_LE(down, game::CBattleCamera::kPitchBelowLevel + kSlack) << move.x << "," << move.y;
        ASSERT_GE(down, -game::CBattleCamera::kPitchAboveLevel - kSlack) << move.x << "," << move.y;
        steepest = std::max(steepest, down);
        highestSeen = std::min(highestSeen, down);
      }
    }
  // The moves reach both limits.
  EXPECT_GT(steepest, game::CBattleCamera::kPitchBelowLevel - 0.1f);
  EXPECT_LT(highestSeen, -0.1f);
}

class SecondHero : public hero_test::HeroBattleTest {
 protected:
  void SetUp() override {
    HeroBattleTest::SetUp();
    game::CGDMainManSoul& hero = HeroSoul();
    hero.id = 2;
    hero.headValue = 3;
    game::g_gameDataBase.party.members = {2};
    write("creature/battle/m004.mcb", formats::mcbBinary(mcb_sample::walker()));
    write("creature/battle/weapon/_m004W.mcb", formats::mcbBinary(mcb_sample::walker()));
    std::vector<formats::BattleActionTableSet> sets(1);
    sets[0].key = 2;
    sets[0].actions = hero_test::HeroMoves();
    for (int i = 0; i < 2; ++i) {
      formats::BattleActionTableSet enemySet;
      enemySet.key = battle_test::kFirstEnemyId + i;
      enemySet.actions = {battle_test::ActionWords(11, 2, 1, 10, 20)};
      sets.push_back(enemySet);
    }
    write("creature/battle/gbs.acb", formats::actionTableFile(sets));
  }
};

TEST_F(SecondHero, NeverNearAndItsStrikeHitsTheFacedEnemyOnTheKeyFrame) {
  Start(EnemyIds(1));
  ASSERT_TRUE(RunUntil(CMasterState::kSecondNormal, 300));
  EXPECT_EQ(battle->state, game::CMRykState::Instance());
  EXPECT_EQ(Hero().HeroKind(), CFMaster::kSecondHeroKind);
  EXPECT_EQ(Hero().mode, CFMaster::kModeSecondNormal);
  EXPECT_EQ(Hero().creature->WeaponCount(), 1);
  // Within the strike's reach: the hero's body radius, which an enemy's tick sets to 20, + 35.
  auto& enemy = PlaceRecordingEnemy(0, battle_test::kFirstEnemyId, 0.0f, -50.0f);
  EXPECT_EQ(CMasterState::CommandOf(battle.get(), 1), 117);  // triple 0 is (0, 0, 0)
  Frame();
  EXPECT_TRUE(enemy.hpBar.Shown());  // faced within 22.5 degrees
  window.OnKey(32, 1);  // the game's key binding hands the battle its keys
  EXPECT_EQ(battle->stateCode, CMasterState::kStrikeStart);
  const int move = Hero().creature->CurrentAction().id;
  EXPECT_TRUE(move >= 221 && move <= 223) << move;
  ASSERT_TRUE(RunUntil(CMasterState::kSecondNormal, 100));
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(enemy.received[0].type, game::FighterMessage::kHeavyHit);
  // Key 49 going up does nothing.
  window.OnKey(49, 0);
  EXPECT_EQ(battle->stateCode, CMasterState::kSecondNormal);
}

}  // namespace
