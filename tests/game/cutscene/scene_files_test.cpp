// Cut-scene files and the holder: both forms of one scene, records read past, the holder's
// timing, and damaged files refused with the player cleared.
#include <climits>
#include <cmath>
#include <sstream>

#include "cutscene_fixture.h"
#include "game/cutscene/screen_actors.h"

namespace cutscene_test {
namespace {

using game::kActorCamera;
using game::kActorFade;
using game::kActorMusic;
using game::kActorTargetCamera;
using game::kActorViewport;

// A scene of every kind the loader makes, with records that make no actor in between.
SpScene mixedScene() {
  // Mixes actors the loader keeps with a plain-camera record, a record of type 77 and a viewport
  // that repeats order 5; none of these three makes an actor.
  SpScene scene;
  scene.finalFrame = 12;
  SpActor skipped = SpActor{};
  skipped.type = kActorCamera;
  skipped.name = "oldcam";
  skipped.keys = {SpKey{0, 0, {1}}, SpKey{130, 4, {30.0f, 0}}};
  SpActor unknown = skipped;
  unknown.type = 77;
  unknown.keyword = "LIGHTNING";
  unknown.name = "flash";
  SpActor board = SpActor{};
  board.type = game::kActorBoard;
  board.name = "sign";
  board.file = "sign";
  board.counts[0] = 0;
  board.counts[1] = 40;
  board.counts[2] = 20;
  board.keys = {SpKey{210, 0, {0.5f, 0.0f, 0.0f, 0}}};  // the text form has no jump
  scene.actors = {
      actor(kActorFade, "fade", {SpKey{90, 0, {0, 1.0f}}, SpKey{90, 10, {0, 0.0f}}, SpKey{190, 3, {255, 0, 0}}}),
      skipped,
      actor(kActorTargetCamera, "cam", {SpKey{130, 0, {45.0f, 0}}, SpKey{110, 5, {1.0f, 2.0f, 3.0f, 1}}}),
      unknown,
      viewport("second", 5, "cam"),
      viewport("first", 1, "cam"),
      viewport("again", 5, "cam"),
      actor(kActorMusic, "music", {SpKey{80, 2, {0, 3, 1}}}),
      board,
  };
  // The board, last in the list, also gets a block-0 key at frame 1.
  scene.actors.back().keys.push_back(SpKey{0, 1, {0}});
  return scene;
}

// Actor types and names in player order, each with its tracks and their keys' blocks.
std::string describe(const game::ScenePlayer& player) {
  // Prints the final frame and then, for each track, every key id from 0 to 260 that has a
  // manager, with its key count and each key's written block in hex at its frame, so two loads can
  // be compared as strings.
  std::ostringstream out;
  out << "final " << player.FinalFrame() << "\n";
  for (const auto& [type, track] : player.Tracks()) {
    out << type << " " << track->Actor()->Name() << ":";
    for (int id = 0; id <= 260; ++id)
      if (const game::SKeyManager* manager = track->Manager(id)) {
        out << " " << id << "x" << manager->KeyCount();
        for (int frame = manager->FirstKeyFrame(); frame <= manager->LastKeyFrame(); ++frame)
          if (game::SKey* key = manager->FindKeyAt(frame)) {
            out << "@" << frame << "=";
            std::ostringstream block;
            key->Write(block, 1);
            // Bytes go out unpadded, so the hex is only fit for comparing two descriptions, not
            // for reading back.
            for (unsigned char c : block.str()) out << std::hex << int(c) << std::dec;
          }
      }
    out << "\n";
  }
  return out.str();
}

TEST_F(CutsceneTest, BothFormsGiveTheSameActorsAndKeys) {
  const SpScene scene = mixedScene();
  // The same scene, written in binary and in text form, must load to identical descriptions.
  const std::string binary = describe(play(scene, true, "mixed"));
  const std::string text = describe(play(scene, false, "mixed"));
  EXPECT_EQ(binary, text);
  EXPECT_NE(binary.find("4 cam: 110x1"), std::string::npos) << binary;
  // The records that make no actor are read past, keys included; the duplicate viewport
  // order makes none.
  game::ScenePlayer& player = *holder->Player();
  // Six actors are made: fade, cam, second, first, music and board; oldcam, flash and again are
  // not.
  EXPECT_EQ(player.Actors().size(), 6u);
  EXPECT_EQ(player.FindActor(kActorCamera, "oldcam"), nullptr);
  EXPECT_EQ(player.FindActor(kActorViewport, "again"), nullptr);
  std::vector<int> orders;
  for (const auto& [order, view] : player.Viewports()) {
    orders.push_back(order);
    EXPECT_EQ(view->Camera(), player.FindActor(kActorTargetCamera, "cam"));
  }
  // Viewports come back ordered by number, 1 then 5, with "second" holding 5 and "again" dropped.
  EXPECT_EQ(orders, (std::vector<int>{1, 5}));
  EXPECT_EQ(std::string(find<game::SViewPort>(player, kActorViewport, "first").Name()), "first");
  const int* rect = find<game::SViewPort>(player, kActorViewport, "first").Rect();
  EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{0, 0, 640, 240}));
  EXPECT_EQ(player.EngineCameras().size(), 1u);
}

TEST_F(CutsceneTest, HolderEndsTheSceneOnItsFinalFrame) {
  SpScene scene;
  scene.finalFrame = 3;
  scene.actors = {actor(kActorFade, "fade")};
  game::ScenePlayer& player = play(scene);
  // Before any tick the frame is -1; each Tick(1) plays one frame, so call 3 plays frame 2.
  EXPECT_EQ(player.Frame(), -1);
  for (int call = 1; call <= 3; ++call) {
    EXPECT_EQ(holder->Tick(1), 1) << call;
    EXPECT_EQ(holder->Player()->Frame(), call - 1);
  }
  // The fourth call reaches the final frame 3. It returns 0, drops the player and leaves the
  // result at -1 when no answer was given, and later calls keep returning 0.
  EXPECT_EQ(holder->Tick(1), 0);
  EXPECT_EQ(holder->Player(), nullptr);
  EXPECT_EQ(holder->GetResult(), -1);
  EXPECT_EQ(holder->Tick(1), 0);
  expectNothingLeft();
}

TEST_F(CutsceneTest, EmptySceneEndsAtItsFinalFrame) {
  SpScene scene;
  scene.finalFrame = 2;
  play(scene);
  // A scene with no actors still runs: Tick(2) returns 1, and the call after it ends the scene.
  EXPECT_EQ(holder->Tick(2), 1);
  EXPECT_EQ(holder->Tick(1), 0);
}

TEST_F(CutsceneTest, CreatePlayerReplacesARunningPlayer) {
  SpScene scene;
  scene.finalFrame = 5;
  scene.actors = {actor(kActorTargetCamera, "cam")};
  play(scene);
  // Creating a player while one runs puts an empty player in its place, and destroying the holder
  // afterwards must release everything.
  holder->CreatePlayer(640, 480, nullptr, 0);
  EXPECT_EQ(holder->Player()->Actors().size(), 0u);
  holder.reset();
  expectNothingLeft();
}

TEST_F(CutsceneTest, TextTagsAndMissingFinalFrame) {
  SpScene scene;
  scene.finalFrame = 9;
  // With tags led by '!', the text form still yields the final frame 9 and the fade.
  scene.tagLead = '!';
  scene.actors = {actor(kActorFade, "fade")};
  EXPECT_EQ(play(scene, false).FinalFrame(), 9);
  EXPECT_EQ(holder->Player()->Actors().size(), 1u);
  // Without the final-frame line, the final frame is 0.
  scene.writeFinalFrame = false;
  EXPECT_EQ(play(scene, false).FinalFrame(), 0);
  // The parameter line of a music or fade record may hold anything.
  scene.actors[0].parameterLine = "#PLAYER_START CREATURE x";
  EXPECT_EQ(play(scene, false).Actors().size(), 1u);
}

TEST_F(CutsceneTest, DamagedFilesAreRefused) {
  SpScene good;
  good.finalFrame = 4;
  good.actors = {actor(kActorFade, "fade", {SpKey{90, 0, {0, 1.0f}}}), actor(kActorMusic, "music")};
  struct Case {
    const char* why;
    SpScene scene;
  };
  std::vector<Case> cases;
  cases.push_back({"cut in a key", good});
  // Dropping the last 20 bytes ends the file inside a key; dropping all but 150 bytes ends it
  // inside the header.
  cases.back().scene.cutBytes = 20;
  cases.push_back({"cut in the header", good});
  cases.back().scene.cutBytes = formats::spbFile(good).size() - 150;
  cases.push_back({"negative actor count", good});
  // An actor count of -1, or of 3 (one more than the two written), is refused.
  cases.back().scene.actorCount = -1;
  cases.push_back({"more actors than written", good});
  cases.back().scene.actorCount = 3;
  cases.push_back({"negative key count", good});
  // A key count of -2 or of 0x7fffffff, far beyond the bytes left, is refused, and so is the
  // unknown key id 36.
  cases.back().scene.actors[0].keyCount = -2;
  cases.push_back({"key count past the end", good});
  cases.back().scene.actors[0].keyCount = 0x7fffffff;
  cases.push_back({"unknown key id", good});
  cases.back().scene.actors[0].keys[0].typeId = 36;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    writeScene("bad", c.scene, true);
    holder->CreatePlayer(640, 480, nullptr, 0);
    holder->SetDirectories("creature", "resource", "waves", "texture", "scripts");
    // Loading a damaged file returns -1 and leaves the player with no actors at frame 0, and the
    // holder's LoadScene on that file does not start playing.
    EXPECT_EQ(holder->Player()->Load("bad", holder->ScriptDirectory().c_str(), 1), -1);
    EXPECT_EQ(holder->Player()->Actors().size(), 0u);
    EXPECT_EQ(holder->Player()->Frame(), 0);
    holder->LoadScene("bad", 1);
    EXPECT_FALSE(holder->IsPlaying());
  }
  expectNothingLeft();
}

TEST_F(CutsceneTest, MissingFilesAndRefusedNamesKeepThePlayer) {
  SpScene scene;
  scene.finalFrame = 4;
  scene.actors = {actor(kActorFade, "fade")};
  game::ScenePlayer& player = play(scene);
  writeText("outside.spb", "");
  // Each of these names returns -2: a missing file, a climb out of the script folder with either
  // separator, a subfolder, 64 characters and an empty name.
  for (const std::string& name : std::vector<std::string>{"absent", "..\\outside", "../outside", "a\\b", std::string(64, 'n'), std::string()})
    EXPECT_EQ(player.Load(name.c_str(), holder->ScriptDirectory().c_str(), 1), -2) << name;
  // A refused load leaves the loaded fade in place.
  EXPECT_EQ(player.Actors().size(), 1u);
  // At 63 characters the name is accepted and the load returns 0.
  writeScene(std::string(63, 'n'), scene, true);
  EXPECT_EQ(player.Load(std::string(63, 'n').c_str(), holder->ScriptDirectory().c_str(), 1), 0);
}

TEST_F(CutsceneTest, ViewportSizesAreHeldWithinTheIntRange) {
  SpScene scene;
  scene.actors = {viewport("huge", 1, "none")};
  scene.actors[0].values[0] = 1e30f;
  scene.actors[0].values[1] = -1e30f;
  scene.actors[0].values[2] = std::nanf("");
  const int* rect = find<game::SViewPort>(play(scene), kActorViewport, "huge").Rect();
  // Sizes are clamped to the int range: 1e30 becomes INT_MAX, -1e30 becomes INT_MIN and NaN
  // becomes 0, while the untouched fourth value stays 240.
  EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{INT_MAX, INT_MIN, 0, 240}));
  // The camera name "none" matches no actor, so the viewport has no camera.
  EXPECT_EQ(find<game::SViewPort>(*holder->Player(), kActorViewport, "huge").Camera(), nullptr);
}

TEST_F(CutsceneTest, LongNamesAreCutTo63Characters) {
  SpScene scene;
  scene.actors = {actor(kActorFade, std::string(64, 'f'))};  // no terminator in the file
  game::ScenePlayer& player = play(scene);
  ASSERT_EQ(player.Actors().size(), 1u);
  // The 64-character name is cut to its first 63.
  EXPECT_EQ(std::string(player.Actors().begin()->second->Name()), std::string(63, 'f'));
}

TEST_F(CutsceneTest, DirectoriesHangOffTheWorkingFolder) {
  holder->SetDirectories("creature", "resource", "waves", "texture\\", "scripts");
  // The base directory ends with a backslash, while the texture name's trailing backslash is
  // dropped.
  EXPECT_EQ(holder->BaseDirectory().back(), '\\');
  EXPECT_EQ(holder->TextureDirectory(), holder->BaseDirectory() + "texture");
  EXPECT_EQ(holder->ScriptDirectory(), holder->BaseDirectory() + "scripts");
}

}  // namespace
}  // namespace cutscene_test
