// The game's talk script as the talk runner loads it on the headless engine: faults that the
// parse only reports as diagnostics load as a whole script, untold; a load that records a
// message fails, keeps the talks read, and is told with the error box once a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_session.h"
#include "game/talk/script_diagnostics.h"
#include "game/talk/talk_runner.h"
#include "temp_folder.h"

namespace game {
namespace {

using Messages = std::vector<std::string>;

// Two talks: "t" with the line "line", and "u", which links to that line.
constexpr const char* kTalkT = "<talk aname=t><li aname=line>Hello</li></talk>\n";
constexpr const char* kTalkU = "<talk aname=u link=line><li>Bye</li></talk>\n";

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

// The runner binds the game's command procedure to the scripts' system calls: the tests after
// these run without it.
class TalkScriptLoad : public ::testing::Test {
 protected:
  void TearDown() override { SetSystemCallback(nullptr); }
};

Messages BoxesShown(const ::testing_support::EngineSession& session) {
  Messages texts;
  for (const auto& box : session.boxes.boxes) texts.push_back(box.caption + ": " + box.text);
  return texts;
}

TEST_F(TalkScriptLoad, WhatTheParseOnlyReportsLoadsTheScriptUntold) {
  struct Case {
    const char* what;
    std::string script;
    std::string met;               // a diagnostic, or a line on standard output, the fault gives
    const char* absent = nullptr;  // a name the fault keeps out of the script
  };
  const std::string talks = std::string(kTalkT) + kTalkU;
  const Case cases[] = {
      {"stray text between talks", kTalkT + std::string("stray words\n") + kTalkU, "Structure error."},
      {"an unknown token", "<talk aname=t %><li aname=line>Hello</li></talk>\n" + std::string(kTalkU),
       "Unknown token %\n"},
      {"an upper-case #INCLUDE", "#INCLUDE \"other.pt\"\n" + talks, "Structure error.", "o"},
      {"a border without its parentheses", talks + "<talk aname=b border=2><li>x</li></talk>\n",
       "Unknown token 2\n", "b"},
      {"a condition that does not parse",
       "<talk aname=t><li aname=line if=\"v ==\">Hello</li></talk>\n" + std::string(kTalkU), "if error\n"},
      {"a statement that does not parse",
       "<define>int v</define><talk aname=t><li aname=line script=\"v = -1\">Hello</li></talk>\n" +
           std::string(kTalkU),
       "script error\n"},
      {"a colour without its values", "<define>bgcolor = </define>\n" + talks, "bgColor=\"??,??,??\""},
  };
  ::testing_support::EngineSession session;
  ASSERT_TRUE(session.started);
  ::testing_support::TempFolder work(true);
  work.write("resource/other.pt", TextBytes("<talk aname=o><li>Other</li></talk>"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    work.write("resource/talk.pt", TextBytes(c.script));
    TalkRunner runner(640, 480);
    ScriptDiagnosticCapture diagnostics;
    testing::internal::CaptureStdout();
    const int loaded = runner.LoadScript("talk.pt");
    Messages met = diagnostics.messages;
    met.push_back(testing::internal::GetCapturedStdout());
    EXPECT_NE(std::find(met.begin(), met.end(), c.met), met.end()) << ::testing::PrintToString(met);

    EXPECT_EQ(loaded, 1);
    CTalkPlayer& player = *runner.Player();
    EXPECT_EQ(player.state, kTalkLoaded);
    EXPECT_EQ(player.Messages(), Messages{});
    ASSERT_EQ(player.ChildCount(), 2);
    EXPECT_EQ(player.FindName("t"), player.GetChild(0));
    EXPECT_EQ(player.FindName("u"), player.GetChild(1));
    ASSERT_NE(player.FindName("line"), nullptr);
    EXPECT_EQ(player.GetChild(1)->LinkTarget(), player.FindName("line"));
    if (c.absent) {
      EXPECT_EQ(player.FindName(c.absent), nullptr);
    }
    EXPECT_EQ(player.style.bgcolor, (StyleColor{0, 0, 0}));
    ASSERT_NE(runner.StartTalk("t"), nullptr);
    EXPECT_EQ(player.Poll(), kTalkShowing);
    EXPECT_EQ(static_cast<const CSentence*>(player.currentNode)->text, "Hello");
  }
  EXPECT_EQ(BoxesShown(session), Messages{});
}

// Each run of the program tells the script the first time its load fails, and not at the loads
// after (a new game, a saved game's): the result and the messages stay the load's own.
TEST_F(TalkScriptLoad, ALoadThatRecordsAMessageFailsKeepsTheTalksReadAndIsToldOnceARun) {
  struct Case {
    const char* what;
    const char* script;  // nullptr: no script file
    Messages messages;
    int talks;
  };
  const std::string twice = std::string(kTalkT) + kTalkU + "<talk aname=t><li>Again</li></talk>\n";
  const std::string undefined =
      "<talk aname=t><li aname=line link=nowhere>Hello</li></talk>\n" + std::string(kTalkU);
  const Case cases[] = {
      {"the script missing", nullptr, {"Open file .\\resource\\talk.pt fail."}, 0},
      {"a name used twice", twice.c_str(), {"Symble Name:\"t\" was used again\n"}, 3},
      {"an undefined link name", undefined.c_str(), {"Symbol Name:\"nowhere\" is undefined\n"}, 2},
  };
  ::testing_support::TempFolder work(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(work.path / "resource/talk.pt");
    if (c.script) work.write("resource/talk.pt", TextBytes(c.script));
    ::testing_support::EngineSession run;
    ASSERT_TRUE(run.started);
    TalkRunner runner(640, 480);
    for (int load = 1; load <= 2; ++load) {
      EXPECT_EQ(runner.LoadScript("talk.pt"), 0) << load;
      EXPECT_EQ(runner.Player()->state, kTalkNotLoaded) << load;
      EXPECT_EQ(runner.Player()->Messages(), c.messages) << load;
      EXPECT_EQ(runner.Player()->ChildCount(), c.talks) << load;
    }
    EXPECT_EQ(BoxesShown(run), Messages{"Error message: Error to load resource\\talk.pt!"});
    if (c.talks == 0) continue;
    // What was read before the fault is played.
    ASSERT_NE(runner.StartTalk("t"), nullptr);
    EXPECT_EQ(runner.Player()->Poll(), kTalkShowing);
  }
}

}  // namespace
}  // namespace game
