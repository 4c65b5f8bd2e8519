// The enemy behaviour states on the real engine: how hits, heavy and direct hits, cures and
// releases are taken in each state, the lying timer, the messages ignored while down or dying,
// paralysis, the last enemy's death sequence and the slow motion of a dying enemy.
#include "game/battle/enemy_states.h"

#include "enemy_fixture.h"
#include "game/battle/battle_camera.h"
#include "game/battle/enemy_behaviours.h"
#include "game/effects/player_hero.h"

namespace {

using enemy_test::EnemyTest;
using game::CFEnemy;
using game::CFightingMan;
using game::FighterMessage;
using game::UnitState;

// Each test starts with Start(2), so Enemy(0) and Enemy(1) both exist; Enemy() is used where one
// enemy is enough.
class EnemyStates : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Start(2);
  }
  // Puts the enemy straight into a state through ChangeState, so a test can check how that state
  // takes a message without playing the steps that would lead there.
  static void Enter(CFEnemy& enemy, game::CUnitState* state) { game::CUnitState::ChangeState(enemy, state); }
};

TEST_F(EnemyStates, AHitInWaitKnocksDownWithoutLyingAndGetsUpWhenTheHurtEnds) {
  CFEnemy& enemy = Enemy();
  // Full HP here is 50 (the ignored-message test expects 50 untouched), so a hit of 30 on side 3
  // leaves 20; a return of 1 means the message was taken.
  EXPECT_EQ(enemy.ReceiveMessage(Message(FighterMessage::kHit, 30, 3)), 1);
  EXPECT_EQ(Hp(enemy), 20) << "no defence: 0 / 10 - 30";
  EXPECT_EQ(enemy.hitSide, 3);
  EXPECT_EQ(enemy.state, UnitState<game::CUnitFallDown>());
  // A hit in wait sets no lying timer (-1 is no entry), so the enemy gets up as soon as the fall
  // has played.
  EXPECT_EQ(enemy.GetTimer(CFightingMan::kTimerLying), -1);
  // Once the fall has played out, the stand-up is entered with action 524 queued and the hit side
  // is cleared back to 0.
  PlayOut(enemy);
  EXPECT_EQ(enemy.state, UnitState<game::CUnitStandUp>());
  EXPECT_EQ(enemy.actionQueue, std::vector<int>{524});
  EXPECT_EQ(enemy.hitSide, 0);
  // One more step moves the queued 524 into the creature's current action.
  Step(enemy);
  EXPECT_EQ(enemy.Creature()->CurrentAction().id, 524);
}

TEST_F(EnemyStates, AHitWhilePreparingOrResumingLosesTheAttackAndLies) {
  struct Case {
    game::CUnitState* state;
    int timer;
  };
  // Each attack-building state has its own timer; a hit must remove that timer as well as knock
  // the enemy down.
  for (const Case c : {Case{UnitState<game::CUnitPrepareAttack>(), CFightingMan::kTimerPrepare},
                       Case{UnitState<game::CUnitResumeAttack>(), CFightingMan::kTimerResume}}) {
    CFEnemy& enemy = Enemy();
    // The same enemy is reused across cases, so HP is raised back to full first; the lying time
    // then comes out at its full-HP value of 40.
    enemy.ChangeHP(100, nullptr);
    Enter(enemy, c.state);
    // A pending 50-tick timer, so the test can see the hit cancel it.
    enemy.SetTimer(c.timer, 50, 1);
    EXPECT_EQ(enemy.ReceiveMessage(Message(FighterMessage::kHit, 0)), 1);
    EXPECT_EQ(enemy.GetTimer(c.timer), -1);
    EXPECT_EQ(enemy.GetTimer(CFightingMan::kTimerLying), 40) << "90 - 50 x 50 / 50 at full HP";
    EXPECT_EQ(enemy.state, UnitState<game::CUnitFallDown>());
    PlayOut(enemy);
    // The fall animation has ended but the lying timer is still running, so the enemy stays down.
    Step(enemy);
    EXPECT_EQ(enemy.state, UnitState<game::CUnitFallDown>()) << "still lying";
    // Bounded by the 40 lying ticks; the loop ends as soon as the enemy leaves the fall state.
    for (int t = 0; t < 40 && enemy.state == UnitState<game::CUnitFallDown>(); ++t) Step(enemy);
    EXPECT_EQ(enemy.state, UnitState<game::CUnitStandUp>());
  }
  CFEnemy& enemy = Enemy();
  // 50 - 49 leaves 1 HP, and 90 - 50 x 1 / 50 gives 89 lying ticks.
  enemy.ChangeHP(-49, nullptr);
  Enter(enemy, UnitState<game::CUnitPrepareAttack>());
  enemy.ReceiveMessage(Message(FighterMessage::kHit, 0));
  EXPECT_EQ(enemy.GetTimer(CFightingMan::kTimerLying), 89) << "nearly 90 at low HP";
}

TEST_F(EnemyStates, WhileDownDisarmedOrDyingEveryMessageIsIgnored) {
  CFEnemy& enemy = Enemy();
  for (game::CUnitState* state :
       {UnitState<game::CUnitFallDown>(), UnitState<game::CUnitBeSnatch>(), UnitState<game::CUnitDie>()}) {
    // Walks every message type from kHit through kDirectHit by number, re-entering the state each
    // time so a message that did change it could not hide the next case.
    for (int type = FighterMessage::kHit; type <= FighterMessage::kDirectHit; ++type) {
      Enter(enemy, state);
      EXPECT_EQ(enemy.ReceiveMessage(Message(type, 30)), 0) << "type " << type;
      EXPECT_EQ(Hp(enemy), 50);
      EXPECT_EQ(enemy.state, state);
    }
  }
}

TEST_F(EnemyStates, CuresAndThreatsByState) {
  CFEnemy& enemy = Enemy();
  // HP 50 - 30 = 20; four cures of 5, one per state, bring it to 40, and each state returns 1 for
  // a cure.
  enemy.ChangeHP(-30, nullptr);
  struct Case {
    game::CUnitState* state;
    int cureResult;
  };
  for (const Case c : {Case{UnitState<game::CUnitWait>(), 1}, Case{UnitState<game::CUnitCureSelf>(), 1},
                       Case{UnitState<game::CUnitPalsy>(), 1}, Case{UnitState<game::CUnitStandUp>(), 1}}) {
    Enter(enemy, c.state);
    EXPECT_EQ(enemy.ReceiveMessage(Message(FighterMessage::kCure, 5)), c.cureResult);
  }
  EXPECT_EQ(Hp(enemy), 40);
  // No battle-script limit (-1 counts as set): a threat scares 31 times in 100; the others
  // raise the aggression, which stays at most 100.
  for (game::CUnitState* ignoring :
       {UnitState<game::CUnitNearAlly>(), UnitState<game::CUnitStandUp>(), UnitState<game::CUnitCureSelf>(),
        UnitState<game::CUnitEscape>(), UnitState<game::CUnitPalsy>()}) {
    // Each of these states returns 0 for a threat and keeps its state.
    Enter(enemy, ignoring);
    EXPECT_EQ(enemy.ReceiveMessage(Message(FighterMessage::kThreat, 1)), 0);
    EXPECT_EQ(enemy.state, ignoring);
  }
}

TEST_F(EnemyStates, AHeavyHitIsGuardedOneTimeInFive) {
  CFEnemy& enemy = Enemy();
  int guarded = 0;
  // 400 heavy hits of strength 1; restoring attribute 6 to 50 each round keeps the damage from
  // building up into a death.
  for (int i = 0; i < 400; ++i) {
    enemy.soul->SetAttributeTotal(6, 50);
    Enter(enemy, UnitState<game::CUnitWait>());
    // Index 1 is the heavy hit that plays 514 on side 3; a return of 0 means it was guarded
    // instead.
    if (enemy.ReceiveMessage(Message(FighterMessage::kHeavyHit, 1, 0, 1)) == 0) {
      ++guarded;
      EXPECT_EQ(enemy.state, UnitState<game::CUnitWait>());
      const int guard = enemy.Creature()->CurrentAction().id;
      // A guarded hit keeps the enemy waiting and plays one of the guard actions 121 to 124.
      EXPECT_TRUE(guard >= 121 && guard <= 124) << guard;
    } else {
      EXPECT_EQ(enemy.state, UnitState<game::CUnitFallDown>());
      EXPECT_EQ(enemy.hitSide, 3);
      EXPECT_EQ(enemy.Creature()->CurrentAction().id, 514);
    }
  }
  // One in five of 400 is 80; the tolerance of 25 allows for the random draws.
  EXPECT_NEAR(guarded, 80, 25);
}

TEST_F(EnemyStates, AHeavyHitOfAnIndexOutside0To5IsIgnored) {
  CFEnemy& enemy = Enemy();
  for (const int index : {9, 6, -1}) {
    // Seeds whose first draw would land the hit and seeds whose first draw would guard it.
    for (unsigned seed = 0; seed < 10; ++seed) {
      platform::srand(seed);
      Enter(enemy, UnitState<game::CUnitWait>());
      const int before = enemy.Creature()->CurrentAction().id;
      // Although HeavyHitFor falls back to index 0's entry for 6 and -1, the wait state turns
      // these hits away before any guard draw or damage: return 0, no new action, HP 50, still
      // waiting.
      EXPECT_EQ(enemy.ReceiveMessage(Message(FighterMessage::kHeavyHit, 30, 0, index)), 0) << index;
      EXPECT_EQ(enemy.Creature()->CurrentAction().id, before) << index << " seed " << seed;
      EXPECT_EQ(Hp(enemy), 50) << index;
      EXPECT_EQ(enemy.state, UnitState<game::CUnitWait>()) << index;
    }
  }
}

TEST_F(EnemyStates, HostileHitValuesNeitherCrashNorReadOutsideTheTables) {
  CFEnemy& enemy = Enemy();
  for (const int selector : {-7, 6, 1000000}) {
    enemy.soul->SetAttributeTotal(6, 50);
    Enter(enemy, UnitState<game::CUnitPalsy>());
    // The selector is passed in both selector fields, with attribute 6 reset before each hit so
    // none of the three hits kills the enemy.
    enemy.ReceiveMessage(Message(FighterMessage::kDirectHit, 0, selector, selector));
    enemy.soul->SetAttributeTotal(6, 50);
    Enter(enemy, UnitState<game::CUnitWait>());
    enemy.ReceiveMessage(Message(FighterMessage::kHit, -5, selector, selector));
    platform::srand(2);  // 2 % 5 draws no guard
    Enter(enemy, UnitState<game::CUnitWait>());
    enemy.ReceiveMessage(Message(FighterMessage::kHeavyHit, 0, selector, selector));
  }
  // A paralyse attempt with a negative strength and a disarm attempt still test with a
  // divisor of at least 1.
  for (const int strength : {-100, 0}) {
    Enter(enemy, UnitState<game::CUnitWait>());
    enemy.ReceiveMessage(Message(FighterMessage::kParalyse, strength));
    Enter(enemy, UnitState<game::CUnitWait>());
    enemy.fightClass = 1;
    enemy.ReceiveMessage(Message(FighterMessage::kDisarm, strength));
  }
  // The test passes only by getting here; none of the calls has an expected value.
  SUCCEED();
}

TEST_F(EnemyStates, PalsyIsLeftOnlyByHitsDisarmingAndRelease) {
  CFEnemy& enemy = Enemy();
  struct Case {
    int type;
    bool stillParalysed;
    game::CUnitState* next;
  };
  // A fixed seed, so any draws the cases make come out the same on every run.
  platform::srand(2);
  for (const Case c : {Case{FighterMessage::kHit, false, UnitState<game::CUnitFallDown>()},
                       Case{FighterMessage::kDirectHit, true, UnitState<game::CUnitFallDown>()},
                       Case{FighterMessage::kDisarm, false, UnitState<game::CUnitBeSnatch>()},
                       Case{FighterMessage::kRelease, false, UnitState<game::CUnitWait>()},
                       Case{FighterMessage::kParalyse, true, UnitState<game::CUnitPalsy>()},
                       Case{FighterMessage::kThreat, true, UnitState<game::CUnitPalsy>()}}) {
    enemy.soul->SetAttributeTotal(6, 50);
    Enter(enemy, UnitState<game::CUnitPalsy>());
    // The paralysed bit is set by hand on entry and cleared after each case, so every case starts
    // from the same flags.
    enemy.statusFlags |= CFightingMan::kParalysed;
    enemy.ReceiveMessage(Message(c.type, 1));
    EXPECT_EQ((enemy.statusFlags & CFightingMan::kParalysed) != 0, c.stillParalysed) << "type " << c.type;
    EXPECT_EQ(enemy.state, c.next) << "type " << c.type;
    enemy.statusFlags &= ~CFightingMan::kParalysed;
  }
  // Twenty single ticks in palsy must never change the state by themselves.
  for (int t = 0; t < 20; ++t) {
    Enter(enemy, UnitState<game::CUnitPalsy>());
    enemy.Tick(1);
    ASSERT_EQ(enemy.state, UnitState<game::CUnitPalsy>()) << "no step of its own";
  }
}

TEST_F(EnemyStates, OnlyTheLastEnemyDiesInSlowMotionWithTheCameraOnIt) {
  CFEnemy& first = Enemy(0);
  CFEnemy& last = Enemy(1);
  // 500 far exceeds the 50 HP, so the first enemy dies; with another enemy still standing there is
  // no death camera and no slow motion (divisor 1).
  first.ReceiveMessage(Message(FighterMessage::kHit, 500));
  EXPECT_EQ(first.state, UnitState<game::CUnitDie>());
  EXPECT_EQ(first.deathCamera, 0);
  EXPECT_EQ(first.Creature()->FrameDivisor(), 1);
  // The first death is played out; one more step marks it out of the fight and sets fade mode 2,
  // and CountEnemies(2) then gives 1.
  PlayOut(first);
  Step(first);
  EXPECT_NE(first.statusFlags & CFightingMan::kOutOfFight, 0);
  EXPECT_EQ(first.Creature()->FadeMode(), 2);
  EXPECT_EQ(battle->CountEnemies(2), 1);

  // The same killing hit on the remaining enemy turns on the death camera, slows both it and the
  // hero to a divisor of 32 and makes the battle camera follow its model node.
  last.ReceiveMessage(Message(FighterMessage::kHit, 500));
  EXPECT_EQ(last.state, UnitState<game::CUnitDie>());
  EXPECT_EQ(last.deathCamera, 1);
  EXPECT_EQ(last.Creature()->FrameDivisor(), 32);
  EXPECT_EQ(battle->Hero()->Creature()->FrameDivisor(), 32);
  EXPECT_EQ(game::CBattleCamera::Instance()->Followed(), last.ModelNode());
  // Bounded at 2000 steps, enough to play the whole slowed death sequence.
  for (int t = 0; t < 2000 && !(last.statusFlags & CFightingMan::kOutOfFight); ++t) Step(last);
  EXPECT_NE(last.statusFlags & CFightingMan::kOutOfFight, 0);
  // When the death ends, the camera flag, the divisor and the followed node are all reset, and
  // CountEnemies(2) reaches 2.
  EXPECT_EQ(last.deathCamera, 0);
  EXPECT_EQ(last.Creature()->FrameDivisor(), 1);
  EXPECT_EQ(game::CBattleCamera::Instance()->Followed(), 0u);
  EXPECT_EQ(battle->CountEnemies(2), 2);
}

// The death sets its slow motion as it reaches each third, once: a divisor another setter gives
// within a third (the second hero's special near its key frames) stays until the next third.
TEST_F(EnemyStates, TheDyingEnemySpeedsUpAsItReachesEachThirdOfItsDeath) {
  CFEnemy& enemy = Enemy();
  enemy.PerformAction(511);  // frames 10-20: thirds at 13 and 16
  enemy.Creature()->SetFrameDivisor(32);  // as the last enemy's death sequence sets it
  struct Case {
    int frame, setByAnother, divisor;
  };
  // Traced: frame 10 keeps 32, frame 11 enters the first third and sets 16, a 2 given at 12 stays,
  // frame 13 sets 4, a 2 given at 14 still holds at 15, and frame 16 sets 1.
  for (const Case c : {Case{10, 0, 32}, Case{11, 0, 16}, Case{12, 0, 16}, Case{12, 2, 2}, Case{13, 0, 4},
                       Case{14, 2, 2}, Case{15, 0, 2}, Case{16, 0, 1}}) {
    // The other setter's divisor is applied before the frame moves, as it would be between two
    // death steps.
    if (c.setByAnother) enemy.Creature()->SetFrameDivisor(c.setByAnother);
    enemy.Creature()->SetFrame(c.frame);
    game::DeathSlowMotion(enemy);
    EXPECT_EQ(enemy.Creature()->FrameDivisor(), c.divisor) << "frame " << c.frame;
  }
}

TEST_F(EnemyStates, EachEnemyKeepsItsOwnAttackOutcome) {
  CFEnemy& landed = Enemy(0);
  CFEnemy& missed = Enemy(1);
  // Both enemies are brought to the same start: no playing action, an empty queue, and the attack
  // state.
  for (CFEnemy* enemy : {&landed, &missed}) {
    PlayOut(*enemy);
    enemy->actionQueue.clear();
    Enter(*enemy, UnitState<game::CUnitDoingAttack>());
  }
  landed.hitLanded = 1;
  missed.hitLanded = 0;
  landed.Tick(1);
  // Ticked back to back, each enemy must read its own hitLanded: the one that landed resumes the
  // attack, the one that missed goes back to waiting.
  missed.Tick(1);  // the same tick, no creature step between
  EXPECT_EQ(landed.state, UnitState<game::CUnitResumeAttack>());
  EXPECT_EQ(missed.state, UnitState<game::CUnitWait>());
}

// Unlike EnemyStates, no battle is started in setup, so each test can write its style before
// calling Start(1).
class EnemyStyles : public EnemyTest {};

TEST_F(EnemyStyles, AnEnemyWithAttackKindFourAndEscapeOnlyNeverMovesByItself) {
  // Flags 4 and 11 are the only flags in this style.
  WriteStyle({4, 11});
  Start(1);
  CFEnemy& enemy = Enemy();
  const std::array<float, 3> start = PositionOf(enemy.ModelNode());
  bool approached = false;
  for (int t = 0; t < 300; ++t) {
    Step(enemy);
    approached = approached || enemy.state == UnitState<game::CUnitApproachAttackRange>();
    // Ids 97 to 110 cover every move MovementCandidates offers in the tables test; not one may be
    // queued in 300 steps.
    for (int id : enemy.actionQueue) ASSERT_TRUE(id < 97 || id > 110) << "queued move " << id;
  }
  EXPECT_TRUE(approached);
  // The enemy still goes through the approach state and turns to within 10 degrees of the hero,
  // but x and y stay where they started.
  EXPECT_LT(std::fabs(enemy.AngleTo(*battle->Hero())), 10.0f) << "it turns toward the hero";
  const std::array<float, 3> end = PositionOf(enemy.ModelNode());
  EXPECT_NEAR(end[0], start[0], 1e-3f);
  EXPECT_NEAR(end[1], start[1], 1e-3f);
}

TEST_F(EnemyStyles, AnEnemyWithMoveKindOneWalksTowardTheHero) {
  // With flag 1, the far move 104 that MovementCandidates(3, 1) offers must be playing within 300
  // steps; the loop stops at the first sighting.
  WriteStyle({1});
  Start(1);
  CFEnemy& enemy = Enemy();
  bool queuedMove = false;
  for (int t = 0; t < 300 && !queuedMove; ++t) {
    Step(enemy);
    queuedMove = enemy.Creature()->CurrentAction().id == 104;
  }
  EXPECT_TRUE(queuedMove);
}

}  // namespace
