// Cutting Big5 text into label lines and text-view rows, and the edit label's typing rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/am_edit_input.h"
#include "game/interface/am_text_layout.h"

namespace {

using game::AmEditEffect;
using game::AmEditInput;

TEST(AmTextLayout, LabelLinesNeverSplitATwoByteCharacter) {
  struct Case {
    std::string text;
    std::size_t at;
    int bytesPerLine;
    std::size_t expected;
  };
  const Case cases[] = {
      {"abcdef", 0, 4, 4},                  // plain bytes fill the line
      {"ab\xA4\xA4" "cd", 0, 4, 4},        // the character ends exactly at the end
      {"abc\xA4\xA4" "d", 0, 4, 3},        // it would straddle: one byte less
      {"abc\xA4\xA4", 0, 6, 5},            // everything left fits
      {"abc\xA4", 0, 4, 4},                // a lone lead byte at the very end fits as it is
      {"abcdef", 4, 4, 2},
      {"abc", 3, 4, 0},                    // nothing left
      {"abc", 0, 0, 0},                    // no room at all
      {"\xA4\xA4\xA4\xA4", 0, 1, 0},       // a line narrower than any character takes none
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::AmLabelLineLength(c.text, c.at, c.bytesPerLine), c.expected) << c.text << " " << c.bytesPerLine;
}

TEST(AmTextLayout, LastCharacterWalksFromTheStart) {
  EXPECT_EQ(game::AmLastCharacterStart("ab\xA4\xA4"), 2u);
  EXPECT_EQ(game::AmLastCharacterStart("\xA7\x40"), 0u);  // a trail byte below 0x80
  EXPECT_EQ(game::AmLastCharacterStart("ab\xA4"), 2u);    // a lone lead byte stops at the end
  EXPECT_EQ(game::AmLastCharacterStart(""), 0u);
}

TEST(AmTextLayout, TextViewRowsEndAtTheLineLengthOrOneLess) {
  EXPECT_EQ(game::AmWrapTextLines("abcdefg", 4), (std::vector<std::string>{"abc", "def", "g"}));
  // A two-byte character goes whole onto the row it starts.
  EXPECT_EQ(game::AmWrapTextLines("ab\xA4\xA4" "cd\xA5\xA5", 4),
            (std::vector<std::string>{"ab\xA4\xA4", "cd\xA5\xA5"}));
  EXPECT_EQ(game::AmWrapTextLines("a\xA4\xA4" "b", 4), (std::vector<std::string>{"a\xA4\xA4", "b"}));
  EXPECT_TRUE(game::AmWrapTextLines("", 10).empty());
  // A line never holds more than 255 bytes, however wide the view.
  const std::vector<std::string> wide = game::AmWrapTextLines(std::string(600, 'x'), 10'000);
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[0].size(), 254u);
  for (int bytesPerLine : {0, -7}) EXPECT_EQ(game::AmWrapTextLines("ab", bytesPerLine).size(), 2u);
}

TEST(AmTextLayout, ColumnHeightsCountFullAndPartialLines) {
  // A 100-pixel column holds (100 - 15) / 17 = 5 cells: 10 bytes a line.
  EXPECT_EQ(game::AmColumnTextHeight("", 100), 2);
  EXPECT_EQ(game::AmColumnTextHeight("abc", 100), 16 + 2);
  EXPECT_EQ(game::AmColumnTextHeight(std::string(10, 'a'), 100), 21 + 2);
  EXPECT_EQ(game::AmColumnTextHeight(std::string(25, 'a'), 100), 2 * 21 + 16 + 2);
  // Too narrow for a cell: every character is a line of its own.
  EXPECT_EQ(game::AmColumnTextHeight("ab", 10), 2 * 21 + 2);
}

// Types bytes and returns the effects in order.
std::vector<AmEditEffect> type(AmEditInput& input, const std::string& bytes, int capacity) {
  std::vector<AmEditEffect> effects;
  for (char byte : bytes) effects.push_back(input.Type(static_cast<unsigned char>(byte), capacity));
  return effects;
}

TEST(AmEditInputTest, ALeadByteWaitsForItsTrailByte) {
  AmEditInput input;
  EXPECT_EQ(type(input, "a\xA4", 20), (std::vector<AmEditEffect>{AmEditEffect::kRefresh, AmEditEffect::kNone}));
  EXPECT_TRUE(input.LeadPending());
  // A trail byte below 0x80 still completes the character.
  EXPECT_EQ(input.Type(0x40, 20), AmEditEffect::kRefresh);
  EXPECT_FALSE(input.LeadPending());
  EXPECT_EQ(input.Text(), "a\xA4\x40");
  EXPECT_EQ(input.Type(AmEditInput::kBackspace, 20), AmEditEffect::kRefresh);
  EXPECT_EQ(input.Text(), "a");
}

TEST(AmEditInputTest, RoomIsTheCapacityLessTheLengthLessTwo) {
  AmEditInput input;
  type(input, "abcdef", 8);  // room for 6
  EXPECT_EQ(input.Text(), "abcdef");
  EXPECT_EQ(input.Type('g', 8), AmEditEffect::kNone);
  input.SetText("abcde");  // room 1: no two-byte character fits
  EXPECT_EQ(input.Type(0xA4, 8), AmEditEffect::kNone);
  EXPECT_EQ(input.Text(), "abcde");
  EXPECT_FALSE(input.LeadPending());
  EXPECT_EQ(input.Type(0, 8), AmEditEffect::kNone);  // a NUL byte is never taken
  EXPECT_EQ(input.Text(), "abcde");
}

TEST(AmEditInputTest, APendingLeadByteIsDroppedAtEnterAndByBackspace) {
  AmEditInput input;
  type(input, "x\xA4", 20);
  EXPECT_EQ(input.Type(AmEditInput::kEnter, 20), AmEditEffect::kCommit);
  EXPECT_EQ(input.Text(), "x");
  type(input, "\xA4", 20);
  EXPECT_EQ(input.Type(AmEditInput::kBackspace, 20), AmEditEffect::kRefresh);
  EXPECT_EQ(input.Text(), "x");
  type(input, "\xA4", 20);
  input.DropPendingLead();
  EXPECT_EQ(input.Text(), "x");
  input.SetText("");
  EXPECT_EQ(input.Type(AmEditInput::kBackspace, 20), AmEditEffect::kNone);
}

}  // namespace
