// The party: speeds from the members, the motion of each key combination, walking on the
// ground, blocking, and what each leader kind chooses.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <string>
#include <vector>

#include "game/components/pelthorn.h"
#include "game/flow/party.h"
#include "party_fixture.h"

namespace {

using party_test::FieldTest;
using party_test::SpeedHero;

// LeaderSpeeds takes the highest attribute 43 among the first three party members, counting a
// value below 10 as 100, and scales a base walk of 4.345 by that value over 100. The slow speed is
// the same factor times 1.23. For {50, 60, 70, 200} the fourth member's 200 is ignored, so walk is
// 4.345 × 0.7 ≈ 3.04. Kinds 6 and 9 get a walk of 0 whatever the members.
TEST(PartySpeeds, TheBestOfTheFirstThreeMembersSetsTheSpeedAndLowValuesMeanFullSpeed) {
  struct Case {
    std::vector<int> speeds;  // attribute 43 of heroes 1, 2, ...
    int kind;
    float walk;
  };
  const Case cases[] = {
      {{}, 1, 4.345f},                // no members: 100
      {{5, 9}, 1, 4.345f},            // all below 10: 100
      {{50, 120}, 1, 4.345f * 1.2f},  // the best member
      {{50, 60, 70, 200}, 3, 4.345f * 0.7f},  // the fourth member does not count
      {{120}, 6, 0.0f},
      {{120}, 9, 0.0f},
  };
  for (const Case& c : cases) {
    // A local database, so the global one the fixtures share is left untouched; hero i+1 is both
    // the soul's id and the i-th member.
    game::CGameDataBase database;
    for (std::size_t i = 0; i < c.speeds.size(); ++i) {
      database.heroSouls.push_back(SpeedHero(static_cast<int>(i) + 1, c.speeds[i]));
      database.party.members.push_back(static_cast<int>(i) + 1);
    }
    const game::PartySpeeds speeds = game::LeaderSpeeds(c.kind, database);
    EXPECT_NEAR(speeds.walk, c.walk, 1e-4f) << c.kind << " " << c.speeds.size();
    // Checked for every case, including the still kinds, where 0 / 4.345 × 1.23 is again 0.
    EXPECT_NEAR(speeds.slow, c.walk / 4.345f * 1.23f, 1e-4f);
  }
}

// Bit 1 moves along the facing, 8 against it, and 2 and 4 across it (to +x and −x when facing +y).
// Two neighbouring bits give a diagonal of length 10, split as 7.07 each way. Opposing bits (9, 6,
// 15) cancel and, like 0, return false with the motion written as zero, which the 99 start values
// catch.
TEST(PartyMotion, EachKeyCombinationMovesAlongOrAcrossTheFacing) {
  const float forward[2] = {0.0f, 1.0f};
  struct Case {
    int bits;
    bool moves;
    float x, y;
  };
  const Case cases[] = {
      {1, true, 0, 10},         {8, true, 0, -10},         {2, true, 10, 0},        {4, true, -10, 0},
      {3, true, 7.07f, 7.07f},  {5, true, -7.07f, 7.07f},  {10, true, 7.07f, -7.07f}, {12, true, -7.07f, -7.07f},
      {0, false, 0, 0},         {9, false, 0, 0},          {6, false, 0, 0},        {15, false, 0, 0},
  };
  for (const Case& c : cases) {
    float motion[2] = {99, 99};
    EXPECT_EQ(game::PartyMotionForBits(c.bits, 10.0f, forward, motion), c.moves) << c.bits;
    EXPECT_NEAR(motion[0], c.x, 1e-4f) << c.bits;
    EXPECT_NEAR(motion[1], c.y, 1e-4f) << c.bits;
  }
}

TEST_F(FieldTest, TheLeaderWalksOnTheGroundByItsSpeedAndDiagonallyAtSevenTenths) {
  Start();
  game::Party& party = PlaceLeader(1);
  ASSERT_NE(party.Body(), nullptr);
  float forward[3];
  party.GetLeaderPlacement(nullptr, forward);
  ASSERT_NEAR(forward[1], 1.0f, 1e-4f);

  party.SetMoveState(game::kPartyForward);
  // Step takes the key bits and a frame count: at speed attribute 100, two frames give y = 2 ×
  // 4.345 = 8.69.
  EXPECT_EQ(party.Step(1, 2), 1);
  EXPECT_NEAR(LeaderPosition()[1], 2 * 4.345f, 1e-3f);
  EXPECT_NEAR(LeaderPosition()[0], 0.0f, 1e-3f);

  const auto before = LeaderPosition();
  EXPECT_EQ(party.Step(3, 1), 1);  // forward and right
  // A diagonal step keeps the same length, so each axis gets 4.345 × 0.707 ≈ 3.07.
  EXPECT_NEAR(LeaderPosition()[0] - before[0], 4.345f * 0.707f, 1e-3f);
  EXPECT_NEAR(LeaderPosition()[1] - before[1], 4.345f * 0.707f, 1e-3f);

  // Straight at the ground's edge the step is refused and the leader stays.
  party.Place(game::kPartyForward, std::array<float, 3>{0, 1999, 0}.data(), forward, World().Terrain());
  // From y 1999 one forward step would pass the ground's edge, so Step returns 0 and the position
  // is not touched.
  EXPECT_EQ(party.Step(1, 1), 0);
  EXPECT_NEAR(LeaderPosition()[1], 1999.0f, 1e-3f);
}

TEST_F(FieldTest, AStepOffTheGroundAtAnAngleSlidesAlongItsEdge) {
  Start();
  game::Party& party = PlaceLeader(1);
  const float diagonal[3] = {0.6f, 0.8f, 0.0f};
  // Facing (0.6, 0.8) from y 1998, the step's 0.8 part would leave the ground. Only the part along
  // the edge, 4.345 × 0.6 ≈ 2.61 in x, is kept and y stays at 1998, yet Step still reports a move.
  party.Place(game::kPartyForward, std::array<float, 3>{0, 1998, 0}.data(), diagonal, World().Terrain());
  EXPECT_EQ(party.Step(1, 1), 1);
  const auto at = LeaderPosition();
  EXPECT_NEAR(at[0], 4.345f * 0.6f, 1e-2f);  // the step's component along the edge
  EXPECT_NEAR(at[1], 1998.0f, 1e-2f);
}

TEST_F(FieldTest, LeadersOfKindsSixAndNineAndABusyPartyDoNotMove) {
  Start();
  // Kinds 6 and 9 have a walk speed of 0, so three forward frames leave them at y 0 even though
  // they are asked to move.
  for (int kind : {6, 9}) {
    game::Party& party = PlaceLeader(kind);
    party.SetMoveState(game::kPartyForward);
    party.Step(1, 3);
    EXPECT_NEAR(LeaderPosition()[1], 0.0f, 1e-4f) << kind;
  }
  game::Party& party = PlaceLeader(1);
  // A busy party refuses the step outright, returning 0, whatever its move state.
  party.busy = 1;
  party.SetMoveState(game::kPartyForward);
  EXPECT_EQ(party.Step(1, 3), 0);
  EXPECT_NEAR(LeaderPosition()[1], 0.0f, 1e-4f);
}

TEST_F(FieldTest, AnObjectWithinSixteenUnitsOrASwitchedOnBlockingAreaStopsTheStep) {
  Start();
  game::Party& party = PlaceLeader(1);
  // An object at (0, 22): a step is refused when it would end less than 16 from it.
  party.SetScene({{{0.0f, 22.0f, 0.0f}}}, {}, {});
  party.SetMoveState(game::kPartyForward);
  EXPECT_EQ(party.Step(1, 1), 1);  // 4.3 ahead: 17.7 from the object
  EXPECT_EQ(party.Step(1, 1), 0);  // 8.7 ahead would be 13.3 from it
  // The refused step also puts the party back to standing, which is why the move state is set
  // again before each later step.
  EXPECT_EQ(party.MoveState(), game::kPartyStand);
  EXPECT_NEAR(LeaderPosition()[1], 4.345f, 1e-3f);

  game::PartyArea area;
  area.kind = game::Party::kBlockingAreaKind;
  area.region.corners = {0, 20, 10, 10, 0, 0, -10, 10};  // a diamond around (0, 10)
  area.region.zMin = -5;
  area.region.zMax = 5;
  party.SetScene({}, {area}, {});
  party.SetMoveState(game::kPartyForward);
  // From y 4.345 the next step would end at 8.69, inside the diamond (|x| + |y − 10| = 1.31 ≤ 10),
  // so it is refused while the area is on.
  EXPECT_EQ(party.Step(1, 1), 0);
  // The same area switched off no longer blocks the same step.
  area.on = false;
  party.SetScene({}, {area}, {});
  party.SetMoveState(game::kPartyForward);
  EXPECT_EQ(party.Step(1, 1), 1);
}

TEST_F(FieldTest, TheLeaderKindChoosesTheHeroStoryEventsRangesAndASeparateBody) {
  Start();
  // Kind 3 makes hero 2 the first member and writes the kind into that soul's headValue. It also
  // sets the prologue and final events, the distance limits and an encounter factor of 1, with the
  // walking body leading.
  game::Party& party = PlaceLeader(3);
  EXPECT_EQ(game::g_gameDataBase.party.members.front(), 2);
  EXPECT_EQ(game::g_gameDataBase.FindMainManSoul(2)->headValue, 3);
  EXPECT_EQ(game->prologueEvent, 1594);
  EXPECT_EQ(game->finalEvent, 1679);
  EXPECT_EQ(game->distanceLimits[0], 200.0f);
  EXPECT_EQ(game->distanceLimits[1], 100.0f);
  EXPECT_EQ(party.encounterFactor, 1);
  EXPECT_TRUE(party.idleActions.empty());
  EXPECT_EQ(party.CurrentLeader(), party.Body());

  // Kind 6 switches to hero 1, lifts the distance limits to FLT_MAX and sets the encounter factor
  // to 0. It leads with a separate body that stays hidden.
  PlaceLeader(6);
  EXPECT_EQ(game::g_gameDataBase.party.members.front(), 1);
  EXPECT_EQ(game->prologueEvent, 135);
  EXPECT_EQ(game->distanceLimits[0], FLT_MAX);
  EXPECT_EQ(game->distanceLimits[1], FLT_MAX);
  ASSERT_NE(party.SeparateBody(), nullptr);
  EXPECT_EQ(party.SeparateBody()->IsVisible(), 0);
  EXPECT_EQ(party.CurrentLeader(), party.SeparateBody());
  EXPECT_EQ(party.encounterFactor, 0);

  // Kind 7 has no current leader and turns encounters off; kind 2 turns them back on and brings
  // idle action 12.
  PlaceLeader(7);
  EXPECT_EQ(party.CurrentLeader(), nullptr);
  EXPECT_TRUE(game->encountersOffByLeader);
  PlaceLeader(2);
  EXPECT_EQ(party.idleActions, std::vector<int>{12});
  EXPECT_FALSE(game->encountersOffByLeader);

  // Kinds outside 1 to 9 are refused by both setters, and the kind stays 2.
  for (int kind : {0, 10, -1}) {
    EXPECT_EQ(party.SetLeaderKind(kind, game.get()), 0) << kind;
    EXPECT_EQ(party.SetLeaderModel(kind, 1), 0) << kind;
  }
  EXPECT_EQ(party.LeaderKind(), 2);
}

TEST_F(FieldTest, TheSameKindKeepsTheBodyAndANewKindTakesTheOldPlacement) {
  Start();
  game::Party& party = PlaceLeader(1, 30.0f, 40.0f);
  const game::CMPelthorn* body = party.Body();
  // Asking for the kind already set keeps the very same body object.
  EXPECT_EQ(party.SetLeaderModel(1, 1), 1);
  EXPECT_EQ(party.Body(), body);
  // A new kind builds a new body, yet it stands where the old one did and leaderNode follows the
  // new body.
  EXPECT_EQ(party.SetLeaderModel(2, 1), 1);
  EXPECT_NE(party.Body(), nullptr);
  EXPECT_EQ(party.leaderNode, party.Body()->BaseNode());
  EXPECT_NEAR(LeaderPosition()[0], 30.0f, 1e-3f);
  EXPECT_NEAR(LeaderPosition()[1], 40.0f, 1e-3f);
}

TEST_F(FieldTest, AFallDropsTheLeaderAndTheNextStepSetsItBackOnTheGround) {
  Start();
  game::g_gameDataBase.party.members = {1};
  game::Party& party = PlaceLeader(1);
  // Fall puts the party in the falling state and drops the leader to z −100.
  party.Fall();
  EXPECT_EQ(party.MoveState(), game::kPartyFalling);
  EXPECT_NEAR(LeaderPosition()[2], -100.0f, 1e-3f);
  party.Body()->StartAction(0, 0, game::CGCBMixCreature::kStartNow);
  // Each pass advances the body's action by one frame and steps the party with no keys, for at
  // most 12 frames. Step keeps returning 1 until the leader is set back standing at z 0.
  for (int i = 0; i < 12 && party.MoveState() == game::kPartyFalling; ++i) {
    party.Body()->Update(1);
    EXPECT_EQ(party.Step(0, 1), 1);
  }
  EXPECT_EQ(party.MoveState(), game::kPartyStand);
  EXPECT_NEAR(LeaderPosition()[2], 0.0f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(FieldTest, TheLeaderIsSetUpFromTheHeroChoiceAndChangedOnlyToKindsOneToNine) {
  Start(GroundScene());
  // With hero choice 2, SetupLeader makes hero 2 the only member and gives kind 3, the same
  // pairing PlaceLeader(3) showed above.
  game->heroChoice = 2;
  ASSERT_EQ(game::SetupLeader(*game), 1);
  EXPECT_EQ(game::g_gameDataBase.party.members, std::vector<std::int32_t>{2});
  EXPECT_EQ(game->party.LeaderKind(), 3);
  EXPECT_EQ(game->leaderBody, game->party.Body()->BaseNode());
  const game::CMPelthorn* body = game->party.Body();

  // Kinds outside 1 to 9 return 0; the current kind returns 1 without rebuilding the body.
  for (int kind : {0, 10, 255, -3}) EXPECT_EQ(game::ChangeLeaderKind(*game, kind), 0) << kind;
  EXPECT_EQ(game::ChangeLeaderKind(*game, 3), 1);  // the current kind: nothing changes
  EXPECT_EQ(game->party.Body(), body);
  // Kind 9 leads with its separate body and makes hero 1 the first member.
  EXPECT_EQ(game::ChangeLeaderKind(*game, 9), 1);
  EXPECT_EQ(game->party.LeaderKind(), 9);
  EXPECT_EQ(game->leaderBody, game->party.SeparateBody()->BaseNode());
  EXPECT_EQ(game::g_gameDataBase.party.members.front(), 1);

  // A loaded party keeps its leader's kind.
  game::g_gameDataBase.FindMainManSoul(1)->headValue = 5;
  // The hero choice is still 2, yet SetupLeader now takes kind 5 from the first member's
  // headValue.
  ASSERT_EQ(game::SetupLeader(*game), 1);
  EXPECT_EQ(game->party.LeaderKind(), 5);
}

// Kind 9's separate body, only ever shown as the menu's figure, does not load: its loader tells
// the file and the kind is applied whole, the walking body leading in its place; the game goes on.
TEST_F(FieldTest, AKindWhoseSeparateBodyDoesNotLoadLeadsWithItsWalkingBody) {
  Start(GroundScene());
  std::vector<std::string> told;  // the boxes naming a model (the fixture lacks the models' textures)
  platform::setMessageBoxSink([&told](const std::string&, const std::string& text) {
    if (text.find(".MCB") != std::string::npos) told.push_back(text);
  });
  // Walk02.MCB is the one file whose loss the single box below reports when kind 9 is set; the
  // other kinds' bodies still load.
  ASSERT_TRUE(std::filesystem::remove(folder.path / "creature/Walk02.MCB"));
  ASSERT_EQ(game::SetupLeader(*game), 1);
  // The change still succeeds. The kind's rules apply (no distance limits, a walk of 0), while the
  // walking body leads and leaderBody points at its node.
  EXPECT_EQ(game::ChangeLeaderKind(*game, 9), 1);
  EXPECT_EQ(told, std::vector<std::string>{"Error to load creature\\Walk02.MCB!"});
  EXPECT_FALSE(game->Ending());
  const game::Party& party = game->party;
  EXPECT_EQ(party.LeaderKind(), 9);
  EXPECT_EQ(party.SeparateBody(), nullptr);
  ASSERT_NE(party.Body(), nullptr);
  EXPECT_EQ(party.CurrentLeader(), party.Body());
  EXPECT_EQ(game->leaderBody, party.Body()->BaseNode());
  EXPECT_EQ(game->distanceLimits[0], FLT_MAX);  // the kind's rules
  EXPECT_EQ(party.Speeds().walk, 0.0f);
}

}  // namespace
