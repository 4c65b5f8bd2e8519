// NPC actors and positional sounds of the running world: actors from written .MCB models and
// an NPC table, shared models, held and hidden actors, wandering and key paths, and the sound
// pool's switching by distance on every 16th tick.
#include <gtest/gtest.h>

#include <cstring>

#include "../components/mcb_sample.h"
#include "engine/assets/qx_assets.h"
#include "engine/audio/wave.h"
#include "game/components/mix_creature.h"
#include "game/data/msoul_resource.h"
#include "game/world/scene_world.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "scene_test_support.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/wave_writer.h"
#include "world_test_scenes.h"

namespace {

using namespace game;

// One NPC table row: the model file name and the id that a scene dummy's name is matched against.
struct NpcTestRow {
  std::string model;
  std::string id;
};

// 40-byte entries: the model name at byte 12, the id at byte 24.
std::vector<std::uint8_t> NpcTestTableBytes(const std::vector<NpcTestRow>& rows) {
  // The buffer starts zero-filled, and each copy is cut to its field's size by std::min, so a long
  // name cannot run into the next field.
  std::vector<std::uint8_t> bytes(rows.size() * kMsoulNpcBytes, 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::memcpy(&bytes[i * kMsoulNpcBytes + kNpcModelNameOffset], rows[i].model.data(),
                std::min(rows[i].model.size(), kNpcModelNameBytes));
    std::memcpy(&bytes[i * kMsoulNpcBytes + kNpcIdOffset], rows[i].id.data(), std::min(rows[i].id.size(), kNpcIdBytes));
  }
  return bytes;
}

// Play mode 2 with a random value. The held-actor test shows such an actor standing until it has
// counted that many updates, then walking.
formats::SbAnimation NpcWander(int randomValue) {
  formats::SbAnimation animation;
  animation.playMode = 2;
  animation.randomValue = randomValue;
  return animation;
}

// The same walker model is written under two file names, so tests can tell a shared load (one
// name) from separate loads (two names).
class NpcActorTest : public scene_testing::SceneTest {
 protected:
  NpcActorTest() {
    const std::vector<std::uint8_t> model = formats::mcbBinary(mcb_sample::walker());
    folder.write("creature/walker.mcb", model);
    folder.write("creature/other.mcb", model);
  }
  SceneWorld& Build(const formats::SbScene& scene, const std::vector<NpcTestRow>& rows) {
    // The old world is released before data is replaced, because the world is built from *data.
    world.reset();
    data = LoadBinary(formats::sbBinaryScene(scene));
    tableBytes = NpcTestTableBytes(rows);
    // The row count given to the table comes from rows, and the bytes stay in the fixture member
    // tableBytes.
    const MsoulTable table{static_cast<int>(rows.size()), tableBytes};
    world = std::make_unique<SceneWorld>(*data, &table);
    return *world;
  }
  // A ground object goes with the dummies so that actors have ground to stand on; the tests expect
  // z near 0 and kNpcOnGround.
  static formats::SbScene GroundScene(std::vector<formats::SbDummy> dummies) {
    formats::SbScene scene;
    scene.objects.push_back(world_test::Ground());
    scene.dummies = std::move(dummies);
    return scene;
  }

  std::vector<std::uint8_t> tableBytes;
  std::unique_ptr<SceneData> data;
  // Members are destroyed in reverse order, so world goes before data and tableBytes, which it was
  // built from.
  std::unique_ptr<SceneWorld> world;
};

TEST_F(NpcActorTest, DummiesBecomeActorsSharingOneLoadPerModel) {
  ASSERT_TRUE(session.started);
  // The "nobody" row matches no dummy, so guard1 matches row index 1 and GUARD2 matches "guard2"
  // in row index 3. "ghost" has no row, and "smith" uses the separately written other.mcb.
  SceneWorld& w = Build(GroundScene({{"guard1", {10, 20, 50}, {1, 0, 0}, NpcWander(5)},
                                     {"GUARD2", {-30, 0, 50}, {0, 0, 0}, NpcWander(5)},
                                     {"ghost", {0, 0, 0}, {0, 1, 0}, NpcWander(5)},
                                     {"smith", {0, 0, 0}, {0, 1, 0}, NpcWander(5)}}),
                        {{"walker", "nobody"}, {"walker", "guard1"}, {"WALKER", "guard2"}, {"other", "smith"}});
  ASSERT_EQ(w.ActorCount(), 4);
  const NpcActor& first = w.Actor(0);
  const NpcActor& second = w.Actor(1);
  // guard1 matched the second row, so npcNumber counts table rows from 1.
  EXPECT_EQ(first.Dummy()->npcNumber, 2);
  EXPECT_EQ(second.Dummy()->npcNumber, 3);  // ids match case-blind
  ASSERT_NE(first.Body()->Model(), nullptr);
  // The rows say "walker" and "WALKER", yet both actors point at the same model.
  EXPECT_EQ(second.Body()->Model(), first.Body()->Model());  // one load for both
  EXPECT_NE(w.Actor(3).Body()->Model(), first.Body()->Model());
  // Placed at the dummy on the ground, facing its direction (+y when none is given).
  EXPECT_EQ(first.Flags(), kWorldEntryPresent | kNpcOnGround);
  EXPECT_NEAR(first.Position()[0], 10.0f, 1e-4f);
  // The dummy stands at z 50, but the actor is placed down at the ground's height.
  EXPECT_NEAR(first.Position()[2], 0.0f, 1e-3f);
  EXPECT_EQ(second.Facing(), (std::array<float, 3>{0, 1, 0}));
  EXPECT_EQ(first.Action(), kNpcActionStand);
  // An id the table lacks leaves the actor inactive.
  EXPECT_EQ(w.Actor(2).Flags(), 0u);
  EXPECT_EQ(w.Actor(2).Body(), nullptr);
  EXPECT_TRUE(Traced("NPC ID no found: ghost "));
  w.Update(1);  // the inactive actor is skipped
  // Released in the same order as the members: world first, then data.
  world.reset();
  data.reset();
}

TEST_F(NpcActorTest, AHeldActorNeitherCountsNorWalksButAnimates) {
  ASSERT_TRUE(session.started);
  formats::SbAnimation path;
  path.positions = {{0, {0, 0, 0}}, {10, {100, 0, 0}}};
  path.playMode = 1;
  SceneWorld& w = Build(GroundScene({{"idler", {0, 0, 0}, {0, 1, 0}, NpcWander(3)}, {"runner", {0, 0, 0}, {0, 1, 0}, path}}),
                        {{"walker", "idler"}, {"walker", "runner"}});
  NpcActor& idler = w.Actor(0);
  NpcActor& runner = w.Actor(1);
  // Both actors are held: neither the wanderer's count nor the runner's path may advance.
  idler.SetHeld();
  runner.SetHeld();
  const int frame = idler.Body()->GetFrame();
  for (int i = 0; i < 5; ++i) w.Update(1);
  // The wait counter stays at zero through five updates while held.
  EXPECT_EQ(idler.FrameCounter(), 0);
  EXPECT_EQ(idler.Action(), kNpcActionStand);
  EXPECT_EQ(runner.PathState(), kNpcPathStart);
  EXPECT_NE(idler.Body()->GetFrame(), frame);  // the body keeps animating
  // Released, the wanderer counts to its random value and walks to a pick within 75 units.
  idler.ClearHeld();
  // A fixed seed makes the wanderer's random target the same on every run.
  platform::srand(7);
  // Three updates match NpcWander(3): once the count is reached, the wanderer starts walking.
  for (int i = 0; i < 3; ++i) w.Update(1);
  EXPECT_EQ(idler.Action(), kNpcActionWalk);
  // The target lies within 75 units on each axis; the extra half unit allows for rounding.
  EXPECT_LE(std::fabs(idler.Target()[0] - idler.Position()[0]), 75.5f);
  EXPECT_LE(std::fabs(idler.Target()[1] - idler.Position()[1]), 75.5f);
  runner.ClearHeld();
  // The first update after release sets the runner walking toward its next key. The second puts it
  // in motion toward key 1 at x = 100.
  w.Update(1);
  EXPECT_EQ(runner.Action(), kNpcActionWalk);
  EXPECT_EQ(runner.PathState(), kNpcPathNextKey);
  w.Update(1);
  EXPECT_EQ(runner.PathState(), kNpcPathMoving);
  EXPECT_EQ(runner.KeyIndex(), 1);
  EXPECT_EQ(runner.Target()[0], 100.0f);
}

TEST_F(NpcActorTest, AKeyPathFollowedExactlyBouncesAsDecided) {
  ASSERT_TRUE(session.started);
  formats::SbAnimation path = world_test::LineAnimation(1, true, 2);
  // followKey makes the actor carry kNpcFollowsKeys and move key by key along the path.
  path.followKey = true;
  SceneWorld& w = Build(GroundScene({{"ferry", {0, 0, 0}, {0, 1, 0}, path}}), {{"walker", "ferry"}});
  NpcActor& actor = w.Actor(0);
  ASSERT_EQ(actor.Flags() & kNpcFollowsKeys, kNpcFollowsKeys);
  w.Update(1);  // starts the path
  std::vector<int> visited;
  // Capped at 100 updates so that a path which never finishes cannot hang the test.
  for (int i = 0; i < 100 && actor.PathState() != kNpcPathFinished; ++i) {
    w.Update(1);
    visited.push_back(static_cast<int>(std::lround(actor.Position()[0])));
  }
  // Forward, back, forward, then the bounces are used up and the actor stands.
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4}));
  EXPECT_EQ(actor.Action(), kNpcActionStand);
  // The bounce count in the shared scene data is spent down to zero.
  EXPECT_EQ(data->dummies[0].animation->onceBounceValue, 0);
}

TEST_F(NpcActorTest, AHideDummyIsDisabledUntilEnabled) {
  ASSERT_TRUE(session.started);
  formats::SbAnimation hidden = NpcWander(5);
  hidden.hide = true;
  SceneWorld& w = Build(GroundScene({{"secret", {0, 0, 0}, {0, 1, 0}, hidden}}), {{"walker", "secret"}});
  NpcActor& actor = w.Actor(0);
  EXPECT_EQ(actor.Flags() & kWorldEntryDisabled, kWorldEntryDisabled);
  EXPECT_FALSE(IsWorldEntryActive(actor.Flags()));
  EXPECT_EQ(actor.Body()->IsVisible(), 0);
  w.SetVisible(true);
  // Showing the world does not show an actor that is still disabled.
  EXPECT_EQ(actor.Body()->IsVisible(), 0);
  // Actors are numbered from 1 here; the only actor is number 1.
  w.EnableNpcActor(1, true);
  EXPECT_TRUE(IsWorldEntryActive(actor.Flags()));
  EXPECT_EQ(actor.Body()->IsVisible(), 1);
  w.EnableNpcActor(1, false);
  EXPECT_EQ(actor.Body()->IsVisible(), 0);
}

TEST_F(NpcActorTest, ModelNamesLeavingTheFolderAreRefused) {
  ASSERT_TRUE(session.started);
  // A walker.mcb at the folder root that the refused names would otherwise reach.
  folder.write("walker.mcb", formats::mcbBinary(mcb_sample::walker()));
  SceneWorld& w = Build(GroundScene({{"a", {0, 0, 0}, {0, 1, 0}, NpcWander(5)},
                                     {"b", {0, 0, 0}, {0, 1, 0}, NpcWander(5)},
                                     {"c", {0, 0, 0}, {0, 1, 0}, NpcWander(5)}}),
                        {{"..\\walker", "a"}, {"\\walker", "b"}, {"missing", "c"}});
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(w.Actor(i).Body(), nullptr);
    EXPECT_EQ(w.Actor(i).Body()->Model(), nullptr);
  }
  EXPECT_TRUE(Traced("NPC model name refused"));
  // A model that does not load leaves a body that shows nothing.
  ASSERT_NE(w.Actor(2).Body(), nullptr);
  EXPECT_TRUE(w.Actor(2).Body()->RigidNodes().empty());
  // Updating, showing and disabling actors whose bodies have no model must run through without
  // trouble.
  for (int i = 0; i < 100; ++i) w.Update(3);
  w.SetVisible(true);
  w.EnableNpcActor(3, false);
}

class SoundPoolTest : public NpcActorTest {
 protected:
  // Writes a short wave file and points the engine's wave folder at it, so the trigger's wave name
  // "brook" can load.
  SoundPoolTest() {
    folder.write("waves/brook.wav", formats::writeWave({1, 8000, 16}, formats::pcm16({100, 200, 300})));
    QxDirSetWaves((folder.path / "waves").string().c_str());
  }
  // A node with no wave payload, or one the mixer reports no status for, counts as not playing.
  static bool Playing(QxHandle node) {
    const auto* wave = static_cast<const QxWave*>(NodeOf(node).payload.get());
    const auto status = wave ? platform::systemMixer().status(wave->buffer) : std::nullopt;
    return status && status->playing;
  }
  static const QxNode& NodeOf(QxHandle handle) { return scene_testing::NodeOf(handle); }
};

TEST_F(SoundPoolTest, ASlotStartsAndStopsOnceByDistanceOnEverySixteenthTick) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  formats::SbTrigger brook;
  brook.name = "brook";
  brook.kind = 3;
  brook.wave = "brook";
  brook.region = {{1000, 10, 1010, 0, 1000, -10, 990, 0}, 0, 100};
  formats::SbTrigger refused = brook;
  // A wave name stepping out of the wave folder; like the missing name below, it leaves its slot
  // silent.
  refused.wave = "..\\brook";
  formats::SbTrigger missing = brook;
  missing.wave = "nowhere";
  scene.triggers = {brook, refused, missing};
  SceneWorld& w = Build(scene, {});
  SceneSoundPool* pool = w.SoundPool();
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->Slots().size(), 3u);
  const SceneSoundPool::Slot& slot = pool->Slots()[0];
  // The region's four x,y pairs average to (1000, 0), and 50 lies halfway between its last two
  // values, 0 and 100.
  EXPECT_EQ(slot.position, (std::array<float, 3>{1000, 0, 50}));
  EXPECT_EQ(slot.flags, 0u);
  EXPECT_EQ(NodeOf(pool->Slots()[1].node).payload, nullptr);  // silent
  EXPECT_EQ(NodeOf(pool->Slots()[2].node).payload, nullptr);

  // near is 300 units from the slot and far is 600 units from it.
  const float near[3] = {700, 0, 50}, far[3] = {1600, 0, 50};
  pool->Tick(true, near);  // no listener yet: nothing
  QxNodeBegin(QX_NODE_GROUP);
  const QxHandle camera = QxNodeCreate(0);
  pool->AttachListener(camera);
  const QxHandle listener = pool->Listener();
  // Attaching the same camera again keeps the existing listener node.
  pool->AttachListener(camera);
  EXPECT_EQ(pool->Listener(), listener);
  for (int i = 1; i < 16; ++i) pool->Tick(true, near);
  EXPECT_FALSE(Playing(slot.node));
  pool->Tick(true, near);  // the 16th tick
  EXPECT_EQ(slot.flags, kWorldEntryPresent);
  EXPECT_TRUE(Playing(slot.node));
  // Nothing is sent again while the slot stays near.
  QxSoundNodeStop(slot.node);
  for (int i = 0; i < 16; ++i) pool->Tick(true, near);
  EXPECT_FALSE(Playing(slot.node));
  // Started again by hand. It plays on through fifteen far ticks until the counted tick stops it
  // and clears its flag.
  QxSoundNodePlay(slot.node, 1);
  for (int i = 1; i < 16; ++i) pool->Tick(true, far);
  EXPECT_TRUE(Playing(slot.node));
  pool->Tick(true, far);
  EXPECT_EQ(slot.flags, 0u);
  EXPECT_FALSE(Playing(slot.node));
  // Hiding the world stops the slots; showing restarts only the playing ones.
  for (int i = 0; i < 16; ++i) pool->Tick(true, near);
  w.SetVisible(false);
  EXPECT_FALSE(Playing(slot.node));
  w.SetVisible(true);
  EXPECT_TRUE(Playing(slot.node));
  QxNodeDestroy(camera);
}

}  // namespace
