// The field's keys through the engine's key table: movement bits and move states, Shift routing
// keys to the console, rebinding, the talk key set, and the slow double click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "game/flow/dev_console.h"
#include "game/flow/field_input.h"
#include "game/flow/game_mode.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "game_flow_fixture.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace {

TEST(FieldMoveState, OpposingKeysStandAndForwardOrBackwardWinOverTheSides) {
  struct Case {
    const char* keys;
    int bits;
    int state;
  };
  const Case cases[] = {
      {"", 0, 2},    {"W", 1, 3},    {"W+D", 3, 3},  {"W+A", 5, 3},   {"S", 8, 6},   {"S+D", 10, 6},
      {"W+S", 9, 2}, {"A+D", 6, 2},  {"D", 2, 5},    {"A", 4, 4},     {"W+S+D", 11, 5}, {"all", 15, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(game::MoveStateFromBits(c.bits), c.state) << c.keys;
}

TEST(FieldSlowDoubleClick, ASecondPressBetween31And59TicksWithAQuickReleaseFlips) {
  struct Case {
    int secondPress;
    int release;
    bool flips;
  };
  const Case cases[] = {
      {130, 140, false},  // 30 ticks after the first: too quick
      {131, 140, true},   {159, 184, true},
      {159, 185, false},  // released 26 ticks after the press
      {160, 161, false},  // 60 ticks after: too slow
  };
  for (const Case& c : cases) {
    game::SlowDoubleClick click;
    click.Press(100);
    click.Release(101);
    click.Press(c.secondPress);
    EXPECT_EQ(click.Release(c.release), c.flips) << c.secondPress << " " << c.release;
    EXPECT_FALSE(click.Armed());
  }
}

// The field keys of a whole game object, whose console, main menu and talk box take what the
// keys route to them; a talk of one sentence and then a question with two answers.
class FieldKeysTest : public flow_test::GameFlowTest {
 protected:
  void WriteData() override {
    const std::string script =
        "<talk aname=t><li>Hello.</li><li>Ready?<ol><li>Yes</li><li>No</li></ol></li></talk>";
    folder.write("resource/talk.pt", std::vector<std::uint8_t>(script.begin(), script.end()));
  }
  void SetUp() override {
    GameFlowTest::SetUp();
    game->mode = game::kModeField;
    game::BindFieldKeys(1, {'W', 'S', 'A', 'D'});
  }
  static void Press(int key) { QxInputKeyDown(key); }
  static void Release(int key) { QxInputKeyUp(key); }
  int Bits() const { return game->fieldInput.movementBits; }
  int State() const { return game->party.MoveState(); }
};

TEST_F(FieldKeysTest, MovementKeysSetTheBitsAndThePartysMoveState) {
  Press('W');
  EXPECT_EQ(Bits(), 1);
  EXPECT_EQ(State(), 3);
  Press('D');
  EXPECT_EQ(Bits(), 3);
  EXPECT_EQ(State(), 3);
  Press('S');
  EXPECT_EQ(State(), 5);  // forward and back cancel; the side key remains
  Release('D');
  EXPECT_EQ(State(), 2);
  Release('W');
  EXPECT_EQ(State(), 6);
  Release('S');
  Press('A');
  Press('D');
  EXPECT_EQ(Bits(), 6);
  EXPECT_EQ(State(), 2);  // both sides stand
  Release('Q');
  EXPECT_EQ(Bits(), 6);  // not a movement key
  Press(platform::vk::Tab);
  EXPECT_EQ(game->interactions.automapDisplay, 0);
  Press(platform::vk::Escape);
  EXPECT_EQ(Bits(), 0);
  EXPECT_EQ(game->mode, game::kModeScreen);  // the main menu opened
  EXPECT_EQ(game->console->Line(), "");
}

TEST_F(FieldKeysTest, WithShiftHeldEveryKeyGoesToTheConsoleAndNoneToTheField) {
  Press(platform::vk::Shift);
  Press('W');
  Press(platform::vk::Tab);
  Press(platform::vk::Escape);
  Release('W');
  Press('O');
  EXPECT_EQ(Bits(), 0);
  EXPECT_EQ(State(), 2);
  EXPECT_EQ(game->interactions.automapDisplay, 2);
  EXPECT_EQ(game->mode, game::kModeField);
  EXPECT_EQ(game->console->Line(), "WO");
  Release(platform::vk::Shift);
  Press('W');
  EXPECT_EQ(Bits(), 1);
}

TEST_F(FieldKeysTest, NewMovementKeysTakeEffectAtTheNextBindingAndUnbindingStopsTheParty) {
  game::BindFieldKeys(1, {'I', 'K', 'J', 'L'});
  Press('W');
  EXPECT_EQ(Bits(), 0);
  Press('L');
  EXPECT_EQ(Bits(), 2);
  EXPECT_EQ(State(), 5);
  game::UnbindAll();
  EXPECT_EQ(Bits(), 0);
  EXPECT_EQ(State(), 2);
  Press('I');
  EXPECT_EQ(Bits(), 0);

  game::BindFieldKeys(0, {'W', 'S', 'A', 'D'});  // without movement the letters only type
  Press('W');
  EXPECT_EQ(Bits(), 0);
}

TEST_F(FieldKeysTest, TalkKeysSendEnterAndArrowsToTheTalkAndAConsumedClickIsSwallowedOnce) {
  Press('W');
  game->StartTalk("t", 0);  // binds the talk keys
  EXPECT_EQ(Bits(), 0);
  game::TalkRunner& talk = *game->talkRunner;
  ASSERT_EQ(talk.Poll(), 1);
  game::CTalkPlayer& player = *talk.Player();
  ASSERT_EQ(player.state, game::kTalkShowing);
  Press(platform::vk::Escape);
  Press('D');
  EXPECT_EQ(Bits(), 0);
  EXPECT_EQ(game->mode, game::kModeTalk);
  Press(platform::vk::Return);  // on to the question
  Release(platform::vk::Return);
  talk.Poll();
  ASSERT_EQ(player.state, game::kTalkChoosing);
  Press(platform::vk::Up);  // from no answer up to the last
  EXPECT_EQ(player.choiceCursor, 1);
  Press(platform::vk::Down);
  EXPECT_EQ(player.choiceCursor, 0);

  game->fieldInput.clickConsumed = true;
  const auto click = [](int x, int y) {
    QxInputMouse(platform::msg::LButtonDown, static_cast<std::intptr_t>(x | (y << 16)));
    QxInputMouse(platform::msg::LButtonUp, static_cast<std::intptr_t>(x | (y << 16)));
  };
  click(100, 100);
  talk.Poll();
  EXPECT_EQ(player.state, game::kTalkChoosing);
  click(100, 100);  // answers the question: the talk ends
  EXPECT_NE(talk.Poll(), 1);
}

}  // namespace
