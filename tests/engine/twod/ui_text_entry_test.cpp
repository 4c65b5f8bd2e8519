/*
 * Tests drive a text-entry window from the UI fixture through clicks, character and key-down
 * messages and raw key codes, then check its text, caret, state (Fresh, Editing, Committed),
 * visible span and which handlers ran. SetUp places a 200 by 18 entry at (10, 100) and hooks its
 * commit and change handlers to functions that append to one shared log, so each test can check
 * the calls in order. Focus comes from a click inside the entry or from QxUiFocusTextEntry.
 */
#include "platform/keys.h"
#include "ui_fixture.h"

namespace {

using twod_test::UiTest;
using Entry = QxUiTextEntryData;

// The handlers are plain functions taking only a handle, so their log lives at file scope; SetUp
// clears it so no test sees another's calls.
std::vector<std::string> entryCalls;
void onCommit(QxHandle) { entryCalls.push_back("commit"); }
void onChange(QxHandle) { entryCalls.push_back("change"); }

class TextEntry : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    entryCalls.clear();
    window = make(kQxUiTextEntry, 10, 100, 200, 18);
    entry = window->as<Entry>();
    entry->onCommit = onCommit;
    entry->onChange = onChange;
  }
  void type(const std::string& text) {
    // Casting through unsigned char keeps bytes above 127 from reaching the message as negative
    // values.
    for (char c : text) send(platform::msg::Char, static_cast<unsigned char>(c));
  }

  QxUiWindow* window = nullptr;
  Entry* entry = nullptr;
};

TEST_F(TextEntry, EightyOneTypedCharactersKeepTheFirstEighty) {
  click(20, 105);
  ASSERT_EQ(QxUiFocusedTextEntry(), window);
  std::string typed;
  // The letters cycle a to z, so the 81st character is 'c' and the first 80 end in 'b'.
  for (int i = 0; i < 81; ++i) typed += static_cast<char>('a' + i % 26);
  type(typed);
  EXPECT_EQ(entry->text, typed.substr(0, 80));
  EXPECT_EQ(entry->caret, 80);
  EXPECT_EQ(entry->state, Entry::Editing);
  // The view follows the caret: 24 characters fit in 200 pixels.
  EXPECT_EQ(entry->visibleCount, 24);
  // With the caret at 80 and 24 characters visible, the view starts at 56 so the caret stays in
  // sight.
  EXPECT_EQ(entry->firstVisible, 80 - 24);
}

TEST_F(TextEntry, TheFirstCharacterIntoACommittedEntryReplacesIt) {
  entry->text = "hello";
  entry->state = Entry::Committed;
  click(20, 105);
  // A click on a Committed entry makes it Fresh with the caret at the end, so the next character
  // replaces the whole text.
  EXPECT_EQ(entry->state, Entry::Fresh);
  EXPECT_EQ(entry->caret, 5);
  type("x");
  EXPECT_EQ(entry->text, "x");
  EXPECT_EQ(entry->caret, 1);
  type("y");
  EXPECT_EQ(entry->text, "xy");
  send(platform::msg::Char, 13);  // Enter commits, calls the commit handler and drops focus
  EXPECT_EQ(entry->state, Entry::Committed);
  EXPECT_EQ(QxUiFocusedTextEntry(), nullptr);
  // One change for each typed character and one commit for Enter; the click itself logs nothing.
  EXPECT_EQ(entryCalls, (std::vector<std::string>{"change", "change", "commit"}));
}

TEST_F(TextEntry, EditingKeysAtTheCaret) {
  entry->text = "abcdef";
  entry->state = Entry::Editing;
  QxUiFocusTextEntry(window);
  struct Step {
    int code;
    const char* text;
    int caret;
  };
  entry->caret = 3;
  // Traced from "abcdef" with the caret at 3: Backspace drops 'c', Delete drops 'd', and Left,
  // Home and Backspace at position 0 leave the text and caret as they are.
  const Step steps[] = {
      {kQxUiKeyBackspace, "abdef", 2},
      {kQxUiKeyDelete, "abef", 2},
      {kQxUiKeyLeft, "abef", 1},
      {kQxUiKeyHome, "abef", 0},
      {kQxUiKeyLeft, "abef", 0},
      {kQxUiKeyBackspace, "abef", 0},
      {'Z', "Zabef", 1},
      {kQxUiKeyEnd, "Zabef", 5},
      {kQxUiKeyRight, "Zabef", 5},
      {kQxUiKeyDelete, "Zabef", 5},
  };
  for (const Step& step : steps) {
    QxUiTextInput(step.code);
    EXPECT_EQ(entry->text, step.text) << step.code;
    EXPECT_EQ(entry->caret, step.caret) << step.code;
  }
  EXPECT_EQ(entryCalls.size(), std::size(steps));  // every code but Enter reports a change
}

TEST_F(TextEntry, AFreshEntryClearsOnEditingKeysAndKeysArriveFromTheKeyboard) {
  entry->text = "hello";
  entry->state = Entry::Committed;
  click(20, 105);
  send(platform::msg::KeyDown, platform::vk::Left);  // reaches the entry as code 259
  EXPECT_EQ(entry->text, "");
  EXPECT_EQ(entry->state, Entry::Editing);
  type("abc");
  send(platform::msg::KeyDown, platform::vk::Home);
  EXPECT_EQ(entry->caret, 0);
}

TEST_F(TextEntry, ClicksPlaceTheCaretAndADoubleClickSwallowsItsRelease) {
  entry->text = "abcdef";
  entry->state = Entry::Editing;
  // 22 lies inside the second character's cell, so the double-click puts the caret at 1.
  click(10 + 3 + 2 * kQxUiCell + 1, 105);  // on the third character
  EXPECT_EQ(entry->caret, 2);
  click(150, 105);  // beyond the text
  EXPECT_EQ(entry->caret, 6);
  mouse(platform::msg::LButtonDblClk, 22, 105);
  EXPECT_EQ(entry->caret, 1);
  entry->caret = 4;
  mouse(platform::msg::LButtonUp, 22, 105);  // swallowed
  EXPECT_EQ(entry->caret, 4);
  mouse(platform::msg::LButtonDown, 22, 105);
  mouse(platform::msg::LButtonUp, 22, 105);
  EXPECT_EQ(entry->caret, 1);
}

TEST_F(TextEntry, FocusMovesCommitPreviousAndPressesElsewhereCancel) {
  QxUiWindow* other = make(kQxUiTextEntry, 10, 150, 100, 18);
  QxUiWindow* button = make(kQxUiPushButton, 10, 200, 40, 20);
  click(20, 105);
  type("a");
  // Moving focus commits the first entry, but the final log holds only its one change: the commit
  // handler does not run.
  click(20, 155);
  EXPECT_EQ(QxUiFocusedTextEntry(), other);
  EXPECT_EQ(entry->state, Entry::Committed);
  click(20, 205);  // a press on another window drops the focus without the commit handler
  EXPECT_EQ(QxUiFocusedTextEntry(), nullptr);
  EXPECT_EQ(other->as<Entry>()->state, Entry::Committed);
  EXPECT_EQ(button->pressed, 0);
  EXPECT_EQ(entryCalls, (std::vector<std::string>{"change"}));
}

}  // namespace
