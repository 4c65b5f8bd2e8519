// The running world on the headless engine, built from scenes of the scene writer: the
// object lists and boxes, the animated objects' counts, occluders, facing objects, morphs,
// trigger links, lights, the terrain and the scene file of the battle.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/components/see_through.h"
#include "game/world/scene_file.h"
#include "game/world/scene_object_info.h"
#include "game/world/scene_world.h"
#include "platform/random.h"
#include "scene_test_support.h"
#include "tools/formats/environment_writer.h"
#include "world_test_scenes.h"

namespace {

using namespace game;
using scene_testing::LocalMatrix;
using scene_testing::NodeOf;
using world_test::AnimatedSquare;
using world_test::BoxMesh;
using world_test::FlatSquare;
using world_test::Ground;
using world_test::LineAnimation;

// Loads a writer-built scene and builds a SceneWorld over it. Build replaces the data and the
// world together.
class SceneWorldTest : public scene_testing::SceneTest {
 protected:
  SceneWorld& Build(const formats::SbScene& scene, bool text = false) {
    // The old world is destroyed before the data it was built from is replaced.
    world.reset();
    // With text set, the scene goes through the text writer and the text loader instead of the
    // binary pair.
    data = text ? LoadText(formats::sbTextScene(scene)) : LoadBinary(formats::sbBinaryScene(scene));
    world = std::make_unique<SceneWorld>(*data, nullptr);
    return *world;
  }
  // The frames an animated entry is applied at while it plays (at most 100 updates).
  std::vector<int> PlayedFrames(int index) {
    // The first update starts the entry. Each loop turn then records the current frame and updates
    // once more, stopping when the state leaves kAnimatedPlaying or after 100 turns.
    std::vector<int> frames;
    const AnimatedEntry& entry = world->Animated()[static_cast<std::size_t>(index)];
    world->Update(1);
    for (int i = 0; i < 100 && entry.state == kAnimatedPlaying; ++i) {
      frames.push_back(entry.frame);
      world->Update(1);
    }
    return frames;
  }
  // Returns the node of the first object with this name, or 0 when there is none.
  QxHandle NodeNamed(const std::string& name) const {
    for (int i = 0; i < world->ObjectCount(); ++i)
      if (world->Object(i).name == name) return world->Object(i).node;
    return 0;
  }

  std::unique_ptr<SceneData> data;
  std::unique_ptr<SceneWorld> world;
};

// Ground leaves the table; sky01, mill, !sign, ?pillar and _door become objects 0 to 4. The
// scroll, the parameter and the "!", "?" and "_" prefixes then place them in Scrolls, Spins,
// Facing, Occluders and Animated, as checked below.
TEST_F(SceneWorldTest, SortsObjectsIntoTheirListsWithBoxesAndFlags) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  scene.objects.push_back(Ground());
  formats::SbObject sky = FlatSquare("sky01", 0, 0, 100, 500);
  sky.scroll = std::array<float, 2>{0.5f, 0.25f};
  scene.objects.push_back(sky);
  formats::SbObject mill = FlatSquare("mill", 10, 0, 4);
  mill.parameter = 15.0f;
  scene.objects.push_back(mill);
  scene.objects.push_back(FlatSquare("!sign", 50, 0, 2));
  scene.objects.push_back(BoxMesh("?pillar", {100, 0, 50}, {10, 20, 50}));
  scene.objects.push_back(AnimatedSquare("_door", LineAnimation(1, false, 0)));
  SceneWorld& w = Build(scene);

  // The terrain leaves the table: hidden, drawn as wire, walkable.
  ASSERT_EQ(w.ObjectCount(), 5);
  EXPECT_NE(w.Terrain(), 0u);
  EXPECT_EQ(NodeOf(w.TerrainNode()).visible, 0);
  EXPECT_EQ(NodeOf(w.TerrainNode()).drawMode, 2);
  float height = -1.0f;
  const float above[3] = {100.0f, 100.0f, 50.0f};
  // Returns 1 for a point above the ground, so the terrain was built from the object that left the
  // table.
  EXPECT_EQ(QxTerrainGetHeight(w.Terrain(), above, &height), 1);

  EXPECT_EQ(w.Object(0).name, "sky01");
  EXPECT_EQ(w.SkyNode(), w.Object(0).node);
  EXPECT_EQ(w.Box(0).flags, kWorldEntryPresent | kWorldEntrySkyOrMountain);
  EXPECT_EQ(NodeOf(w.SkyNode()).options.fog, 0);
  EXPECT_EQ(NodeOf(w.SkyNode()).options.zWrite, 0);
  EXPECT_EQ(NodeOf(w.SkyNode()).options.lighting, 0);
  ASSERT_EQ(w.Scrolls().size(), 1u);
  EXPECT_EQ(w.Scrolls()[0].objectIndex, 0);
  ASSERT_EQ(w.Spins().size(), 1u);
  EXPECT_EQ(w.Spins()[0].objectIndex, 1);
  EXPECT_EQ(w.Facing(), (std::vector<std::uint16_t>{2}));
  ASSERT_EQ(w.Occluders().size(), 1u);
  EXPECT_EQ(w.Occluders()[0].objectIndex, 3);
  ASSERT_EQ(w.Animated().size(), 1u);
  EXPECT_EQ(w.Animated()[0].objectIndex, 4);

  // Boxes in world space: centre and half extents of the node's world box.
  EXPECT_EQ(w.Box(3).flags, kWorldEntryPresent);
  // ?pillar was made with centre (100, 0, 50) and half sizes (10, 20, 50), and both come back
  // unchanged.
  EXPECT_NEAR(w.Box(3).centre[0], 100.0f, 1e-3f);
  EXPECT_NEAR(w.Box(3).centre[2], 50.0f, 1e-3f);
  EXPECT_NEAR(w.Box(3).halfExtents[0], 10.0f, 1e-3f);
  EXPECT_NEAR(w.Box(3).halfExtents[1], 20.0f, 1e-3f);
  EXPECT_NEAR(w.Box(3).halfExtents[2], 50.0f, 1e-3f);

  // One update scrolls the sky's texture and spins the mill a further 15 degrees.
  int count = 0, stride = 0;
  // vertices points into the mesh, so reads after Update see the scrolled values. Words 6 and 7 of
  // vertex 0 are its u and v.
  const float* vertices = QxMeshGetVertices(w.SkyNode(), &count, nullptr, &stride);
  ASSERT_NE(vertices, nullptr);
  const float u = vertices[6], v = vertices[7];
  // Two updates scroll u by 2 × 0.5 = 1 and v by 2 × 0.25 = 0.5. They turn the mill 2 × 15 = 30
  // degrees, so |m[1]| = sin 30° = 0.5; the sign is not checked.
  w.Update(1);
  w.Update(1);
  EXPECT_FLOAT_EQ(vertices[6], u + 1.0f);
  EXPECT_FLOAT_EQ(vertices[7], v + 0.5f);
  const std::vector<float> spun = LocalMatrix(w.Object(1).node);
  EXPECT_NEAR(std::fabs(spun[1]), std::sin(30.0f * std::numbers::pi_v<float> / 180.0f), 1e-4f);

  // A disabled object is skipped by every step and by showing.
  w.Box(0).flags |= kWorldEntryDisabled;
  w.Update(1);
  EXPECT_FLOAT_EQ(vertices[6], u + 1.0f);
  QxNodeSetVisible(w.Object(0).node, 0);
  // SetVisible(true) shows the mill but leaves the terrain node hidden.
  w.SetVisible(true);
  EXPECT_EQ(NodeOf(w.Object(1).node).visible, 1);
  EXPECT_EQ(NodeOf(w.TerrainNode()).visible, 0);
}

// Each case plays a line animation whose frames run up to 4, with the node ending at x = 4. The
// frames applied while playing are compared.
TEST_F(SceneWorldTest, BounceAndOnceCountsAsDecided) {
  ASSERT_TRUE(session.started);
  struct Case {
    bool bounce;
    int value;
    std::vector<int> frames;
    std::uint8_t endState;
  };
  const std::vector<int> pass{1, 2, 3, 4};
  // A repeat value of 3 gives three passes of 1 to 4 with a 0 between passes. Values 0 and 1 both
  // give one pass.
  const std::vector<int> thrice{1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4};
  // A bounce value of 2: forward, back, forward, then the bounces are used up.
  const Case cases[] = {{true, 2, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4}, kAnimatedBouncesUsed},
                        {false, 0, pass, kAnimatedRepeatsUsed},
                        {false, 1, pass, kAnimatedRepeatsUsed},
                        {false, 3, thrice, kAnimatedRepeatsUsed}};
  for (const Case& c : cases) {
    formats::SbScene scene;
    scene.objects.push_back(AnimatedSquare("_door", LineAnimation(1, c.bounce, c.value)));
    Build(scene, true);
    ASSERT_EQ(world->Animated().size(), 1u);
    EXPECT_EQ(PlayedFrames(0), c.frames) << "bounce " << c.bounce << " value " << c.value;
    EXPECT_EQ(world->Animated()[0].state, c.endState);
    // The scene's count reads 0 after playing, so the world spends it in the loaded SceneData
    // itself.
    EXPECT_EQ(data->objects[0].animation->onceBounceValue, 0);
    // The last applied frame placed the node and its box at the end of the line.
    EXPECT_NEAR(LocalMatrix(world->Object(0).node)[9], 4.0f, 1e-5f);
    EXPECT_NEAR(world->Box(0).centre[0], 4.0f, 1e-5f);
  }
}

TEST_F(SceneWorldTest, RotationKeysBetweenKeysGiveTheSlerpedTurn) {
  ASSERT_TRUE(session.started);
  formats::SbAnimation turn;
  // Two keys a quarter turn apart about z, at frames 0 and 10.
  turn.rotations = {{0, 0.0f, {0, 0, 1}}, {10, std::numbers::pi_v<float> / 2.0f, {0, 0, 1}}};
  turn.playMode = 1;
  formats::SbScene scene;
  scene.objects.push_back(AnimatedSquare("_fan", turn));
  Build(scene, true);
  // The first update starts the object; each later one applies a frame and steps on.
  for (int i = 0; i < 6; ++i) world->Update(1);
  // Six updates reach the middle of the turn, π/4. The diagonal then holds cos(π/4) ≈ 0.7071, and
  // m[8] stays 1 for a turn about z. Five more updates reach the full key, where |m[1]| = sin(π/2)
  // = 1.
  const std::vector<float> half = LocalMatrix(world->Object(0).node);
  for (int i = 0; i < 5; ++i) world->Update(1);
  const std::vector<float> quarter = LocalMatrix(world->Object(0).node);
  const float c = std::cos(std::numbers::pi_v<float> / 4.0f);
  EXPECT_NEAR(std::fabs(quarter[1]), 1.0f, 1e-4f);
  EXPECT_NEAR(half[0], c, 1e-4f);
  EXPECT_NEAR(half[4], c, 1e-4f);
  EXPECT_NEAR(half[8], 1.0f, 1e-4f);
  // Halfway, turned the same way as the full key.
  EXPECT_NEAR(half[1], std::copysign(c, quarter[1]), 1e-4f);
  // m[3] = -m[1] together with equal diagonal entries means a pure turn about z with no scale.
  EXPECT_NEAR(half[3], -half[1], 1e-4f);
}

TEST_F(SceneWorldTest, TriggerSwitchFromFrameZeroReturnsTheAnimationOnlyWithItems) {
  ASSERT_TRUE(session.started);
  formats::SbAnimation withItems = LineAnimation(0, false, 0);
  withItems.items = {{7, 1, 2}};
  formats::SbScene scene;
  scene.objects.push_back(AnimatedSquare("_chest", withItems));
  scene.objects.push_back(AnimatedSquare("_gate", LineAnimation(0, false, 0)));
  Build(scene, true);
  world->Update(1);  // "Past" objects wait for their switch
  EXPECT_EQ(world->Animated()[0].state, kAnimatedWaiting);
  // TriggerSwitch starts the waiting entry at this index. It returns its animation only when that
  // animation has items, and the chest has already stepped to frame 1.
  const SceneAnimation* chest = world->TriggerSwitch(0);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->items[0].id, 7);
  EXPECT_EQ(world->Animated()[0].frame, 1);
  EXPECT_EQ(world->TriggerSwitch(0), nullptr);  // already running
  EXPECT_EQ(world->TriggerSwitch(1), nullptr);  // no items
  EXPECT_EQ(world->Animated()[1].state, kAnimatedPlaying);
  // Indices outside Animated(), 2 and -1, give nullptr.
  EXPECT_EQ(world->TriggerSwitch(2), nullptr);
  EXPECT_EQ(world->TriggerSwitch(-1), nullptr);
}

// The line from the eye at x = -100 to the player at x = 100 crosses the house box at the origin;
// the line to the aside player at y = 300 does not. Opacity is written only when the crossing
// state changes, so a hand-set alpha survives a repeat call with the same state.
TEST_F(SceneWorldTest, AnOccluderFadesOnceAndReturnsOnce) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  scene.objects.push_back(BoxMesh("?house", {0, 0, 50}, {20, 20, 50}));
  Build(scene);
  const QxHandle house = world->Object(0).node;
  const float eye[3] = {-100, 0, 40}, player[3] = {100, 0, 40}, aside[3] = {100, 300, 40};
  world->FadeOccluders(eye, player);
  EXPECT_FLOAT_EQ(NodeOf(house).options.opacity, game::kSeeThroughOpacity);
  QxNodeSetAlpha(house, 0.5f);  // a second crossing sets nothing again
  world->FadeOccluders(eye, player);
  EXPECT_FLOAT_EQ(NodeOf(house).options.opacity, 0.5f);
  world->FadeOccluders(eye, aside);
  EXPECT_FLOAT_EQ(NodeOf(house).options.opacity, 1.0f);
  QxNodeSetAlpha(house, 0.5f);
  world->FadeOccluders(eye, aside);
  EXPECT_FLOAT_EQ(NodeOf(house).options.opacity, 0.5f);
}

TEST_F(SceneWorldTest, FacingObjectsTurnTowardThePoint) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  formats::SbObject sign = FlatSquare("!sign", 0, 0, 2);
  sign.matrix = formats::SbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 5};
  scene.objects.push_back(sign);
  Build(scene);
  // 10 units along +y from the sign's position (10, 20).
  const float point[3] = {10, 30, 0};  // straight along +y
  world->FaceObjects(point);
  const std::vector<float> m = LocalMatrix(world->Object(0).node);
  // The rotation becomes -1, -1, 1 on the diagonal while the position (10, 20, 5) is kept.
  EXPECT_EQ(m, (std::vector<float>{-1, 0, 0, 0, -1, 0, 0, 0, 1, 10, 20, 5}));
  const float onTop[3] = {10, 20, 99};  // no horizontal offset: left as it is
  world->FaceObjects(onTop);
  EXPECT_EQ(LocalMatrix(world->Object(0).node), m);
}

TEST_F(SceneWorldTest, MorphPlayersBindInOrderAndStepByInterval) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  scene.objects.push_back(FlatSquare("M_grass", 0, 0, 2));
  scene.objects.push_back(FlatSquare("M_extra", 0, 0, 2));
  formats::SbMorph morph;
  morph.frames = 3;
  morph.vertexCount = 6;  // more than the mesh has: only its four vertices move
  morph.interval = 1;     // two ticks a frame
  // Each morph vertex is x = frame number, y = vertex index and z = 9, so the applied frame can be
  // read off the positions.
  for (int frame = 1; frame < 3; ++frame)
    for (int vertex = 0; vertex < 6; ++vertex) morph.data.insert(morph.data.end(), {float(frame), float(vertex), 9});
  scene.morphs.push_back(morph);
  Build(scene, true);
  ASSERT_EQ(world->Morphs().size(), 1u);  // the second "M_" object has no morph
  const MorphPlayer& player = world->Morphs()[0];
  // Bound to object 0, the first "M_" object in order.
  EXPECT_EQ(player.ObjectIndex(), 0);
  // Frame 0 took the mesh's own positions.
  EXPECT_FLOAT_EQ(data->morphs[0].frames[3], 1.0f);  // vertex 1 at x = +1
  int stride = 0;
  // stride is the floats per vertex, used to index each vertex's position.
  const float* vertices = QxMeshGetVertices(world->Object(0).node, nullptr, nullptr, &stride);
  world->Update(1);
  EXPECT_EQ(player.Frame(), 0);
  world->Update(1);
  EXPECT_EQ(player.Frame(), 1);
  // After two updates frame 1 is applied: vertex 3 gets y = 3, its index, and z = 9.
  EXPECT_FLOAT_EQ(vertices[stride * 3 + 1], 3.0f);
  EXPECT_FLOAT_EQ(vertices[stride * 3 + 2], 9.0f);
  world->Update(5);  // two and a half frames: 1 -> 3 wraps to 0
  EXPECT_EQ(player.Frame(), 0);
  // Frame 0 restores the mesh's own x of +1 for vertex 1.
  EXPECT_FLOAT_EQ(vertices[stride * 1 + 0], 1.0f);
}

// Names match on their first eleven characters, case-sensitively. "_lever_0001b" links to
// "_lever_0001a" at Animated index 0, and "_gate_west" links to index 1. "nothing" and
// "_Gate_west" find no match.
TEST_F(SceneWorldTest, TriggersLinkAnimatedObjectsByTheirFirstElevenCharacters) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  scene.objects.push_back(FlatSquare("plain", 0, 0, 2));
  scene.objects.push_back(AnimatedSquare("_lever_0001a", LineAnimation(0, false, 0)));
  scene.objects.push_back(AnimatedSquare("_gate_west", LineAnimation(0, false, 0)));
  formats::SbTrigger trigger;
  trigger.name = "switch1";
  trigger.objectNames = {"_gate_west", "_lever_0001b", "nothing", "_Gate_west"};
  scene.triggers.push_back(trigger);
  Build(scene, true);
  EXPECT_EQ(data->triggers[0].animatedIndex, (std::array<int, 4>{1, 0, game::kTriggerNotLinked, game::kTriggerNotLinked}));
}

// There are 258 animated objects. "_a257" has Animated index 257, which does not fit the byte the
// link is kept in, so it stays unlinked; "_a255" links at 255.
TEST_F(SceneWorldTest, AnAnimatedObjectBeyondTheIndexByteIsNotLinked) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  for (int i = 0; i < 258; ++i) {
    formats::SbObject object = AnimatedSquare("_a" + std::to_string(i), LineAnimation(0, false, 0));
    scene.objects.push_back(object);
  }
  formats::SbTrigger trigger;
  trigger.name = "far";
  trigger.objectNames = {"_a257", "_a255"};
  scene.triggers.push_back(trigger);
  Build(scene);
  ASSERT_EQ(world->Animated().size(), 258u);
  EXPECT_EQ(data->triggers[0].animatedIndex[0], game::kTriggerNotLinked);
  EXPECT_EQ(data->triggers[0].animatedIndex[1], 255);
}

// The flame has four frames and interval 0. The world's box takes half the quad's size from the
// material's ambient values.
TEST_F(SceneWorldTest, BillboardsStartBelowTheirFrameCountAndAdvanceByInterval) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  formats::SbObject flame;
  flame.name = "flame";
  flame.materials.push_back({});
  flame.materials[0].texture = "fire01";
  flame.materials[0].frames = 4;
  flame.materials[0].interval = 0;
  flame.vertices = {{{-1, 0, 0}, {}, {}}, {{1, 0, 0}, {}, {}}, {{1, 0, 4}, {}, {}}, {{-1, 0, 4}, {}, {}}};
  scene.objects.push_back(flame);
  Build(scene);
  ASSERT_EQ(world->Billboards().size(), 1u);
  EXPECT_EQ(world->Billboards()[0].interval, 0);
  EXPECT_NEAR(world->Box(0).halfExtents[0], world->Object(0).materials[0].ambient[0] / 2.0f, 1e-6f);
  EXPECT_NEAR(world->Box(0).halfExtents[2], world->Object(0).materials[0].ambient[1] / 2.0f, 1e-6f);
  world->Update(1);
  EXPECT_EQ(world->Billboards()[0].counter, 0);  // interval 0: a frame every update
  // The random start frame stays below the frame count, even for the largest draw.
  EXPECT_EQ(SceneBillboardStartFrame(0, 4), 0);
  EXPECT_EQ(SceneBillboardStartFrame(16384, 4), 2);
  // The largest draw gives the frame count less one, for both 4 and 255 frames.
  EXPECT_EQ(SceneBillboardStartFrame(platform::kRandMax, 4), 3);
  EXPECT_EQ(SceneBillboardStartFrame(platform::kRandMax, 255), 254);
}

// Scene light kinds 0, 1 and 5 come out as engine kinds 2, 3 and 1. Range, intensity, and a colour
// above 1 pass through unchanged.
TEST_F(SceneWorldTest, LightsTakeTheirKindsAndPlacement) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  formats::SbLight sun{"sun", 0, {0, 0, 900}, {1, 0, 0}, {1.5f, 0.5f, 0.25f}, 0.7f, 5000, 0, 0};  // a warm sun
  formats::SbLight spot{"spot", 1, {10, 20, 30}, {0, 1, 0}, {1, 1, 1}, 1.0f, 400, 20, 40};
  formats::SbLight lamp{"lamp", 5, {1, 2, 3}, {0, 0, -1}, {1, 1, 1}, 1.0f, 300, 0, 0};
  scene.lights = {sun, spot, lamp};
  Build(scene, true);
  ASSERT_EQ(world->Lights().size(), 3u);
  const int kinds[3] = {2, 3, 1};
  for (int i = 0; i < 3; ++i) {
    // The cast checks that each node's payload is a light.
    const auto* light = dynamic_cast<const QxLightPayload*>(NodeOf(world->Lights()[i]).payload.get());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->kind, kinds[i]);
    EXPECT_FLOAT_EQ(light->range, scene.lights[static_cast<std::size_t>(i)].range);
  }
  const auto* sunLight = dynamic_cast<const QxLightPayload*>(NodeOf(world->Lights()[0]).payload.get());
  EXPECT_FLOAT_EQ(sunLight->intensity, 0.7f);
  EXPECT_FLOAT_EQ(sunLight->colour[0], 1.5f);
  EXPECT_FLOAT_EQ(sunLight->colour[1], 0.5f);
  float position[3], forward[3];
  QxNodeGetWorldFrame(world->Lights()[1], position, forward, nullptr);
  EXPECT_NEAR(position[1], 20.0f, 1e-4f);
  EXPECT_NEAR(forward[1], 1.0f, 1e-4f);
  QxNodeGetWorldFrame(world->Lights()[0], nullptr, forward, nullptr);
  EXPECT_NEAR(forward[2], 1.0f, 1e-4f);  // kind 2 points along +z whatever the scene says
  // Destroying the world releases three live nodes, one per light of this scene, which has no
  // objects.
  const int before = g_nodes.live;
  world.reset();
  EXPECT_EQ(g_nodes.live, before - 3);
}

// Without shadow outlines no point is in a region. After rebuilding with the 10 × 10 square, (5,
// 5) is inside and (15, 5) is outside.
TEST_F(SceneWorldTest, PointInRegionFollowsTheShadowChains) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  Build(scene);
  const float point[3] = {5, 5, 0};
  EXPECT_EQ(world->TestPointInRegion(point), 0);
  scene.shadowOutlines = {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}};
  Build(scene);
  EXPECT_EQ(world->TestPointInRegion(point), 1);
  const float outside[3] = {15, 5, 0};
  EXPECT_EQ(world->TestPointInRegion(outside), 0);
}

// ApplyAnimationFrames places each object at its stored frame without stepping it. Frame 3 puts
// the door and its box at x = 3, and the lift's direction is reset to 0.
TEST_F(SceneWorldTest, ApplyAnimationFramesSetsRestoredFramesWithoutAdvancing) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  scene.objects.push_back(AnimatedSquare("_door", LineAnimation(0, false, 0)));
  scene.objects.push_back(AnimatedSquare("_lift", LineAnimation(0, false, 0)));
  Build(scene);
  world->Animated()[0].frame = 3;
  world->Animated()[1].direction = 1;
  world->ApplyAnimationFrames();
  EXPECT_EQ(world->Animated()[0].frame, 3);
  EXPECT_NEAR(LocalMatrix(world->Object(0).node)[9], 3.0f, 1e-5f);
  EXPECT_NEAR(world->Box(0).centre[0], 3.0f, 1e-5f);
  EXPECT_EQ(world->Animated()[1].direction, 0);
}

// The environment file and the battle scene are written into the fixture's folder, where
// OpenBattleScene finds the scene under BattleScene.
TEST_F(SceneWorldTest, SceneFileBuildsTheBattleSceneWithItsEnvironmentAndNoActors) {
  ASSERT_TRUE(session.started);
  formats::EnvironmentEntry entry;
  entry.name = "arena";
  entry.record.ambient = {10, 20, 30};
  folder.write("environment.dat", formats::environmentFile({entry}));
  formats::SbScene scene;
  scene.objects.push_back(Ground());
  scene.objects.push_back(FlatSquare("rock", 5, 5, 2));
  scene.dummies.push_back({"guard", {0, 0, 0}, {0, 1, 0}, LineAnimation(1, false, 0)});
  folder.write("BattleScene/arena.sb", formats::sbBinaryScene(scene));
  // Every node made inside the scope must be freed with the file, as checked at the end.
  const int before = g_nodes.live;
  {
    auto file = SceneFile::OpenBattleScene("arena");
    EXPECT_EQ(file->Data().name, "arena.sb");
    // The directory comes back with a backslash, though the file was written under a slash.
    EXPECT_EQ(file->Data().directory, "BattleScene\\");
    EXPECT_EQ(file->World(), nullptr);
    ASSERT_EQ(file->Data().objects.size(), 2u);
    // Hidden before building; the built world shows it again.
    QxNodeSetVisible(file->Data().objects[1].node, 0);
    SceneWorld& built = file->BuildWorld();
    // BuildWorld builds once and returns the same world on later calls.
    EXPECT_EQ(&file->BuildWorld(), &built);
    ASSERT_NE(built.Environment(), nullptr);
    EXPECT_EQ(built.Environment()->Ambient(), (std::array<std::uint8_t, 3>{10, 20, 30}));
    EXPECT_NE(built.Terrain(), 0u);
    // The ground leaves the table, so only the rock remains.
    EXPECT_EQ(built.ObjectCount(), 1);
    EXPECT_EQ(NodeOf(built.Object(0).node).visible, 1);  // shown
    EXPECT_EQ(built.ActorCount(), 0);
    EXPECT_EQ(built.SoundPool(), nullptr);
    EXPECT_EQ(file->Data().dummies.size(), 1u);
    EXPECT_EQ(file->Data().dummies[0].npcNumber, 0);  // no resource: the dummy stays no actor
  }
  EXPECT_EQ(g_nodes.live, before);
}

TEST_F(SceneWorldTest, ObjectInfoKeepsTheNameAndSplitsVertexColours) {
  ASSERT_TRUE(session.started);
  formats::SbScene scene;
  formats::SbObject rock = FlatSquare("rock", 0, 0, 2);
  rock.colours = true;
  for (std::size_t i = 0; i < rock.vertices.size(); ++i) rock.vertices[i].colour = {1.0f, 0.5f, float(i) / 4.0f};
  scene.objects.push_back(rock);
  Build(scene, true);
  // Names follow one another, each ended by a null character. Init takes the first name and
  // returns where the next one starts.
  const char names[] = "rock\0tree";
  SceneObjectInfo info;
  const char* next = info.Init(world->Object(0).node, names);
  EXPECT_EQ(info.name, "rock");
  EXPECT_STREQ(next, "tree");
  // A null node with no names gives nullptr.
  EXPECT_EQ(SceneObjectInfo().Init(0, nullptr), nullptr);
  info.BuildVertexRecords();
  ASSERT_EQ(info.vertexCount, 4);
  ASSERT_EQ(info.colours.size(), 4u);
  // Channels are scaled by 255 and truncated: green 0.5 gives 127 from 127.5, and blue for vertex
  // 1 gives 63 from 63.75. Alpha is 255 throughout.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(info.colours[i].alpha, 255);
    EXPECT_EQ(info.colours[i].red, 255);
    EXPECT_EQ(info.colours[i].green, 127);
    EXPECT_EQ(info.colours[i].blue, static_cast<std::uint8_t>(float(i) / 4.0f * 255.0f));
  }
  // An info built on node 0 builds no colours.
  SceneObjectInfo none;
  none.Init(0, "nothing");
  none.BuildVertexRecords();
  EXPECT_TRUE(none.colours.empty());
}

TEST_F(SceneWorldTest, SkyEffectsFollowTheEyeAndTickOverThePoint) {
  ASSERT_TRUE(session.started);
  formats::EnvironmentEntry wet;
  wet.name = "test";
  wet.record.effects = 0x2;  // rain
  folder.write("environment.dat", formats::environmentFile({wet}));
  formats::SbScene scene;
  Build(scene);
  const float eye[3] = {100, 0, 10}, direction[3] = {0, 1, 0}, leader[3] = {0, 0, -40};
  // Before an environment is attached, both calls do nothing.
  world->UpdateSkyEffects(eye, direction);  // no environment yet: nothing
  world->TickSkyEffects(0, leader);
  world->AttachEnvironment(std::make_unique<SceneEnvironment>(data->name));
  CQRain& rain = world->Environment()->Rain();
  ASSERT_TRUE(rain.IsActive());
  world->UpdateSkyEffects(eye, direction);
  // The centre is 80 ahead along the direction and 60 above the eye: (100, 0 + 80, 10 + 60).
  EXPECT_EQ(rain.SpawnCentre(), (std::array<float, 3>{100, 80, 70}));
  // The drops fall to the leader's height and then start again at the centre's height.
  const int before = rain.DropCount();
  for (int i = 0; i < 40; ++i) world->TickSkyEffects(0, leader);
  EXPECT_GT(rain.DropCount(), before);
  // No checked drop sits more than 6 below the leader's z of -40.
  for (int i = 1; i < rain.DropCount(); ++i) EXPECT_GE(rain.DropPosition(i)[2], leader[2] - 6.0f);
}

TEST_F(SceneWorldTest, ARefusedSceneGivesAnEmptyWorld) {
  ASSERT_TRUE(session.started);
  // The binary loader refuses these three bytes. The world built over that data has no objects or
  // terrain, and update, showing and the region test still run on it.
  data = LoadBinary({1, 2, 3});
  world = std::make_unique<SceneWorld>(*data, nullptr);
  EXPECT_EQ(world->ObjectCount(), 0);
  EXPECT_EQ(world->Terrain(), 0u);
  world->Update(1);
  world->SetVisible(true);
  const float point[3] = {};
  EXPECT_EQ(world->TestPointInRegion(point), 0);
}

}  // namespace
