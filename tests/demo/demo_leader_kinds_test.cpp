// The leader kinds on the demo through the game object: a change of kind by the developer
// console or by the story's event command, after which the field's camera follows the new
// leader at the new kind's distance and turns him or not by the kind; the name a line the
// player speaks shows, by the kind; and a change whose separate body does not load, which the
// walking body leads in place of, the event going on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "engine/scene/node.h"
#include "game/components/pelthorn.h"
#include "game/data/msoul_resource.h"
#include "game/flow/event_runner.h"
#include "game/flow/event_runner_game.h"
#include "game/flow/follow_camera.h"
#include "game/flow/party.h"
#include "game/talk/talk_runner.h"
#include "game/world/scene_manager.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "tools/formats/story_tables_writer.h"

namespace {

using demo_testing::DemoData;

// The stand-back the camera takes from a kind's distance value.
constexpr float kDemoCameraScale = 0.7f;

class DemoLeaderKinds : public DemoData {
 protected:
  // The demo's walk models are those of the kinds its story reaches: a kind beyond them walks in
  // a copy of the second hero's figure.
  void AddWalkModel(int kind) {
    char name[32];
    std::snprintf(name, sizeof name, "creature/Walk%02d.MCB", kind);
    folder.write(name, Bytes("creature/Walk03.MCB"));
  }
  static game::FollowCamera& Camera(game::CGameMain& gameMain) { return *gameMain.currentScene->followCamera; }
  static std::array<float, 3> LeaderForward(const game::CGameMain& gameMain) {
    std::array<float, 3> forward{};
    gameMain.party.GetLeaderPlacement(nullptr, forward.data());
    return forward;
  }
  static float HorizontalGap(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }
  static std::string ErrorBox(const std::string& file) { return "Error message: Error to load " + file + "!"; }
};

// How a test changes the leader's kind: the console's "MAN" line, carried out by the next mode
// step, or the event command.
enum class DemoKindChange { kConsole, kEventCommand };

class DemoLeaderKindChange : public DemoLeaderKinds, public ::testing::WithParamInterface<DemoKindChange> {
 protected:
  void Change(game::CGameMain& gameMain, int kind) const {
    if (GetParam() == DemoKindChange::kConsole) {
      demo_testing::DemoConsoleLine("MAN " + std::to_string(kind));
      game::GameModeStepCallback(1);
    } else {
      gameMain.eventRunner->RunCommand(game::EventCommand{11, 0, static_cast<std::int16_t>(kind)});
    }
  }
};

// Kind 9 stands the camera close (a distance value of 80) and leaves the leader unturned by the
// mouse; kind 3 stands it back (180) and turns him; each time the camera follows the body the
// leader has now, and walking he stays before it.
TEST_P(DemoLeaderKindChange, TheCameraFollowsTheNewLeaderAtItsKindsDistance) {
  ASSERT_TRUE(session.started && written);
  AddWalkModel(9);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  if (GetParam() == DemoKindChange::kConsole) demo_testing::DemoConsoleLine("V_CROW");
  game::FollowCamera& camera = Camera(*gameMain);
  game::Party& party = gameMain->party;

  Change(*gameMain, 9);
  ASSERT_EQ(party.LeaderKind(), 9);
  EXPECT_EQ(camera.followedNode, party.leaderNode);
  EXPECT_FLOAT_EQ(camera.LevelDistance(), kDemoCameraScale * 80.0f);
  EXPECT_EQ(camera.turnFollowedNode, 0);
  ASSERT_NE(party.SeparateBody(), nullptr);
  EXPECT_EQ(gameMain->leaderBody, party.SeparateBody()->BaseNode());
  const std::array<float, 3> facing = LeaderForward(*gameMain);
  const float yaw = camera.Yaw();
  demo_testing::DemoInput("0 mouse_move 420 240\n");
  game::GameModeStepCallback(1);
  EXPECT_NE(camera.Yaw(), yaw) << "the mouse no longer turns the camera";
  EXPECT_NEAR(LeaderForward(*gameMain)[0], facing[0], 1e-4f) << "the mouse turned the leader";

  Change(*gameMain, 3);
  ASSERT_EQ(party.LeaderKind(), 3);
  ASSERT_NE(party.Body(), nullptr);
  EXPECT_EQ(camera.followedNode, party.leaderNode);
  EXPECT_EQ(party.leaderNode, party.Body()->BaseNode());
  EXPECT_EQ(gameMain->leaderBody, party.leaderNode);
  EXPECT_FLOAT_EQ(camera.LevelDistance(), kDemoCameraScale * 180.0f);
  EXPECT_EQ(camera.turnFollowedNode, 1);
  const std::array<float, 3> before = LeaderForward(*gameMain);
  demo_testing::DemoInput("0 mouse_move 320 240\n");
  game::GameModeStepCallback(1);
  EXPECT_GT(std::fabs(LeaderForward(*gameMain)[0] - before[0]), 0.05f) << "the mouse does not turn the leader";

  float from[3], to[3], eye[3];
  party.GetLeaderPlacement(from, nullptr);
  platform::headless::inject(QxAppGetWindow(), platform::msg::KeyDown, 'W', 0);
  QxAppPumpMessages();
  for (int step = 0; step < 40; ++step) {
    game::GameModeStepCallback(1);
    gameMain->OnFrame(1);
  }
  platform::headless::inject(QxAppGetWindow(), platform::msg::KeyUp, 'W', 0);
  QxAppPumpMessages();
  party.GetLeaderPlacement(to, nullptr);
  camera.GetEyeAndDirection(eye, nullptr);
  EXPECT_GT(HorizontalGap(from, to), 60.0f) << "the new leader did not walk";
  EXPECT_LT(HorizontalGap(eye, to), kDemoCameraScale * 180.0f + 10.0f) << "the camera stayed behind";
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

INSTANTIATE_TEST_SUITE_P(ByConsoleAndByEvent, DemoLeaderKindChange,
                         ::testing::Values(DemoKindChange::kConsole, DemoKindChange::kEventCommand));

// A line the player speaks (the elder's talk answered "no") shows the name of the leader's kind,
// the kind's msoul text; a change of kind renames a line shown before.
TEST_F(DemoLeaderKinds, ALineThePlayerSpeaksShowsTheNameOfTheLeadersKind) {
  ASSERT_TRUE(session.started && written);
  AddWalkModel(7);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::CTalkPlayer& talk = *gameMain->talkRunner->Player();
  struct Case {
    int kind;
    int nameText;
  };
  std::vector<std::string> names;
  for (const Case& c : {Case{1, 127}, Case{7, 129}, Case{3, 128}, Case{1, 127}}) {
    gameMain->eventRunner->RunCommand(game::EventCommand{11, 0, static_cast<std::int16_t>(c.kind)});
    ASSERT_EQ(gameMain->party.LeaderKind(), c.kind);
    const char* name = gameMain->msoulResource->Text(c.nameText);
    ASSERT_NE(name, nullptr) << c.nameText;
    names.emplace_back(name);
    gameMain->StartTalk(demo::kDemoTalkName, 0);
    while (talk.Poll() == game::kTalkShowing) talk.ContinueText();
    ASSERT_EQ(talk.state, game::kTalkChoosing) << c.kind;
    ASSERT_EQ(talk.SelectChoice(1), 1);  // "no"
    ASSERT_EQ(talk.Poll(), game::kTalkShowing) << c.kind;
    EXPECT_EQ(talk.DisplayText(), std::string(name) + ":" + demo::Big5("抱歉，我還得想一想。")) << c.kind;
    talk.ContinueText();
    for (int step = 0; step < 5 && gameMain->mode != game::kModeField; ++step) game::GameModeStepCallback(1);
    EXPECT_EQ(gameMain->mode, game::kModeField) << c.kind;
  }
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[0], names[2]);
  EXPECT_NE(names[1], names[2]);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// Kind 9 leads with a separate body of the first hero's "Walk02.MCB", which is only ever shown as
// the menu's figure: cut short, it is told once as it is read, and the kind is applied whole, the
// walking body leading in its place. The event goes on to the commands after the change (a flag
// and a cut-scene), in event mode as in look mode, and the game goes on.
class DemoLeaderKindCutShort : public DemoLeaderKinds, public ::testing::WithParamInterface<int> {};

TEST_P(DemoLeaderKindCutShort, AChangeWhoseSeparateBodyIsCutShortLeadsWithTheWalkingBodyAndTheEventGoesOn) {
  ASSERT_TRUE(session.started && written);
  AddWalkModel(9);
  std::vector<std::uint8_t> separate = Bytes("creature/Walk02.MCB");
  separate.resize(separate.size() / 2);
  folder.write("creature/Walk02.MCB", separate);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);

  using formats::StoryEntry;
  constexpr int kFlag = 7;
  formats::StoryTables story;
  story.events = {{"change", {}, {StoryEntry::of(11, 9), StoryEntry::of(3, kFlag), StoryEntry::of(6, 1)}},
                  {demo::kDemoCutscene, {}, {}}};
  const std::vector<std::uint8_t> events = formats::storyEventBytes(story);
  const std::vector<std::uint8_t> entries = formats::storyEntryBytes(story);
  game::EventTables tables;
  tables.events = events;
  tables.entries = entries;
  tables.eventCount = static_cast<int>(story.events.size());
  tables.firstEvent = &gameMain->firstEvent;
  tables.firstObjectEvent = &gameMain->firstObjectEvent;
  gameMain->eventRunner = std::make_unique<game::EventRunner>(tables, gameMain->storyFlags, gameMain->eventActions.get());
  ASSERT_EQ(gameMain->eventRunner->PushEvent(0), 1);
  gameMain->mode = GetParam();
  gameMain->mousePressed = 1;
  game::GameModeStepCallback(1);

  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("creature\\Walk02.MCB")});
  EXPECT_FALSE(gameMain->Ending());
  EXPECT_TRUE(gameMain->TestFlag(kFlag));
  const game::Party& party = gameMain->party;
  EXPECT_EQ(party.LeaderKind(), 9);
  EXPECT_EQ(party.SeparateBody(), nullptr);
  ASSERT_NE(party.Body(), nullptr);
  EXPECT_EQ(party.CurrentLeader(), party.Body());
  EXPECT_EQ(gameMain->leaderBody, party.Body()->BaseNode());
  EXPECT_EQ(Camera(*gameMain).followedNode, party.leaderNode);
  game::GameModeStepCallback(1);
  gameMain->OnFrame(1);
  EXPECT_EQ(QxEngineIsQuitting(), 0);
  gameMain.reset();
  EXPECT_EQ(BoxTexts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(InEventAndLookMode, DemoLeaderKindCutShort, ::testing::Values(game::kModeEvents, game::kModeLook));

}  // namespace
