// Key tracks traced frame by frame through the player: value tracks that hold, jump or ramp,
// event tracks, parents and targets looked up by name, and a waiting dialogue.
#include <cmath>

#include "cutscene_fixture.h"
#include "game/cutscene/camera_actors.h"
#include "game/cutscene/creature_actor.h"
#include "game/cutscene/key_tracks.h"
#include "game/cutscene/screen_actors.h"

namespace cutscene_test {
namespace {

using game::kActorCreature;
using game::kActorDialog;
using game::kActorFade;
using game::kActorTargetCamera;

// The values a read-out gives after each tick, one per frame from frame 0.
template <class ReadOut>
std::vector<float> trace(game::ScenePlayer& player, int frames, ReadOut readOut) {
  // Each tick comes before its read, so values[0] is the state after the tick that plays frame 0,
  // and the vector holds exactly frames entries.
  std::vector<float> values;
  for (int frame = 0; frame < frames; ++frame) {
    player.Tick();
    values.push_back(readOut());
  }
  return values;
}

// A single-actor scene; the default final frame of 30 outlasts each trace in this file that keeps
// the default, so none of them ends mid-trace.
SpScene oneActor(SpActor a, int finalFrame = 30) {
  SpScene scene;
  scene.finalFrame = finalFrame;
  scene.actors = {std::move(a)};
  return scene;
}

TEST_F(CutsceneTest, OpacityRampsOrHoldsAndLandsOnTheKey) {
  for (int jump : {0, 1}) {
    SCOPED_TRACE(jump);
    // Block 90 holds {jump flag, alpha}. With the flag 0 the alpha ramps from 1 at frame 0 to 0 at
    // frame 10, so frame 4 reads 1 - 0.1 x 4 = 0.6. With the flag 1 on the frame-0 key it holds at
    // 1 until the frame-10 key lands.
    game::ScenePlayer& player = play(oneActor(actor(kActorFade, "fade", {SpKey{90, 0, {jump, 1.0f}}, SpKey{90, 10, {0, 0.0f}}})));
    auto& fade = find<game::SFade>(player, kActorFade, "fade");
    const std::vector<float> alphas = trace(player, 12, [&] { return fade.GetAlpha(); });
    for (int frame = 0; frame < 10; ++frame)
      EXPECT_NEAR(alphas[static_cast<std::size_t>(frame)], jump ? 1.0f : 1.0f - 0.1f * static_cast<float>(frame), 1e-5f)
          << frame;
    // From frame 10 on, the value is exactly the last key's 0, and it stays there once the keys
    // run out.
    EXPECT_EQ(alphas[10], 0.0f);
    EXPECT_EQ(alphas[11], 0.0f);
  }
}

// A creature faded out by its opacity keys takes its ground shadow with it.
TEST_F(CutsceneTest, ACreaturesOpacityKeysReachItsShadow) {
  writeWalker();
  game::ScenePlayer& player = play(oneActor(creature("hero", {SpKey{90, 0, {0, 1.0f}}, SpKey{90, 4, {0, 0.0f}}})));
  auto& hero = find<game::SCreature>(player, kActorCreature, "hero");
  ASSERT_FALSE(hero.Body().Shadow().Blobs().empty());
  const QxNodeHandle blob = hero.Body().Shadow().Blobs()[0];
  const std::vector<float> shadow = trace(player, 5, [&] { return creature_test::nodeOf(blob)->options.opacity; });
  // With the creature fully opaque the shadow reads 0.99 rather than 1, so the ramp check starts
  // at frame 1, where the shadow follows the creature's alpha: frame 2 reads 1 - 0.25 x 2 = 0.5.
  EXPECT_FLOAT_EQ(shadow[0], 0.99f) << "an opaque creature's shadow";
  for (int frame = 1; frame < 4; ++frame)
    EXPECT_NEAR(shadow[static_cast<std::size_t>(frame)], 1.0f - 0.25f * static_cast<float>(frame), 1e-5f) << frame;
  // Frame 4 is the last key, so the shadow is fully gone.
  EXPECT_EQ(shadow[4], 0.0f);
}

TEST_F(CutsceneTest, FieldOfViewHoldsUntilAJumpKey) {
  for (int jump : {1, 0}) {
    SCOPED_TRACE(jump);
    // Block 130 holds {field of view, jump flag}, with the flag on the frame-15 key. With 1 the
    // view holds at 45 and then jumps at frame 15. With 0 it ramps (60 - 45) / 15 = 1 degree per
    // frame, so frame 7 reads 52.
    game::ScenePlayer& player =
        play(oneActor(actor(kActorTargetCamera, "cam", {SpKey{130, 0, {45.0f, 0}}, SpKey{130, 15, {60.0f, jump}}})));
    auto& camera = find<game::STCamera>(player, kActorTargetCamera, "cam");
    const std::vector<float> views = trace(player, 16, [&] { return camera.GetFieldOfView(); });
    for (int frame = 0; frame < 15; ++frame)
      EXPECT_NEAR(views[static_cast<std::size_t>(frame)], jump ? 45.0f : 45.0f + static_cast<float>(frame), 1e-3f) << frame;
    EXPECT_NEAR(views[15], 60.0f, 1e-3f);
  }
}

TEST_F(CutsceneTest, TranslateMovesEvenlyAndTurnsTowardItsTravel) {
  writeWalker();
  // The last three values of each 40 key give the position: x goes from 0 at frame 0 to 20 at
  // frame 20, one unit per frame.
  game::ScenePlayer& player = play(oneActor(creature("hero", {SpKey{40, 0, {0, 1, 5, 0.0f, 0.0f, 0.0f}},
                                                              SpKey{40, 20, {0, 0, 0, 20.0f, 0.0f, 0.0f}}})));
  auto& hero = find<game::SCreature>(player, kActorCreature, "hero");
  for (int frame = 0; frame <= 22; ++frame) {
    player.Tick();
    float position[3], forward[3];
    hero.GetPlacement(position, forward, nullptr);
    EXPECT_NEAR(position[0], static_cast<float>(std::min(frame, 20)), 1e-3f) << frame;
    // Facing -y at the start, the creature turns a fifth of a quarter turn per frame toward +x.
    const float turned = static_cast<float>(std::min(frame, 5)) * 18.0f * 3.14159265f / 180.0f;
    // From frame 5 the turn is 5 x 18 = 90 degrees, so forward is (1, 0), pointing along the
    // travel.
    EXPECT_NEAR(forward[0], std::sin(turned), 1e-3f) << frame;
    EXPECT_NEAR(forward[1], -std::cos(turned), 1e-3f) << frame;
  }
}

TEST_F(CutsceneTest, AFrameZeroKeyActsOncePerRewind) {
  game::ScenePlayer& player = play(oneActor(actor(kActorFade, "fade", {SpKey{0, 0, {0}}})));
  auto& fade = find<game::SFade>(player, kActorFade, "fade");
  player.Tick();
  EXPECT_EQ(fade.IsVisible(), 0);
  // The fade is shown again by hand, and the five ticks that follow play later frames and leave it
  // shown, so the frame-0 key is not applied again.
  fade.SetVisible(1);
  for (int i = 0; i < 5; ++i) player.Tick();
  EXPECT_EQ(fade.IsVisible(), 1);
  // Rewinding goes back to before frame 0, so the next tick plays the key again.
  player.Rewind();
  player.Tick();
  EXPECT_EQ(fade.IsVisible(), 0);
}

TEST_F(CutsceneTest, TheLaterOfTwoKeysAtOneFrameIsKept) {
  for (bool binary : {true, false}) {
    // Two 90 keys share frame 5, and the second, 0.7, replaces the first in either file form.
    game::ScenePlayer& player = play(oneActor(
        actor(kActorFade, "fade", {SpKey{90, 5, {1, 0.3f}}, SpKey{90, 5, {1, 0.7f}}, SpKey{190, 5, {1, 2, 3}}})), binary);
    const game::ActorTrack& track = *player.Tracks().begin()->second;
    EXPECT_EQ(track.Manager(game::kKeyOpaque)->KeyCount(), 1u);
    auto& fade = find<game::SFade>(player, kActorFade, "fade");
    // Six ticks with a dummy read just advance to frame 5, where the keys act.
    trace(player, 6, [] { return 0.0f; });
    EXPECT_NEAR(fade.GetAlpha(), 0.7f, 1e-6f);
    // The RGB key takes each channel modulo 256.
    EXPECT_EQ(fade.Quad().Blue(), 3);
  }
}

TEST_F(CutsceneTest, ParentsAreCreaturePartsOrNothing) {
  writeWalker();
  SpScene scene;
  scene.finalFrame = 10;
  scene.actors = {
      creature("hero"),
      actor(kActorTargetCamera, "onhand", {SpKey{35, 0, {2, "hero", "HAND"}}, SpKey{35, 3, {2, "NULL", ""}}}),
      actor(kActorTargetCamera, "nullfirst", {SpKey{35, 0, {2, "NULL", "x"}}}),
      actor(kActorTargetCamera, "oncamera", {SpKey{35, 0, {4, "nullfirst", "hand"}}}),
      actor(kActorTargetCamera, "nopart", {SpKey{35, 0, {2, "hero", "tail"}}}),
  };
  // Block 35 holds {mode, parent actor, part}. "HAND" finds the hero's "hand" part regardless of
  // case. A "NULL" parent, a camera named as the parent and a part the hero lacks each leave their
  // camera unparented.
  game::ScenePlayer& player = play(scene);
  auto& hero = find<game::SCreature>(player, kActorCreature, "hero");
  auto& onHand = find<game::STCamera>(player, kActorTargetCamera, "onhand");
  // The camera is placed in the world before the first tick, so the parenting at frame 0 can be
  // seen to keep its world position.
  QxNodeTranslate(onHand.GetNode(), 3.0f, 4.0f, 5.0f, 0);
  player.Tick();
  EXPECT_EQ(QxNodeGetParent(onHand.GetNode()), hero.Body().FindPart("hand"));
  EXPECT_EQ(onHand.GetParent(), &hero);
  float position[3];
  onHand.GetPlacement(position, nullptr, nullptr);
  // The camera stays where it stood in the world, under a hand that stands 5 up.
  EXPECT_NEAR(position[0], 3.0f, 1e-4f);
  EXPECT_NEAR(position[1], 4.0f, 1e-4f);
  EXPECT_NEAR(position[2], 5.0f, 1e-4f);
  float local[12];
  // Element 11 of the local matrix reads 0, because the hand's own height takes up the world
  // height of 5.
  QxNodeGetMatrix(onHand.GetNode(), local, 1);
  EXPECT_NEAR(local[11], 0.0f, 1e-4f);
  for (const char* name : {"nullfirst", "oncamera", "nopart"}) {
    auto& camera = find<game::STCamera>(player, kActorTargetCamera, name);
    EXPECT_EQ(QxNodeGetParent(camera.GetNode()), 0u) << name;
    EXPECT_EQ(camera.GetParent(), nullptr) << name;
  }
  // Three more ticks play frames 1 to 3, and the frame-3 key names "NULL" and detaches the camera.
  for (int i = 0; i < 3; ++i) player.Tick();
  EXPECT_EQ(QxNodeGetParent(onHand.GetNode()), 0u);
  EXPECT_EQ(onHand.GetParent(), nullptr);
}

TEST_F(CutsceneTest, LockingOnAMissingActorUnlocks) {
  writeWalker();
  SpScene scene;
  scene.finalFrame = 10;
  // Block 120 names a target: "hero" at frame 0 locks on, while "ghost" at frame 4 matches no
  // actor.
  scene.actors = {creature("hero"),
                  actor(kActorTargetCamera, "cam", {SpKey{120, 0, {"hero", 2, 1}}, SpKey{120, 4, {"ghost", 2, 0}}})};
  game::ScenePlayer& player = play(scene);
  auto& camera = find<game::STCamera>(player, kActorTargetCamera, "cam");
  player.Tick();
  EXPECT_EQ(camera.IsLocked(), 1);
  EXPECT_EQ(camera.Target(), player.FindActor(kActorCreature, "hero"));
  // These ticks play frames 1 to 4, and after the "ghost" key both the lock and the target are
  // cleared.
  for (int i = 0; i < 4; ++i) player.Tick();
  EXPECT_EQ(camera.IsLocked(), 0);
  EXPECT_EQ(camera.Target(), nullptr);
}

// A dialogue that waits from frame 3: keys, frame counter and target cameras hold while the
// creature keeps playing; the chosen answer reaches the holder at the end.
TEST_F(CutsceneTest, AWaitingDialogueHoldsTheTimeline) {
  writeWalker();
  // Block 150 at frame 3 starts entry "E01". Block 250 at frame 1 sets the text colour, with 300
  // taken modulo 256 to give 44.
  SpActor talker = actor(kActorDialog, "talker", {SpKey{150, 3, {"E01", 0, -1}}, SpKey{250, 1, {300, 2, 3}}});
  // The file is opened under the resource directory with a backslash separator, as the search
  // below checks.
  talker.file = "talk.dlg";
  SpScene scene;
  scene.finalFrame = 8;
  // The cam has 110 keys at frames 0 and 1 and 120 keys on the hero at frames 0 and 40. The fade
  // ramps from 0 to 0.8 over frames 0 to 8, so an unchanged alpha shows the hold.
  scene.actors = {
      talker, creature("hero"),
      actor(kActorTargetCamera, "cam",
            {SpKey{110, 0, {10.0f, 0.0f, 0.0f, 1}}, SpKey{110, 1, {0.0f, 10.0f, 0.0f, 1}}, SpKey{120, 0, {"hero", 2, 0}},
             SpKey{120, 40, {"hero", 2, 0}}}),
      actor(kActorFade, "fade", {SpKey{90, 0, {0, 0.0f}}, SpKey{90, 8, {0, 0.8f}}})};
  game::ScenePlayer& player = play(scene);
  auto& camera = find<game::STCamera>(player, kActorTargetCamera, "cam");
  auto& fade = find<game::SFade>(player, kActorFade, "fade");
  auto& hero = find<game::SCreature>(player, kActorCreature, "hero");
  EXPECT_NE(std::find(dialogLog->calls.begin(), dialogLog->calls.end(),
                      "open " + std::string("resource\\talk.dlg")),
            dialogLog->calls.end());
  // The ticks for frames 0 to 3 each return 0. The one at frame 3 starts the entry and leaves the
  // player paused.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(player.Tick(), 0);
  EXPECT_EQ(player.Frame(), 3);
  EXPECT_EQ(dialogLog->calls.back(), "decor 1");
  EXPECT_EQ(player.IsPaused(), 1);
  float held[3];
  camera.GetPlacement(nullptr, held, nullptr);
  const float alpha = fade.GetAlpha();
  const int creatureFrame = hero.Body().GetFrame();
  // Paused ticks return 1: the frame, the fade and the camera stay put, but the creature's
  // animation still advances.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(player.Tick(), 1);
  float after[3];
  camera.GetPlacement(nullptr, after, nullptr);
  EXPECT_EQ(player.Frame(), 3);
  EXPECT_EQ(fade.GetAlpha(), alpha);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], held[i]);
  EXPECT_NE(hero.Body().GetFrame(), creatureFrame);
  // The tick that sees the box done still runs paused; the next enters frame 4.
  dialogLog->busy = 0;
  dialogLog->chosen = 2;
  EXPECT_EQ(player.Tick(), 1);
  EXPECT_EQ(player.Frame(), 3);
  EXPECT_EQ(player.Tick(), 0);
  EXPECT_EQ(player.Frame(), 4);
  camera.GetPlacement(nullptr, after, nullptr);
  // Only once frame 4 plays does the camera's direction move on from the held one.
  EXPECT_NE(after[1], held[1]);
  // The text colour key took each channel modulo 256.
  EXPECT_NE(std::find(dialogLog->calls.begin(), dialogLog->calls.end(), "colour 44 2 3"), dialogLog->calls.end());
  // The holder runs until the final frame 8 ends the scene, and then it reports the answer 2 that
  // was set while the box was busy.
  while (holder->Tick(1)) {
  }
  EXPECT_EQ(holder->GetResult(), 2);
}

TEST_F(CutsceneTest, AStopCountHoldsTheBoxBeforeTheSceneWaits) {
  // Block 150 at frame 1 asks "Q1". The box's waiting mark is set at once, yet the scene plays on
  // and pauses only at frame 3, where the mark is cleared.
  SpActor talker = actor(kActorDialog, "talker", {SpKey{150, 1, {"Q1", 1, 2}}});
  talker.file = "ask.dlg";
  game::ScenePlayer& player = play(oneActor(talker, 20));
  player.Tick();
  player.Tick();  // frame 1: the question starts and the box is held
  EXPECT_EQ(dialogLog->calls[dialogLog->calls.size() - 2], "ask Q1");
  EXPECT_EQ(dialogLog->waitingMark, 1);
  EXPECT_EQ(player.IsPaused(), 0);
  // Five more ticks leave the frame at 3, because the scene stopped advancing there.
  for (int i = 0; i < 5; ++i) player.Tick();
  EXPECT_EQ(player.Frame(), 3);
  EXPECT_EQ(player.IsPaused(), 1);
  EXPECT_EQ(dialogLog->waitingMark, 0);
}

}  // namespace
}  // namespace cutscene_test
