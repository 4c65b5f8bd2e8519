// The waypoint walker's steps and the waypoint mover's wait, chase and catch, with an NPC
// actor of a written scene, the game object's mode and events, and the manual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "../components/mcb_sample.h"
#include "game/components/mix_creature.h"
#include "game/data/msoul_resource.h"
#include "game/flow/game_object.h"
#include "game/world/scene_world.h"
#include "game/world/waypoint_mover.h"
#include "manual_clock.h"
#include "platform/message_box.h"
#include "scene_test_support.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/story_tables_writer.h"
#include "world_test_scenes.h"

namespace {

using namespace game;

QxHandle MoverGroupNodeAt(float x, float y, float z) {
  QxNodeBegin(QX_NODE_GROUP);
  const QxHandle node = QxNodeCreate(0);
  QxNodeTranslate(node, x, y, z, 0);
  return node;
}

std::array<float, 3> MoverForwardOf(QxHandle node) {
  std::array<float, 3> forward{};
  QxNodeGetWorldFrame(node, nullptr, forward.data(), nullptr);
  return forward;
}

TEST(WaypointWalkerTest, AStepTurnsTowardThePointAndArrivalMovesOn) {
  testing_support::EngineSession session;
  ASSERT_TRUE(session.started);
  QxHandle node = MoverGroupNodeAt(0, 0, 0);
  QxNodeSetAxes(node, QX_AXIS_NEG_Y, QX_AXIS_POS_Z);  // as a creature's base node
  const float position[3] = {0, 0, 0};
  const float target[3] = {10, 10, 0};
  EXPECT_EQ(StepToward(node, position, MoverForwardOf(node).data(), target, 0.5f), 3);
  const auto forward = MoverForwardOf(node);
  EXPECT_NEAR(forward[0], std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(forward[1], std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(scene_testing::LocalMatrix(node)[9], 0.5f * std::sqrt(0.5f), 1e-4f);
  const float close[3] = {0.4f, -0.4f, 7};
  EXPECT_EQ(StepToward(node, position, forward.data(), close, 0.5f), 1);
  QxNodeDestroy(node);

  node = MoverGroupNodeAt(0, 0, 0);
  QxNodeSetAxes(node, QX_AXIS_NEG_Y, QX_AXIS_POS_Z);
  WaypointWalker walker;
  walker.Reset();
  EXPECT_EQ(walker.PointAt(0).position, (std::array<float, 3>{-1, -1, -1}));
  for (int i = 0; i < 25; ++i) walker.AddPoint(position);
  EXPECT_EQ(walker.PointCount(), WaypointWalker::kMaxPoints);
  walker.SetNode(node);
  EXPECT_EQ(walker.Step(), -1);  // the first point lies where the node stands
  EXPECT_EQ(walker.CurrentIndex(), 1);
  walker.GoTo(target);
  EXPECT_EQ(walker.Step(), 2);  // a step taken toward the go-to target
  EXPECT_FALSE(walker.TakeGoToReached());
  walker.GoTo(scene_testing::LocalMatrix(node).data() + 9);
  EXPECT_EQ(walker.Step(), 1);
  EXPECT_TRUE(walker.TakeGoToReached());
  EXPECT_FALSE(walker.TakeGoToReached());
  EXPECT_EQ(walker.CurrentIndex(), 1);
  QxNodeDestroy(node);
}

class WaypointMoverTest : public scene_testing::SceneTest {
 protected:
  WaypointMoverTest() {
    platform::setMessageBoxSink([](const std::string&, const std::string&) {});
    // A story of plain events that reaches the caught event of a scene whose events start at 100.
    formats::StoryTables story;
    story.events.resize(kMoverFirstEvent + kMoverCaughtEvent);
    formats::ResWriter writer;
    folder.write("resource/msoul.res", formats::addStoryTables(writer, story, {}).build());
    game = std::make_unique<CGameMain>();
    game->mode = 0;  // the field, where the mover runs
    game->firstEvent = kMoverFirstEvent;
    folder.write("creature/walker.mcb", formats::mcbBinary(mcb_sample::walker()));
    formats::SbScene scene;
    scene.objects.push_back(world_test::Ground());
    formats::SbAnimation idle;
    idle.playMode = 3;
    scene.dummies.push_back({"runner", {0, 0, 0}, {1, 0, 0}, idle});
    data = LoadBinary(formats::sbBinaryScene(scene));
    std::vector<std::uint8_t> table(40, 0);
    std::copy_n("walker", 6, table.begin() + 12);
    std::copy_n("runner", 6, table.begin() + 24);
    tableBytes = table;
    const MsoulTable npcs{1, tableBytes};
    world = std::make_unique<SceneWorld>(*data, &npcs);
    player = MoverGroupNodeAt(5, 0, 0);
    QxNodeSetAxes(player, QX_AXIS_POS_X, QX_AXIS_POS_Z);  // facing away from the actor
  }
  ~WaypointMoverTest() override {
    QxNodeDestroy(player);
    world.reset();
    game.reset();
    platform::setMessageBoxSink({});
  }
  static constexpr int kMoverFirstEvent = 100;
  static constexpr int kMoverCaughtEvent = 1049;  // of the scene

  NpcActor& Actor() const { return world->Actor(0); }
  void StartMover() { mover.Start(*world, Actor().Node(), player, world->Terrain(), 0); }
  // How often the caught event has run (event number firstEvent + 1049 is the story's event one less).
  int CaughtRuns() const { return game->eventRunner->RunCountOf(kMoverFirstEvent + kMoverCaughtEvent - 1); }
  // How often the scene's first event (number firstEvent + 0) has run, as the mover reads it.
  void SetEventZeroRuns(int runs) { game->eventRunner->SetRunCount(0, runs); }

  testing_support::ManualClock clock{1000};
  std::unique_ptr<CGameMain> game;
  std::vector<std::uint8_t> tableBytes;
  std::unique_ptr<SceneData> data;
  std::unique_ptr<SceneWorld> world;
  QxHandle player = 0;
  WaypointActorMover mover;
};

TEST_F(WaypointMoverTest, AnUnseenActorWaitsFiveSecondsThenACatchFiresTheEventAndLiftsIt) {
  ASSERT_TRUE(session.started);
  ASSERT_TRUE(IsWorldEntryActive(Actor().Flags()));
  StartMover();
  EXPECT_EQ(mover.Route().PointCount(), 3);
  EXPECT_EQ(mover.Update(), 0);
  EXPECT_TRUE(mover.IsArmed());
  EXPECT_FALSE(mover.IsRunning());
  clock.advanceSeconds(4.9);
  mover.Update();
  EXPECT_FALSE(mover.IsRunning());
  clock.advanceSeconds(0.2);
  mover.Update();
  ASSERT_TRUE(mover.IsRunning());

  EXPECT_EQ(mover.Update(), 0);  // the player stands within 8: caught
  EXPECT_TRUE(mover.WasCaught());
  EXPECT_EQ(mover.Outcome(), WaypointActorMover::kOutcomeCaught);
  EXPECT_EQ(CaughtRuns(), 1);
  EXPECT_NEAR(scene_testing::LocalMatrix(Actor().Node())[11], 600.0f, 1e-3f);
  EXPECT_TRUE(Actor().IsHeld());
  EXPECT_FALSE(IsWorldEntryActive(Actor().Flags()));
  EXPECT_EQ(Actor().Body()->IsVisible(), 0);
  EXPECT_EQ(mover.Tries(), 2);
  EXPECT_FALSE(mover.IsRunning());
}

TEST_F(WaypointMoverTest, AFarPlayerOrAnotherModeLeavesTheMoverIdle) {
  ASSERT_TRUE(session.started);
  StartMover();
  QxNodeTranslate(player, 101, 0, 0, 0);
  mover.Update();
  EXPECT_FALSE(mover.IsArmed());
  QxNodeTranslate(player, 5, 0, 0, 0);
  game->mode = 5;
  mover.Update();
  EXPECT_FALSE(mover.IsArmed());
  // Seen: the player turns toward the actor.
  game->mode = 0;
  QxNodeSetAxes(player, QX_AXIS_NEG_X, QX_AXIS_POS_Z);
  mover.Update();
  EXPECT_FALSE(mover.IsArmed());
}

TEST_F(WaypointMoverTest, TheChaseEndsWhenEventZeroRanOnceAndAfterThreeCatches) {
  ASSERT_TRUE(session.started);
  StartMover();
  SetEventZeroRuns(1);
  EXPECT_EQ(mover.Update(), 1);  // home, and the scene's first event ran once
  SetEventZeroRuns(0);
  mover.Reset();
  for (int catchNumber = 0; catchNumber < 3; ++catchNumber) {
    world->EnableNpcActor(1, true);
    mover.Halt();  // back home, as the game flow puts a caught actor back
    // The player looks at the actor once, which disarms the wait, then turns away again.
    QxNodeSetAxes(player, QX_AXIS_NEG_X, QX_AXIS_POS_Z);
    mover.Update();
    EXPECT_FALSE(mover.IsArmed());
    QxNodeSetAxes(player, QX_AXIS_POS_X, QX_AXIS_POS_Z);
    mover.Update();
    clock.advanceSeconds(5.1);
    mover.Update();
    ASSERT_TRUE(mover.IsRunning()) << catchNumber;
    mover.Update();
  }
  EXPECT_EQ(mover.Tries(), 0);
  EXPECT_EQ(CaughtRuns(), 3);
  // With no tries left nothing runs again.
  mover.Update();
  clock.advanceSeconds(10);
  mover.Update();
  mover.Update();
  EXPECT_FALSE(mover.IsRunning());
  EXPECT_EQ(CaughtRuns(), 3);
}

}  // namespace
