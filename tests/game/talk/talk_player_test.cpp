// The talk box on the real engine, headless, with the clock moved by hand: its box and text
// sprite, typing cadence, codes, pages, options with keys and mouse, pause, voices and the
// runner that the game drives; a presented box compared with its reference image.
#include "game/talk/talk_player.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/audio/qx_sound.h"
#include "engine/core/qx_display.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "engine_session.h"
#include "game/talk/talk_runner.h"
#include "manual_clock.h"
#include "platform/headless/headless.h"
#include "reference_image.h"
#include "script_folder.h"
#include "temp_folder.h"
#include "tools/formats/wave_writer.h"

namespace game {
namespace {

using testing_support::ScriptFolder;

class TalkBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.started);
    player.SetScreenSize(640, 480);
  }
  // A runner binds the game's command procedure to the scripts' system calls: the tests after
  // these run without it.
  void TearDown() override { SetSystemCallback(nullptr); }
  // Loads a script and starts its talk "t".
  void Start(const std::string& text) {
    ASSERT_EQ(player.Load(folder.Write("talk.pt", text)), 1) << (player.Messages().empty() ? "" : player.Messages()[0]);
    ASSERT_NE(player.StartTalk("t"), nullptr);
  }

  // The engine reads the counter's frequency when it starts.
  ::testing_support::ManualClock clock{1'000'000};
  ::testing_support::EngineSession session;
  ScriptFolder folder;
  CTalkPlayer player;
};

TEST_F(TalkBox, GraphicsAreMadeForTheScreenAndTheBoxScalesFromTheDesignScreen) {
  player.SetScreenSize(1024, 768);
  int width = 0, height = 0;
  QxSpriteGetSize(player.TextSprite(), &width, &height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_EQ(QxSpriteIsShown(player.TextSprite()), 0);
  ASSERT_NE(player.BoxNode(), 0);

  Start("<define>opaque = 0.5 bgcolor = 10 20 30</define><talk aname=t><li speaker=A>Hi.</li></talk>");
  EXPECT_EQ(player.Poll(), kTalkShowing);
  EXPECT_EQ(QxSpriteIsShown(player.TextSprite()), 1);
  int perFrame = 0, stride = 0;
  const float* v = QxMeshGetVertices(player.BoxNode(), &perFrame, nullptr, &stride);
  ASSERT_GE(perFrame, 4);
  // (5, 400) on the design screen is (6.4, 512) here; the box starts 3 pixels before it.
  EXPECT_FLOAT_EQ(v[0], 6.4f - 3);
  EXPECT_FLOAT_EQ(v[1], 512 - 3);
  EXPECT_FLOAT_EQ(v[2 * stride + 0], 6.4f + 700 * 1.28f);
  EXPECT_FLOAT_EQ(v[2 * stride + 1], 512 + 150 * 1.28f);
  EXPECT_FLOAT_EQ(v[2], 0.001f);
  EXPECT_FLOAT_EQ(player.PenX(), 6.4f + 22 * 1.28f * 0.5f * 5);  // "A:Hi." typed at once
}

TEST_F(TalkBox, TheBoxIsClampedToTheScreen) {
  Start("<define>position = -10 590 size = 900 100</define><talk aname=t><li>x</li></talk>");
  player.Poll();
  int perFrame = 0, stride = 0;
  const float* v = QxMeshGetVertices(player.BoxNode(), &perFrame, nullptr, &stride);
  EXPECT_FLOAT_EQ(v[0], 0);
  EXPECT_FLOAT_EQ(v[2 * stride + 0], 639);
  EXPECT_FLOAT_EQ(v[2 * stride + 1], 479);
}

TEST_F(TalkBox, TypingFollowsTheBoxStopwatchOneCharacterPerPoll) {
  Start("<talk aname=t speed=(20)><li speaker=A>Hello</li></talk>");
  EXPECT_EQ(player.Poll(), kTalkShowing);
  EXPECT_FLOAT_EQ(player.SecondsPerCharacter(), 0.05f);
  EXPECT_EQ(player.TypedCount(), 2u);  // the speaker and the header at once
  clock.advance(49'999);
  player.Poll();
  EXPECT_EQ(player.TypedCount(), 2u);
  clock.advance(1);
  player.Poll();
  EXPECT_EQ(player.TypedCount(), 3u);
  clock.advanceSeconds(1);
  player.Poll();
  player.Poll();
  EXPECT_EQ(player.TypedCount(), 4u);  // at most one per poll, and the stopwatch restarted

  // Enter before the end types the rest; the next Enter continues the talk.
  player.OnKey(kTalkKeyEnter);
  EXPECT_EQ(player.TypedCount(), player.DisplayText().size());
  EXPECT_EQ(player.state, kTalkShowing);
  player.OnKey(kTalkKeyEnter);
  EXPECT_EQ(player.state, kTalkStepping);
  EXPECT_EQ(player.Poll(), kTalkFinished);
  EXPECT_EQ(QxSpriteIsShown(player.TextSprite()), 0);
}

TEST_F(TalkBox, SpeedZeroShowsTheWholeSentenceAndPairsAdvanceTwiceAsFar) {
  Start("<talk aname=t><li speaker=\"\" header=\"\">a\xA4\x40" "b</li></talk>");
  player.Poll();
  EXPECT_EQ(player.TypedCount(), 4u);
  EXPECT_FLOAT_EQ(player.PenX(), 5 * 0.8f + 22 * 0.8f * (0.5f + 1 + 0.5f));
  // A lead byte in the last place is typed alone.
  Start("<talk aname=t><li speaker=\"\" header=\"\">a\xA4</li></talk>");
  player.Poll();
  EXPECT_EQ(player.TypedCount(), 2u);
  EXPECT_FLOAT_EQ(player.PenX(), 5 * 0.8f + 22 * 0.8f);
}

// The text is drawn in its colour's values as integers: one that is no number as 0, one beyond
// the integers as their end; the box still shows.
TEST_F(TalkBox, AColourOfNoNumberOrBeyondTheIntegersDrawsInTheNearestIntegers) {
  Start(R"(<define>fontcolor = "nan,1e39,-1e39"</define><talk aname=t><li>Hi.</li></talk>)");
  EXPECT_EQ(player.Poll(), kTalkShowing);
  EXPECT_EQ(player.CurrentColour(),
            (std::array<int, 3>{0, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}));
  EXPECT_EQ(QxSpriteIsShown(player.TextSprite()), 1);
}

TEST_F(TalkBox, CodesColourBreakAndHoldTheText) {
  Start(R"(<talk aname=t><li speaker=Ann>\255,0,0cR\rcW\999,-5,7cX\\Y\nZ\pQ\mE</li></talk>)");
  player.Poll();
  EXPECT_EQ(player.state, kTalkHeld);
  EXPECT_EQ(player.CurrentColour(), (std::array<int, 3>{255, 0, 7}));
  // The new line starts under the text: ("Ann" + ":") x 22 x 0.5 after the box's left.
  EXPECT_FLOAT_EQ(player.PenX(), (4 * 22 * 0.5f + 5) * 0.8f + 22 * 0.8f * 0.5f);
  EXPECT_FLOAT_EQ(player.PenY(), (400 + 20 + 25) * 0.8f);
  const std::string text = player.DisplayText();
  EXPECT_EQ(text.substr(player.TypedCount()), "Q\\mE");
  EXPECT_EQ(player.Poll(), kTalkHeld);  // the hold keeps
  player.OnKey(kTalkKeyEnter);
  EXPECT_EQ(player.state, kTalkShowing);
  player.Poll();
  EXPECT_EQ(player.TypedCount(), text.size());
}

TEST_F(TalkBox, TextPastTheBottomWaitsForTheNextPage) {
  Start("<define>size = 700 40</define><talk aname=t><li speaker=A>one\\ntwo\\nthree</li></talk>");
  player.Poll();
  EXPECT_EQ(player.state, kTalkPageFull);
  const std::size_t typed = player.TypedCount();
  player.Poll();
  EXPECT_EQ(player.TypedCount(), typed);
  player.OnKey(kTalkKeyEnter);
  EXPECT_EQ(player.state, kTalkShowing);
  EXPECT_FLOAT_EQ(player.PenY(), (400 + 20) * 0.8f);
  player.Poll();
  EXPECT_GT(player.TypedCount(), typed);
}

class TalkChoices : public TalkBox {
 protected:
  void SetUp() override {
    TalkBox::SetUp();
    Start(R"(<talk aname=t><li speaker=Q>Which?
  <ol><li>First</li><li>Second</li><li if="1 == 0">Never</li><li>Third</li></ol>
</li></talk>)");
    ASSERT_EQ(player.Poll(), kTalkChoosing);
  }
};

TEST_F(TalkChoices, OptionRectanglesCoverEachPassingOptionsLine) {
  ASSERT_EQ(player.optionRects.size(), 3u);
  const TalkOptionRect& first = player.optionRects[0];
  EXPECT_EQ(first.left, 4);
  EXPECT_EQ(first.right, 4 + 560);
  EXPECT_EQ(first.top, 336);  // the question's line
  EXPECT_EQ(first.bottom, 356);
  EXPECT_EQ(player.optionRects[1].top, first.bottom);
  EXPECT_EQ(player.choiceCursor, -1);
}

TEST_F(TalkChoices, CursorKeysWrapAndEnterChooses) {
  player.OnKey(kTalkKeyUp);
  EXPECT_EQ(player.choiceCursor, 2);  // from none to the last
  player.OnKey(kTalkKeyDown);
  EXPECT_EQ(player.choiceCursor, 0);
  player.choiceCursor = -1;
  player.OnKey(kTalkKeyDown);
  EXPECT_EQ(player.choiceCursor, 0);  // from none to the first
  player.OnKey(kTalkKeyDown);
  player.OnKey(kTalkKeyEnter);
  EXPECT_EQ(player.state, kTalkStepping);
  EXPECT_EQ(static_cast<CSentence*>(player.currentNode)->text, "Second");
}

TEST_F(TalkChoices, TheMouseHoversOptionsEdgesIncludedAndClickChooses) {
  const TalkOptionRect second = player.optionRects[1];
  player.OnMouseMove(second.right, second.bottom);
  EXPECT_EQ(player.choiceCursor, 1);
  player.OnMouseMove(600, 10);
  EXPECT_EQ(player.choiceCursor, 1);  // nowhere: the cursor stays
  player.OnMouseMove(second.left, player.optionRects[2].top + 1);
  EXPECT_EQ(player.choiceCursor, 2);
  player.OnClick();
  EXPECT_EQ(player.state, kTalkStepping);
  EXPECT_EQ(static_cast<CSentence*>(player.currentNode)->text, "Third");
  EXPECT_EQ(player.Poll(), kTalkFinished);
}

TEST_F(TalkChoices, WhilePausedNothingChangesAndPollSaysSo) {
  player.Pause();
  EXPECT_EQ(QxSpriteIsShown(player.TextSprite()), 0);
  EXPECT_EQ(player.Poll(), kTalkPaused);
  player.OnKey(kTalkKeyDown);
  player.OnMouseMove(player.optionRects[0].left, player.optionRects[0].top);
  player.OnClick();
  EXPECT_EQ(player.choiceCursor, -1);
  EXPECT_EQ(player.state, kTalkChoosing);
  player.Resume();
  EXPECT_EQ(QxSpriteIsShown(player.TextSprite()), 1);
  EXPECT_EQ(player.Poll(), kTalkChoosing);
}

TEST_F(TalkBox, OptionsPastTheBottomStayOnOnePageAndCanBeChosen) {
  Start(R"(<define>size = 700 30</define>
<talk aname=t><li>Which?<ol><li>One</li><li>Two</li><li>Three</li></ol></li></talk>)");
  EXPECT_EQ(player.Poll(), kTalkChoosing);
  EXPECT_EQ(player.optionRects.size(), 3u);
  player.OnKey(kTalkKeyUp);
  player.OnKey(kTalkKeyEnter);
  EXPECT_EQ(static_cast<CSentence*>(player.currentNode)->text, "Three");
}

TEST_F(TalkBox, UpAndDownWithoutOptionsDoNothing) {
  Start("<talk aname=t><ol><li if=\"1 == 0\">x</li></ol></talk>");
  ASSERT_EQ(player.Poll(), kTalkChoosing);
  player.OnKey(kTalkKeyUp);
  player.OnKey(kTalkKeyDown);
  EXPECT_EQ(player.choiceCursor, -1);
}

TEST_F(TalkBox, ASentencesVoicePlaysAndIsReleasedWhenItIsLeft) {
  ::testing_support::TempFolder waves(true);
  waves.write("hello.wav", formats::writeWave({}, formats::pcm16(std::vector<std::int16_t>(2000, 100))));
  Start("<talk aname=t><li audio=\"hello.wav\">Hi.</li><li audio=\"missing.wav\">Bye.</li></talk>");
  player.Poll();
  const QxHandle voice = player.Voice();
  ASSERT_NE(voice, 0);
  EXPECT_EQ(QxWaveIsPlaying(voice), 1);
  player.OnKey(kTalkKeyEnter);
  EXPECT_EQ(player.Poll(), kTalkShowing);  // the next sentence, shown without a voice
  EXPECT_EQ(player.Voice(), 0);
  EXPECT_EQ(QxWaveIsPlaying(voice), 0);
}

TEST_F(TalkBox, TheRunnerShowsTheBoxOnItsFirstPollAndHidesItAtTheEnd) {
  ::testing_support::TempFolder work(true);
  work.write("resource/talk.pt", {'<', 't', 'a', 'l', 'k', ' ', 'a', 'n', 'a', 'm', 'e', '=', 't', '>', '<', 'l', 'i',
                                  '>', 'x', '<', '/', 'l', 'i', '>', '<', '/', 't', 'a', 'l', 'k', '>'});
  TalkRunner runner(640, 480);
  ASSERT_EQ(runner.LoadScript("talk.pt"), 1);
  runner.StartTalk("t");
  EXPECT_EQ(runner.Poll(), 1);
  EXPECT_EQ(runner.LastState(), kTalkShowing);
  EXPECT_EQ(QxSpriteIsShown(runner.Player()->TextSprite()), 1);
  runner.Player()->OnKey(kTalkKeyEnter);
  runner.Player()->OnKey(kTalkKeyEnter);
  EXPECT_EQ(runner.Poll(), 0);
  EXPECT_EQ(QxSpriteIsShown(runner.Player()->TextSprite()), 0);

  // A script that did not load: the first poll ends the talk.
  TalkRunner broken(640, 480);
  EXPECT_EQ(broken.LoadScript("missing.pt"), 0);
  broken.StartTalk("t");
  EXPECT_EQ(broken.Poll(), 0);
  EXPECT_EQ(QxSpriteIsShown(broken.Player()->TextSprite()), 0);
}

TEST_F(TalkBox, AQuestionWithOptionsMatchesItsReference) {
  Start(R"(<define>opaque = 0.6 bgcolor = 20 30 90</define>
<talk aname=t><li speaker="Keeper">A room for the night?
  <ol><li>Yes, please.</li><li>No, thank you.</li></ol>
</li></talk>)");
  ASSERT_EQ(player.Poll(), kTalkChoosing);
  player.OnKey(kTalkKeyDown);
  const QxHandle camera = QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 1.0f, 1000.0f);
  QxViewportSetCamera(0, camera);
  QxViewportRender(0, 1, 1);
  QxSpriteDrawAll(0, 0);
  ASSERT_EQ(QxWorldPresent(), 0);
  EXPECT_TRUE(::testing_support::MatchesReference(platform::headless::lastFrame(), "talk_box.png", 8, 40));
}

}  // namespace
}  // namespace game
