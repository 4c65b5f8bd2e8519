#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/battle_files.h"
#include "platform/message_box.h"
#include "temp_folder.h"
#include "tools/formats/battle_files_writer.h"

namespace {

using game::BattleActionSet;
using game::HitVertexRecord;

std::vector<std::uint8_t> BattleTextBytes(const std::string& text) { return {text.begin(), text.end()}; }

formats::BattleHitVertices HitVerticesOf(const std::string& key, float first) {
  formats::BattleHitVertices record{key, {}};
  for (int i = 0; i < 12; ++i) record.points[i] = first + static_cast<float>(i);
  return record;
}

TEST(HitVertexFile, TheDeclaredCountLimitsTheRecordsAndLongKeysAreRefused) {
  testing_support::TempFolder folder(true);
  std::vector<formats::BattleHitVertices> written;
  for (int i = 0; i < 5; ++i) written.push_back(HitVerticesOf(std::to_string(100 + i), 10.0f * i));
  written[1].key = std::string(64, '7');
  folder.write("creature/battle/HitVertice.txt", BattleTextBytes(formats::hitVertexText(written, 3)));

  std::vector<HitVertexRecord> records;
  ASSERT_TRUE(game::ReadHitVertexFile(".\\Creature\\battle\\HitVertice.txt", records));
  // Three records are read; the one whose key does not fit 63 characters is not kept.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].key, "100");
  EXPECT_EQ(records[1].key, "102");
  EXPECT_FLOAT_EQ(records[1].points[0], 20.0f);
  EXPECT_FLOAT_EQ(records[1].points[11], 31.0f);
}

TEST(HitVertexFile, HeadersWithoutRecordsAndShortFiles) {
  testing_support::TempFolder folder(true);
  const struct {
    const char* name;
    std::string text;
    bool result;
    std::size_t records;
  } cases[] = {
      {"no count", "#Begin\r\n1 1 2 3 4 5 6 7 8 9 10 11 12\r\n", false, 0},
      {"a count of 0", formats::hitVertexText({HitVerticesOf("1", 0)}, 0), false, 0},
      {"a count above the records stops at the end", formats::hitVertexText({HitVerticesOf("1", 0)}, 9), true, 1},
      {"case-blind marker lines", "#DESCRIBLE\nn 1\n#enddescrible\n#begin\n5 1 2 3 4 5 6 7 8 9 10 11 x\n", true, 1},
      {"cut inside a record", "#Describle\nn 1\n#EndDescrible\n#Begin\n5 1 2 3", true, 1},
      {"no end of the description: its lines run to the end", "#Describle\nn 1\n#Begin\n5 1 2 3", true, 0},
      {"no #Begin", "#Describle\nn 2\n", true, 0},
  };
  for (const auto& c : cases) {
    folder.write("creature/battle/HitVertice.txt", BattleTextBytes(c.text));
    std::vector<HitVertexRecord> records;
    EXPECT_EQ(game::ReadHitVertexFile(".\\creature\\battle\\HitVertice.txt", records), c.result) << c.name;
    EXPECT_EQ(records.size(), c.records) << c.name;
  }
  std::vector<HitVertexRecord> records;
  EXPECT_FALSE(game::ReadHitVertexFile(".\\creature\\battle\\missing.txt", records));
}

TEST(HitVertexFile, MalformedNumbersReadAsZero) {
  testing_support::TempFolder folder(true);
  folder.write("creature/battle/HitVertice.txt",
               BattleTextBytes("#Describle\nn 1\n#EndDescrible\n#Begin\n9 1 two 3 4 5 6 7 8 9 10 11 12 and more\n"));
  std::vector<HitVertexRecord> records;
  ASSERT_TRUE(game::ReadHitVertexFile(".\\creature\\battle\\HitVertice.txt", records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FLOAT_EQ(records[0].points[0], 1.0f);
  EXPECT_FLOAT_EQ(records[0].points[1], 0.0f);
  EXPECT_FLOAT_EQ(records[0].points[11], 12.0f);
}

TEST(BattleScriptFile, BlocksBecomeItemsLimitsAndExpressionsInFileOrder) {
  testing_support::TempFolder folder(true);
  formats::BattleScriptFile file;
  file.items = {{0xFFFF, 0x40001, 0, 0}, {65536, 65537, 65537, 100}};
  file.limits = {{0, 0x10000, 0x2000B, 2}, {8, 5, 0x20005, 13107300}};
  file.expressions = {{0, 1, "0"}, {0, -1, "1"}, {3, 1, "0&&(2||3)"}};
  std::string text = battleScriptText(file);
  // A line number that is not the item's position is read and not used; an expression with
  // blanks is read up to its first blank.
  text.replace(text.find("1 65536"), 1, "7");
  text.replace(text.find("0&&(2||3)"), 9, "0 && 1");
  folder.write("creature/battle/sbe.sc", BattleTextBytes(text));

  game::CBattleScriptData data;
  ASSERT_EQ(data.Load(".\\creature\\battle\\sbe.sc"), 1);
  ASSERT_EQ(data.items.size(), 2u);
  EXPECT_EQ(data.items[1].subject, 65536);
  EXPECT_EQ(data.items[1].condition, 65537);
  EXPECT_EQ(data.items[1].comparison, 65537);
  EXPECT_EQ(data.items[1].value, 100);
  ASSERT_EQ(data.limits.size(), 2u);
  EXPECT_EQ(data.limits[1].scriptKey, 8);
  EXPECT_EQ(data.limits[1].value, 13107300);
  ASSERT_EQ(data.expressions.size(), 3u);
  EXPECT_EQ(data.expressions[1].kind, -1);
  EXPECT_EQ(data.expressions[1].text, "1");
  EXPECT_EQ(data.expressions[2].text, "0");
}

TEST(BattleScriptFile, AMissingFileShowsTheMessageAndGivesZero) {
  testing_support::TempFolder folder(true);
  std::vector<std::string> shown;
  platform::setMessageBoxSink([&](const std::string& caption, const std::string& text) { shown.push_back(caption + "|" + text); });
  game::CBattleScriptData data;
  EXPECT_EQ(data.Load(".\\creature\\battle\\sbe.sc"), 0);
  platform::setMessageBoxSink(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"Error|Open file error"});
  EXPECT_TRUE(data.items.empty() && data.limits.empty() && data.expressions.empty());
}

TEST(ThrowDataFile, LaterBlocksAddPointsAndReplaceCountAndLevel) {
  testing_support::TempFolder folder(true);
  formats::BattleThrowBlock first{3, {{1, 2, 3}, {4, 5, 6}}, {}};
  formats::BattleThrowBlock second{7, {{7, 8, 9}, {10, 11, 12}, {13, 14, 15}}, {}};
  folder.write("creature/battle/scriptdata.txt", BattleTextBytes(formats::throwDataText({first, second})));
  game::BattleThrowData data;
  ASSERT_EQ(game::ReadThrowDataFile(".\\creature\\battle\\scriptdata.txt", data), 1);
  EXPECT_EQ(data.pointCount, 3);
  EXPECT_EQ(data.trapLevel, 7);
  ASSERT_EQ(data.points.size(), 5u);
  EXPECT_FLOAT_EQ(data.points[4][2], 15.0f);

  // A count above the points present takes those present, and the next block still reads.
  first.declaredCount = 6;
  folder.write("creature/battle/scriptdata.txt", BattleTextBytes(formats::throwDataText({first, second})));
  game::BattleThrowData counted;
  ASSERT_EQ(game::ReadThrowDataFile(".\\creature\\battle\\scriptdata.txt", counted), 1);
  EXPECT_EQ(counted.points.size(), 5u);
  EXPECT_EQ(counted.trapLevel, 7);

  game::BattleThrowData none;
  EXPECT_EQ(game::ReadThrowDataFile(".\\creature\\battle\\nothing.txt", none), 0);
  EXPECT_TRUE(none.points.empty());
}

formats::BattleActionTableSet ActionSetOf(std::int32_t key, int transitions, int actions) {
  formats::BattleActionTableSet set;
  set.key = key;
  for (int i = 0; i < transitions; ++i) set.transitions.push_back({key, i, 0, 0, 0, i * 10});
  for (int i = 0; i < actions; ++i) {
    std::array<std::int32_t, 24> words{};
    for (int w = 0; w < 24; ++w) words[w] = key * 1000 + i * 100 + w;
    set.actions.push_back(words);
  }
  return set;
}

TEST(ActionTable, SetsAreReadWordByWordAndFoundByKey) {
  testing_support::TempFolder folder(true);
  folder.write("creature/battle/gbs.acb", formats::actionTableFile({ActionSetOf(1, 2, 3), ActionSetOf(3, 0, 1),
                                                                    ActionSetOf(1, 1, 1)}));
  std::vector<BattleActionSet> sets;
  ASSERT_EQ(game::LoadActionTable(sets), 1);
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].transitions.size(), 2u);
  EXPECT_EQ(sets[0].transitions[1][5], 10);
  ASSERT_EQ(sets[0].actions.size(), 3u);
  EXPECT_EQ(sets[0].actions[2][23], 1223);
  EXPECT_EQ(game::FindActionSet(sets, 1), &sets[0]);  // the first of two sets with the key
  EXPECT_EQ(game::FindActionSet(sets, 3), &sets[1]);
  EXPECT_EQ(game::FindActionSet(sets, 2), nullptr);

  folder.write("creature/battle/gbs.acb", formats::actionTableFile({}));
  std::vector<BattleActionSet> empty;
  EXPECT_EQ(game::LoadActionTable(empty), 1);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(game::FindActionSet(empty, 1), nullptr);
}

TEST(ActionTable, DamagedTablesAreRefusedWhole) {
  testing_support::TempFolder folder(true);
  std::vector<std::uint8_t> whole = formats::actionTableFile({ActionSetOf(1, 2, 3), ActionSetOf(2, 1, 1)});
  auto withCounts = [](std::optional<std::int32_t> sets, std::optional<std::int32_t> transitions,
                       std::optional<std::int32_t> actions) {
    auto second = ActionSetOf(2, 1, 1);
    second.declaredTransitions = transitions;
    second.declaredActions = actions;
    return formats::actionTableFile({ActionSetOf(1, 2, 3), second}, sets);
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"a negative set count", withCounts(-1, {}, {})},
      {"more sets than bytes", withCounts(3, {}, {})},
      {"a huge set count", withCounts(0x7FFFFFFF, {}, {})},
      {"a negative transition count", withCounts({}, -2, {})},
      {"more actions than bytes", withCounts({}, {}, 2)},
      {"a huge action count", withCounts({}, {}, 0x7FFFFFFF)},
      {"cut inside the header", {whole.begin(), whole.begin() + 10}},
      {"cut inside the last action", {whole.begin(), whole.end() - 1}},
  };
  for (const auto& c : cases) {
    folder.write("creature/battle/gbs.acb", c.bytes);
    std::vector<BattleActionSet> sets{BattleActionSet{}};
    EXPECT_EQ(game::LoadActionTable(sets), 0) << c.name;
    EXPECT_EQ(sets.size(), 1u) << c.name;  // nothing added to what the list held
  }
  std::filesystem::remove(folder.path / "creature/battle/gbs.acb");
  std::vector<BattleActionSet> sets;
  EXPECT_EQ(game::LoadActionTable(sets), 0);
}

}  // namespace
