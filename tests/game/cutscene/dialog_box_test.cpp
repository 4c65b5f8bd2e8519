// The dialogue actor on the game's own dialogue box: a stop count holds the box (its clicks
// wait) before the scene waits for it.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cutscene_fixture.h"
#include "game/cutscene/dialog_box_link.h"
#include "game/interface/menu_agency.h"
#include "platform/debug_trace.h"
#include "tools/formats/dialog_writer.h"

namespace cutscene_test {
namespace {

// Whether the box's background or one of its side bars shows.
bool DialogueBoxShown(const game::CutsceneDialogPlayer& box) {
  const game::CDialogPlayer& shown = box.Box();
  bool any = shown.Background() && creature_test::nodeOf(shown.Background())->visible;
  for (QxHandle bar : shown.Bars()) any = any || (bar && creature_test::nodeOf(bar)->visible);
  return any;
}

TEST_F(CutsceneTest, TheGameDialogueBoxIsHeldThenWaitedFor) {
  write("resource/talk.dlg", formats::dialogFile({{"E01", "Keeper:Hello there#/"}}));
  holder = std::make_unique<game::ScenePlayerHolder>();  // with the game's own box
  SpActor talker = actor(game::kActorDialog, "talker", {SpKey{150, 1, {"E01", 0, 2}}, SpKey{250, 0, {10, 20, 30}}});
  talker.file = "talk.dlg";
  SpScene scene;
  scene.finalFrame = 20;
  scene.actors = {talker};
  game::ScenePlayer& player = play(scene);
  auto& dialog = find<game::SDialog>(player, game::kActorDialog, "talker");
  auto* box = dynamic_cast<game::CutsceneDialogPlayer*>(dialog.Box());
  ASSERT_NE(box, nullptr);
  player.Tick();
  EXPECT_EQ(box->Box().Layout().defaultColour, (std::array<int, 3>{10, 20, 30}));
  player.Tick();  // frame 1: the talk starts, held for two more ticks
  EXPECT_EQ(box->IsBusy(), 1);
  EXPECT_EQ(box->Box().waitingMark, 1);
  EXPECT_EQ(player.IsPaused(), 0);
  for (int i = 0; i < 3; ++i) player.Tick();
  EXPECT_EQ(player.IsPaused(), 1);
  EXPECT_EQ(player.Frame(), 3);
  EXPECT_EQ(box->Box().waitingMark, 0);
  EXPECT_EQ(player.GetResult(), -1);
  holder->DestroyPlayer();
  expectNothingLeft();
}

// A loaded or rewound cut-scene shows no box before its first line's key: no empty bar lies
// across its first frames.
TEST_F(CutsceneTest, NoDialogueBoxShowsBeforeTheFirstLine) {
  write("resource/talk.dlg", formats::dialogFile({{"E01", "Keeper:Hello there#/"}}));
  holder = std::make_unique<game::ScenePlayerHolder>();  // with the game's own box
  SpActor talker = actor(game::kActorDialog, "talker", {SpKey{150, 3, {"E01", 0, -1}}});
  talker.file = "talk.dlg";
  SpScene scene;
  scene.finalFrame = 20;
  scene.actors = {talker};
  game::ScenePlayer& player = play(scene);
  auto* box = dynamic_cast<game::CutsceneDialogPlayer*>(find<game::SDialog>(player, game::kActorDialog, "talker").Box());
  ASSERT_NE(box, nullptr);
  auto boxShown = [box] { return DialogueBoxShown(*box); };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "rewound" : "loaded");
    for (int frame = 0; frame < 3; ++frame) {
      player.Tick();
      EXPECT_FALSE(boxShown()) << frame;
    }
    player.Tick();
    EXPECT_TRUE(boxShown()) << "the first line";
    player.Rewind();
    EXPECT_FALSE(boxShown());
  }
}

// A question whose entry offers no choice (one speech) is asked as the question alone: the
// scene waits on it until the player's click, once it has typed, closes it unanswered, and then
// plays on to its end. The file is whole: nothing is told.
TEST_F(CutsceneTest, AQuestionThatOffersNoChoiceWaitsForAClickThatClosesItUnanswered) {
  write("resource/talk.dlg", formats::dialogFile({{"Q01", "Keeper:Which?#/"}}));
  holder = std::make_unique<game::ScenePlayerHolder>();  // with the game's own box
  SpActor talker = actor(game::kActorDialog, "talker", {SpKey{150, 2, {"Q01", 1, -1}}});
  talker.file = "talk.dlg";
  SpScene scene;
  scene.finalFrame = 6;
  scene.actors = {talker};
  game::ScenePlayer& player = play(scene);
  auto* box =
      dynamic_cast<game::CutsceneDialogPlayer*>(find<game::SDialog>(player, game::kActorDialog, "talker").Box());
  ASSERT_NE(box, nullptr);
  for (int tick = 0; tick < 20; ++tick) player.Tick();
  EXPECT_EQ(player.Frame(), 2) << "the scene went on past the question";
  EXPECT_EQ(box->IsBusy(), 1);
  EXPECT_TRUE(box->Box().ChoicesShown());
  EXPECT_EQ(box->Box().ChoiceCount(), 0);
  game::MenuAgency().OnLButtonDown(320, 240);
  EXPECT_EQ(box->IsBusy(), 0);
  for (int tick = 0; tick < 10 && player.Frame() < scene.finalFrame; ++tick) player.Tick();
  EXPECT_EQ(player.Frame(), scene.finalFrame) << "the scene waited";
  EXPECT_EQ(player.GetResult(), -1);
  EXPECT_TRUE(engine.boxes.boxes.empty());
  holder->DestroyPlayer();
  expectNothingLeft();
}

// A line whose entry the dialogue file lacks, or whose file is missing, is refused: it puts up no
// empty box, the file is told once however many of its lines are refused, and the scene plays
// on to its end.
TEST_F(CutsceneTest, ALineWithoutItsEntryOrFileLeavesNoBoxAndIsToldOnce) {
  for (const bool fileThere : {true, false}) {
    SCOPED_TRACE(fileThere ? "entry missing" : "file missing");
    engine.boxes.boxes.clear();
    if (fileThere)
      write("resource/talk.dlg", formats::dialogFile({{"Q01", "Keeper:Which?#A:Yes#/"}}));
    else
      std::filesystem::remove(folder.path / "resource/talk.dlg");
    holder = std::make_unique<game::ScenePlayerHolder>();  // with the game's own box
    SpActor talker =
        actor(game::kActorDialog, "talker", {SpKey{150, 1, {"E01", 0, -1}}, SpKey{150, 3, {"E02", 0, -1}}});
    talker.file = "talk.dlg";
    SpScene scene;
    scene.finalFrame = 6;
    scene.actors = {talker};
    game::ScenePlayer& player = play(scene);
    auto* box =
        dynamic_cast<game::CutsceneDialogPlayer*>(find<game::SDialog>(player, game::kActorDialog, "talker").Box());
    ASSERT_NE(box, nullptr);
    for (int tick = 0; tick < 10 && player.Frame() < scene.finalFrame; ++tick) {
      player.Tick();
      EXPECT_FALSE(DialogueBoxShown(*box)) << player.Frame();
    }
    EXPECT_EQ(player.Frame(), scene.finalFrame) << "the scene waited";
    ASSERT_EQ(engine.boxes.boxes.size(), 1u);
    EXPECT_EQ(engine.boxes.boxes[0].text, "Error to load resource\\talk.dlg!");
    holder->DestroyPlayer();
  }
}

// A dialogue actor left without a box (no factory, or one that makes none) says so, refuses its
// lines with a trace each, and the scene plays on without waiting for a box.
TEST_F(CutsceneTest, ADialogueActorWithoutABoxTracesAndRefusesItsLines) {
  struct Case {
    const char* what;
    game::CutsceneDialogBoxFactory factory;
    const char* refusal;
  };
  const Case cases[] = {
      {"no factory", {}, "talk.dlg: no dialogue box factory"},
      {"a factory that makes none", [](const std::string&) { return std::unique_ptr<game::CutsceneDialogBox>(); },
       "talk.dlg: no dialogue box was made"},
  };
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&](const std::string& text) { traces.push_back(text); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    traces.clear();
    holder->SetDialogBoxFactory(c.factory);
    SpActor talker = actor(game::kActorDialog, "talker", {SpKey{150, 1, {"E01", 0, -1}}, SpKey{150, 2, {"A01", 1, -1}}});
    talker.file = "talk.dlg";
    SpScene scene;
    scene.finalFrame = 5;
    scene.actors = {talker};
    game::ScenePlayer& player = play(scene);
    auto& dialog = find<game::SDialog>(player, game::kActorDialog, "talker");
    EXPECT_EQ(dialog.Box(), nullptr);
    EXPECT_EQ(dialog.Talk("E01", nullptr), 0);
    for (int i = 0; i < 4; ++i) {
      player.Tick();
      EXPECT_EQ(player.IsPaused(), 0);
    }
    EXPECT_EQ(player.Frame(), 3);
    EXPECT_EQ(dialog.Result(), -1);
    auto traced = [&traces](const std::string& text) {
      return std::any_of(traces.begin(), traces.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(traced(c.refusal));
    EXPECT_TRUE(traced("talk.dlg: no dialogue box for E01"));
    EXPECT_TRUE(traced("talk.dlg: no dialogue box for A01"));
    EXPECT_TRUE(dialogLog->calls.empty());
    holder->DestroyPlayer();
  }
  platform::setDebugTraceSink({});
}

}  // namespace
}  // namespace cutscene_test
