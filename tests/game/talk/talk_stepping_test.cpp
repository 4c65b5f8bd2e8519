// Loading a talk script into the player, starting talks and walking them: sentences, options,
// random lists, conditions, events, scripts, links, switches, "end" and "back".
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/talk/script_diagnostics.h"
#include "game/talk/talk_player_base.h"
#include "platform/random.h"
#include "script_folder.h"
#include "system_call_recorder.h"

namespace game {
namespace {

using testing_support::RecordedCall;
using testing_support::ScriptFolder;
using testing_support::SystemCallRecorder;

// Records what the walk asks the screen to do.
class RecordingTalkPlayer : public CBaseTalkPlayer {
 public:
  void ShowSentence() override {
    CBaseTalkPlayer::ShowSentence();
    shown.push_back(static_cast<CSentence*>(currentNode)->text);
  }
  void ShowChoices(int cursor) override { choiceCursors.push_back(cursor); }
  void EndSentence() override { ++ended; }

  std::vector<std::string> shown;
  std::vector<int> choiceCursors;
  int ended = 0;
};

class TalkStepping : public ::testing::Test {
 protected:
  int Load(const std::string& text) { return player.Load(folder.Write("talk.pt", text)); }
  int LoadFixture() { return player.Load(std::string(CALVADRINE_FIXTURES) + "/talk/inn.pt"); }
  int Variable(const std::string& name) { return player.FindVariable(name)->Value(); }
  // Polls until the talk waits or ends, answering each sentence with ContinueText.
  std::vector<std::string> ReadThrough() {
    while (player.Poll() == kTalkShowing) player.ContinueText();
    return player.shown;
  }

  ScriptFolder folder;
  ScriptDiagnosticCapture diagnostics;
  SystemCallRecorder calls;
  RecordingTalkPlayer player;
};

TEST_F(TalkStepping, ATalkStepsThroughASentenceAChoiceAndEnds) {
  EXPECT_EQ(player.state, kTalkNotLoaded);
  ASSERT_EQ(LoadFixture(), 1);
  EXPECT_EQ(player.state, kTalkLoaded);

  ASSERT_NE(player.StartTalk("inn"), nullptr);
  std::vector<int> states{player.state};
  states.push_back(player.Poll());
  EXPECT_EQ(player.ContinueText(), 0);
  states.push_back(player.state);
  states.push_back(player.Poll());
  EXPECT_EQ(player.choiceCursors, std::vector<int>{-1});
  EXPECT_EQ(player.SelectChoice(1), 1);  // "No."
  states.push_back(player.state);
  states.push_back(player.Poll());
  EXPECT_EQ(states, (std::vector<int>{1, 3, 1, 2, 1, 4}));
  EXPECT_EQ(player.shown, std::vector<std::string>{"Welcome."});
  EXPECT_EQ(Variable("visits"), 1);  // the talk's script ran when it was left
  EXPECT_EQ(Variable("gold"), 5);
  EXPECT_TRUE(calls.calls.empty());
  EXPECT_TRUE(player.NodeStack().empty());
  EXPECT_EQ(player.Poll(), kTalkFinished);

  // Again, taking the room: the option's event and script run, and the last sentence's
  // condition now holds.
  player.shown.clear();
  player.StartTalk("inn");
  EXPECT_EQ(ReadThrough(), std::vector<std::string>{"Welcome."});
  ASSERT_EQ(player.state, kTalkChoosing);
  EXPECT_EQ(player.SelectChoice(2), 0);
  EXPECT_EQ(player.SelectChoice(-1), 0);
  EXPECT_EQ(player.state, kTalkChoosing);
  EXPECT_EQ(player.SelectChoice(0), 1);
  EXPECT_EQ(ReadThrough(), (std::vector<std::string>{"Welcome.", "Enjoy the room."}));
  EXPECT_EQ(player.state, kTalkFinished);
  EXPECT_EQ(calls.calls, (std::vector<RecordedCall>{{kRunMode, "MONEY_10", 0}}));
  EXPECT_EQ(Variable("gold"), 4);
  EXPECT_EQ(Variable("visits"), 2);
  // Each option sentence counts as chosen, so it is drawn in the selected colour next time.
  const CBaseListContainer* options = player.FindName("inn")->GetChild(1)->GetChild(0);
  EXPECT_GT(static_cast<const CSentence*>(options->GetChild(0))->chosenCount, 0);
  EXPECT_GT(static_cast<const CSentence*>(options->GetChild(1))->chosenCount, 0);
  EXPECT_GE(player.ended, 2);
}

TEST_F(TalkStepping, StartingByIndexAndUnknownTalks) {
  ASSERT_EQ(LoadFixture(), 1);
  EXPECT_NE(player.StartTalkByIndex(1), nullptr);
  EXPECT_EQ(player.currentTalkName, "hall");
  EXPECT_EQ(player.Poll(), kTalkShowing);

  EXPECT_EQ(player.StartTalkByIndex(2), nullptr);
  EXPECT_EQ(player.Poll(), kTalkFinished);
  EXPECT_EQ(player.StartTalk("nobody"), nullptr);
  EXPECT_EQ(player.currentTalkName, "nobody");
  EXPECT_EQ(player.Poll(), kTalkFinished);
}

// The name is the player's as it is when the line shows: a line shown again after the name
// changed (another leader) shows the new one.
TEST_F(TalkStepping, ThePlaceholderSpeakerShowsThePlayersNameOfTheTime) {
  ASSERT_EQ(Load("<talk aname=t><li>Me.</li><li speaker=\"Ann\">You.</li></talk>"), 1);
  for (const char* name : {"Hero", "Stranger"}) {
    player.playerName = name;
    player.StartTalk("t");
    EXPECT_EQ(player.Poll(), kTalkShowing);
    EXPECT_EQ(player.currentNode->speaker, name);
    player.ContinueText();
    EXPECT_EQ(player.Poll(), kTalkShowing);
    EXPECT_EQ(player.currentNode->speaker, "Ann");
  }
}

TEST_F(TalkStepping, LinksSwitchesEndAndBack) {
  ASSERT_EQ(Load(R"(<define>int n</define>
<talk aname=linked>
  <li link=target>One.</li>
  <li>After the linked list.</li>
</talk>
<talk aname=elsewhere><sl aname=target><li>Two.</li></sl></talk>
<talk aname=switched>
  <li switch=other event="GAME_2">One.</li>
  <li>Skipped by the switch.</li>
</talk>
<talk aname=other><li>Other.</li></talk>
<talk aname=ended>
  <li func=end event="GAME_3" script="n = 1">One.</li>
  <li>Never.</li>
</talk>
<talk aname=back>
  <li>Question?
    <ol>
      <li func=back>Again.</li>
      <li>Done.</li>
    </ol>
  </li>
</talk>
)"),
            1);
  // A link walks its target and then comes back to where the walk stood (the stack is kept).
  player.StartTalk("linked");
  EXPECT_EQ(ReadThrough(), (std::vector<std::string>{"One.", "Two.", "After the linked list."}));
  EXPECT_EQ(player.state, kTalkFinished);

  // A switch forgets where it came from.
  player.shown.clear();
  player.StartTalk("switched");
  EXPECT_EQ(ReadThrough(), (std::vector<std::string>{"One.", "Other."}));
  EXPECT_EQ(player.state, kTalkFinished);
  EXPECT_EQ(calls.calls, (std::vector<RecordedCall>{{kRunMode, "GAME_2", 0}}));

  player.shown.clear();
  player.StartTalk("ended");
  EXPECT_EQ(ReadThrough(), std::vector<std::string>{"One."});
  EXPECT_EQ(player.state, kTalkFinished);
  EXPECT_EQ(calls.calls.back(), (RecordedCall{kRunMode, "GAME_3", 0}));  // event and script first
  EXPECT_EQ(Variable("n"), 1);

  // "back" shows the question and its options again.
  player.StartTalk("back");
  EXPECT_EQ(player.Poll(), kTalkChoosing);
  player.SelectChoice(0);
  EXPECT_EQ(player.Poll(), kTalkChoosing);
  EXPECT_EQ(player.choiceCursors.size(), 2u);
  EXPECT_EQ(player.NodeStack().size(), 3u);  // talk, question, options: the question once
  player.SelectChoice(1);
  EXPECT_EQ(player.Poll(), kTalkFinished);
}

TEST_F(TalkStepping, FalseConditionsSkipNodesAndAbandonRunningLists) {
  ASSERT_EQ(Load(R"(<define>int stop int quiet = 1</define>
<talk aname=t>
  <li if="quiet == 0">Hidden.</li>
  <sl if="stop == 0">
    <li script="stop = 1">First.</li>
    <li>Never: the list's condition no longer holds.</li>
  </sl>
  <li>Last.</li>
</talk>
<talk aname=closed if="quiet == 0"><li>Never.</li></talk>
)"),
            1);
  player.StartTalk("t");
  EXPECT_EQ(ReadThrough(), (std::vector<std::string>{"First.", "Last."}));
  EXPECT_EQ(player.state, kTalkFinished);

  // A talk whose own condition fails finishes at once.
  player.StartTalk("closed");
  EXPECT_EQ(player.Poll(), kTalkFinished);
}

TEST_F(TalkStepping, ARandomListOfThreePicksTheEndsAQuarterAndTheMiddleHalfOfTheTime) {
  std::array<int, 3> picks{};
  for (int r = 0; r <= platform::kRandMax; ++r)
    ++picks[static_cast<std::size_t>(CBaseTalkPlayer::TalkRandomFrom(r, 0, 2) + 0.5f)];
  EXPECT_EQ(picks, (std::array<int, 3>{8192, 16384, 8192}));
  EXPECT_FLOAT_EQ(CBaseTalkPlayer::TalkRandomFrom(platform::kRandMax, 3, 7), 7.0f);

  // Through the walk: the list picks among its passing children only, with the platform's
  // random values; a list with no passing child is left.
  ASSERT_EQ(Load(R"(<talk aname=t>
  <rl><li>A.</li><li if="1 == 0">Never.</li><li>B.</li></rl>
  <rl><li if="1 == 0">Never.</li></rl>
  <rl></rl>
  <li>End.</li>
</talk>)"),
            1);
  platform::srand(1);
  std::array<int, 2> seen{};
  for (int run = 0; run < 200; ++run) {
    player.shown.clear();
    player.StartTalk("t");
    const auto shown = ReadThrough();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "End.");
    ++seen[shown[0] == "A." ? 0 : 1];
    EXPECT_TRUE(shown[0] == "A." || shown[0] == "B.");
  }
  EXPECT_GT(seen[0], 50);
  EXPECT_GT(seen[1], 50);
}

TEST_F(TalkStepping, ContinueTextByState) {
  const struct {
    int state;
    int result;
    int after;
  } cases[] = {{kTalkStepping, 0, kTalkStepping}, {kTalkShowing, 0, kTalkStepping}, {kTalkPageFull, 0, kTalkShowing},
               {kTalkChoosing, -4, kTalkChoosing}, {kTalkHeld, 3, kTalkHeld},          {kTalkFinished, -2, kTalkFinished}};
  for (const auto& c : cases) {
    player.state = c.state;
    EXPECT_EQ(player.ContinueText(), c.result) << c.state;
    EXPECT_EQ(player.state, c.after) << c.state;
  }
}

TEST_F(TalkStepping, EndlessLinksGiveUpInsteadOfHanging) {
  ASSERT_EQ(Load("<talk aname=a link=b></talk><talk aname=b link=a></talk>"), 1);
  player.StartTalk("a");
  EXPECT_EQ(player.Poll(), kTalkFinished);
}

// ---- Loading ----

TEST_F(TalkStepping, LoadingSetsTheRootStyleAndReplacesThePreviousScript) {
  player.style.position = {1, 1};
  ASSERT_EQ(LoadFixture(), 1);
  EXPECT_EQ(player.style.font, kDefaultTalkFont);
  EXPECT_EQ(player.style.position, (StylePair{5, 400}));
  EXPECT_EQ(player.style.size, (StylePair{700, 150}));
  EXPECT_EQ(player.style.fontsize, (StylePair{20, 20}));
  EXPECT_EQ(player.style.lineystep, 25);
  EXPECT_EQ(player.style.headerspace, -1);
  EXPECT_EQ(player.style.header, ":");
  EXPECT_EQ(player.style.highlight, (StyleColor{255, 255, 0}));
  EXPECT_EQ(player.style.selectedcolor, (StyleColor{255, 50, 50}));
  EXPECT_EQ(player.style.border, 1);
  EXPECT_EQ(player.playerName, "\xAA\xB1\xAE\x61\xA9\x6D\xA6\x57");

  // The same script again: the same talks and names, nothing "used again".
  ASSERT_EQ(LoadFixture(), 1);
  EXPECT_EQ(player.ChildCount(), 2);
  EXPECT_EQ(player.FindName("inn"), player.GetChild(0));
  EXPECT_EQ(player.MessageCount(), 0);

  ASSERT_EQ(Load("<talk aname=solo></talk>"), 1);
  EXPECT_EQ(player.ChildCount(), 1);
  EXPECT_EQ(player.FindName("inn"), nullptr);
  EXPECT_EQ(player.FindVariable("gold"), nullptr);
}

TEST_F(TalkStepping, LoadFailuresKeepTheirMessagesAndWhatWasBuilt) {
  EXPECT_EQ(player.Load(folder.Name("missing.pt")), 0);
  EXPECT_EQ(player.Messages(), std::vector<std::string>{"Open file " + folder.Name("missing.pt") + " fail."});
  player.StartTalk("inn");
  EXPECT_EQ(player.Poll(), kTalkFinished);

  EXPECT_EQ(Load("<talk aname=a link=nowhere><li>x</li></talk><talk aname=a></talk><define>int v int v</define>"), 0);
  EXPECT_EQ(player.Messages(), (std::vector<std::string>{"Symble Name:\"a\" was used again\n",
                                                         "Symble Name:\"v\" was used again\n",
                                                         "Symbol Name:\"nowhere\" is undefined\n"}));
  EXPECT_EQ(player.state, kTalkNotLoaded);
  EXPECT_NE(player.StartTalk("a"), nullptr);
  EXPECT_EQ(player.Poll(), kTalkShowing);

  // A parse that gives up inside the script is reported even without other messages.
  std::string deep;
  for (int i = 0; i < 1100; ++i) deep += "<sl>";
  EXPECT_EQ(Load("<talk aname=d>" + deep), 0);
  EXPECT_EQ(player.Messages(), std::vector<std::string>{"internal error"});
}

TEST_F(TalkStepping, VariableNamesLongerThan255BytesAreRefused) {
  EXPECT_EQ(player.AddVariable(std::string(255, 'a'), std::make_unique<CVarExpr>(std::string(255, 'a'))), 1);
  EXPECT_EQ(player.AddVariable(std::string(256, 'b'), std::make_unique<CVarExpr>(std::string(256, 'b'))), 0);
  EXPECT_EQ(player.FindVariable(std::string(256, 'b')), nullptr);
  EXPECT_EQ(player.MessageCount(), 1);
}

TEST_F(TalkStepping, ScreenSizeSetsTheScaleOfTheDesignScreen) {
  EXPECT_FLOAT_EQ(player.scaleX, 0.8f);
  EXPECT_FLOAT_EQ(player.scaleY, 0.8f);
  player.SetScreenSize(1024, 768);
  EXPECT_FLOAT_EQ(player.style.position[0] * player.scaleX, 6.4f);
  EXPECT_FLOAT_EQ(player.style.position[1] * player.scaleY, 512.0f);
}

}  // namespace
}  // namespace game
