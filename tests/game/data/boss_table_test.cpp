#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_fixtures.h"
#include "game/data/boss_appear_info.h"
#include "temp_folder.h"

using game::BossAppearEntry;
using game::GhAppearBossInfo;
using game::ParseBossAppearLine;
using namespace std::string_literals;

namespace {

TEST(BossLines, ReadAsTheTableSyntaxSays) {
  const struct {
    std::string line;
    std::vector<std::int32_t> ids;
    std::int32_t autoEvent;
    std::int32_t endOfGame;
  } cases[] = {
      {"3, 1201 1202*2 : AUTO7 endgame", {1201, 1202, 1202}, 7, 1},
      {"5\t7x3", {7, 7, 7}, -1, 0},
      {"9 0 4*0 6", {6}, -1, 0},
      {":AUTO3", {}, -1, 0},     // a ":" in the first place splits nothing
      {"x AUTO2", {}, -1, 0},    // no word part: AUTO2 is an id field of value 0
      {"1 5*-2 8x", {}, -1, 0},  // counts that are not positive
      {"1 -4 12abc", {-4, 12}, -1, 0},
      {"2 3:auto4 Auto9", {3}, 9, 0},  // a later AUTO word wins
      {"2 3:,\t,ENDGAME", {3}, -1, 1},
      {"2 3:XAUTO5 ENDGAMES", {3}, 0, 0},  // the rest of XAUTO5 is "X5"
      {"2 3:AUTO", {3}, 0, 0},
      {"1 99999999999", {2147483647}, -1, 0},  // saturates
      {"1 7*2000000000", std::vector<std::int32_t>(BossAppearEntry::kMaxIds, 7), -1, 0},
  };
  for (const auto& c : cases) {
    const auto entry = ParseBossAppearLine(c.line);
    ASSERT_TRUE(entry.has_value()) << c.line;
    EXPECT_EQ(entry->bossIds, c.ids) << c.line;
    EXPECT_EQ(entry->autoEventNumber, c.autoEvent) << c.line;
    EXPECT_EQ(entry->endOfGame, c.endOfGame) << c.line;
  }
}

TEST(BossLines, LinesWithoutADigitAreSkipped) {
  for (const char* line : {"", "; bosses of the first chapter", "   \t", "a b : AUTOx ENDGAME"})
    EXPECT_FALSE(ParseBossAppearLine(line).has_value()) << line;
}

TEST(BossTable, ReadsTheFileLineByLineWithEntriesNumberedFromOne) {
  testing_support::TempFolder folder(true);
  const std::string longLine = "4" + std::string(300, ' ') + "42 : AUTO1";
  folder.write("resource/bi.dat", data_test::TextBytes("; comment\n1 100 101\r\n\n2 200 : ENDGAME\r\n" + longLine +
                                            "\n3 7\0 8\n5 300"s));
  const GhAppearBossInfo table;
  ASSERT_EQ(table.Entries().size(), 5u);
  EXPECT_EQ(table.FirstEntryNumber(), 1);
  ASSERT_NE(table.Entry(1), nullptr);
  EXPECT_EQ(table.Entry(1)->bossIds, (std::vector<std::int32_t>{100, 101}));
  EXPECT_EQ(table.Entry(2)->endOfGame, 1);  // the line end "\r\n" is not part of the word
  // A long line is one entry, never split into a second, false one.
  EXPECT_EQ(table.Entry(3)->bossIds, std::vector<std::int32_t>{42});
  EXPECT_EQ(table.Entry(3)->autoEventNumber, 1);
  EXPECT_EQ(table.Entry(4)->bossIds, (std::vector<std::int32_t>{7, 8}));  // a NUL byte ends nothing
  EXPECT_EQ(table.Entry(5)->bossIds, std::vector<std::int32_t>{300});  // the last line has no line feed
  EXPECT_EQ(table.Entry(0), nullptr);
  EXPECT_EQ(table.Entry(6), nullptr);
  EXPECT_EQ(table.Entry(-2147483647 - 1), nullptr);
}

TEST(BossTable, AMissingFileGivesAnEmptyTable) {
  testing_support::TempFolder folder(true);
  const GhAppearBossInfo table;
  EXPECT_TRUE(table.Entries().empty());
  EXPECT_EQ(table.Entry(1), nullptr);
}

}  // namespace
