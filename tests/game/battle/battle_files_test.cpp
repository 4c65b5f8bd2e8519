/*
 * Checks the readers of four battle data files: the hit-vertex text, the battle script, the throw
 * data and the binary action table. Each test writes a file into a temporary folder, mostly
 * through the tools' format writers, then reads it through the game's loader with a backslash
 * path. Error boxes go through a message-box sink that a test points at a local list and sets back
 * to null afterwards. A file is told at most once a run, so QxForgetFilesToldOnce starts a fresh
 * run before each case whose boxes are counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/qx_unloadable.h"
#include "game/battle/battle_files.h"
#include "platform/message_box.h"
#include "temp_folder.h"
#include "tools/formats/battle_files_writer.h"

namespace {

using game::BattleActionSet;
using game::HitVertexRecord;

// Copies the text byte for byte; no line ends are added or changed, so the "\r\n" the writers
// produce reaches the reader as written.
std::vector<std::uint8_t> BattleTextBytes(const std::string& text) { return {text.begin(), text.end()}; }

// The twelve points run up by 1 from first: a first of 20 gives 20 through 31.
formats::BattleHitVertices HitVerticesOf(const std::string& key, float first) {
  formats::BattleHitVertices record{key, {}};
  for (int i = 0; i < 12; ++i) record.points[i] = first + static_cast<float>(i);
  return record;
}

TEST(HitVertexFile, TheDeclaredCountLimitsTheRecordsAndLongKeysAreRefused) {
  testing_support::TempFolder folder(true);
  std::vector<formats::BattleHitVertices> written;
  for (int i = 0; i < 5; ++i) written.push_back(HitVerticesOf(std::to_string(100 + i), 10.0f * i));
  // The second record's key is 64 characters, one more than the 63 a key may hold.
  written[1].key = std::string(64, '7');
  // The header declares 3 of the 5 records written, so records 103 and 104 are never read.
  folder.write("creature/battle/HitVertice.txt", BattleTextBytes(formats::hitVertexText(written, 3)));

  std::vector<HitVertexRecord> records;
  // The path's letter case differs from the folder that was written, and the reader still finds
  // the file.
  ASSERT_TRUE(game::ReadHitVertexFile(".\\Creature\\battle\\HitVertice.txt", records));
  // Three records are read; the one whose key does not fit 63 characters is not kept.
  ASSERT_EQ(records.size(), 2u);
  // Of the three records read (100, the long key, 102) the long one is dropped, so records[1] is
  // key 102, whose points start at 10 × 2 = 20.
  EXPECT_EQ(records[0].key, "100");
  EXPECT_EQ(records[1].key, "102");
  EXPECT_FLOAT_EQ(records[1].points[0], 20.0f);
  EXPECT_FLOAT_EQ(records[1].points[11], 31.0f);
}

// A file that declares no record, or ends before the records it declares, is told by its name,
// once a run however often it is read.
TEST(HitVertexFile, HeadersWithoutRecordsAndShortFiles) {
  testing_support::TempFolder folder(true);
  std::vector<std::string> shown;
  // The sink keeps only each box's text; the caption is not checked here.
  platform::setMessageBoxSink([&](const std::string&, const std::string& text) { shown.push_back(text); });
  const std::string told = "Error to load creature\\battle\\HitVertice.txt!";
  // Each case gives the file text, the reader's result, the records kept and whether the file is
  // told. A count of 9 over one record reads that record yet tells the file, markers in any letter
  // case read untold, a record cut after three numbers is still kept, and without #Begin nothing
  // is read but the result is true.
  const struct {
    const char* name;
    std::string text;
    bool result;
    std::size_t records;
    bool told;
  } cases[] = {
      {"no count", "#Begin\r\n1 1 2 3 4 5 6 7 8 9 10 11 12\r\n", false, 0, true},
      {"a count of 0", formats::hitVertexText({HitVerticesOf("1", 0)}, 0), false, 0, true},
      {"a count above the records stops at the end", formats::hitVertexText({HitVerticesOf("1", 0)}, 9), true, 1, true},
      {"case-blind marker lines", "#DESCRIBLE\nn 1\n#enddescrible\n#begin\n5 1 2 3 4 5 6 7 8 9 10 11 x\n", true, 1,
       false},
      {"cut inside a record", "#Describle\nn 1\n#EndDescrible\n#Begin\n5 1 2 3", true, 1, true},
      {"no end of the description: its lines run to the end", "#Describle\nn 1\n#Begin\n5 1 2 3", true, 0, true},
      {"no #Begin", "#Describle\nn 2\n", true, 0, true},
  };
  for (const auto& c : cases) {
    folder.write("creature/battle/HitVertice.txt", BattleTextBytes(c.text));
    QxForgetFilesToldOnce();  // each case a run of its own
    shown.clear();
    // Each case is read twice in one run: the second read must add no box.
    for (int read = 1; read <= 2; ++read) {
      std::vector<HitVertexRecord> records;
      EXPECT_EQ(game::ReadHitVertexFile(".\\creature\\battle\\HitVertice.txt", records), c.result) << c.name;
      EXPECT_EQ(records.size(), c.records) << c.name;
    }
    EXPECT_EQ(shown, c.told ? std::vector<std::string>{told} : std::vector<std::string>{}) << c.name;
  }
  shown.clear();
  std::vector<HitVertexRecord> records;
  // A missing file is named in its box as given, without the leading ".\\".
  EXPECT_FALSE(game::ReadHitVertexFile(".\\creature\\battle\\missing.txt", records));
  // The sink is cleared before the comparison, so the lambda holding a reference to the local list
  // does not stay installed past the test.
  platform::setMessageBoxSink(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"Error to load creature\\battle\\missing.txt!"});
}

TEST(HitVertexFile, MalformedNumbersReadAsZero) {
  testing_support::TempFolder folder(true);
  folder.write("creature/battle/HitVertice.txt",
               BattleTextBytes("#Describle\nn 1\n#EndDescrible\n#Begin\n9 1 two 3 4 5 6 7 8 9 10 11 12 and more\n"));
  std::vector<HitVertexRecord> records;
  ASSERT_TRUE(game::ReadHitVertexFile(".\\creature\\battle\\HitVertice.txt", records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FLOAT_EQ(records[0].points[0], 1.0f);
  // "two" reads as 0 while its neighbours read normally, and the words after the twelfth point are
  // ignored.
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
  // "0 && 1" is read up to its first blank, which leaves "0" for the third expression.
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
  // A negative kind is read with its sign.
  EXPECT_EQ(data.expressions[1].kind, -1);
  EXPECT_EQ(data.expressions[1].text, "1");
  EXPECT_EQ(data.expressions[2].text, "0");
}

// The script file as the error box names it.
const std::string kScriptTold = "Error message|Error to load creature\\battle\\sbe.sc!";

// Each test is a run of its own: what a run has told once is told again.
class BattleScriptFileTest : public ::testing::Test {
 protected:
  // Each test object starts a fresh run, so a file told in an earlier test is told again here.
  BattleScriptFileTest() { QxForgetFilesToldOnce(); }
  testing_support::TempFolder folder{true};
};

// The file that does not open is told by its name, then with the script's own box, and gives 0;
// the lists stay empty.
TEST_F(BattleScriptFileTest, AMissingFileShowsTheMessageAndGivesZero) {
  std::vector<std::string> shown;
  platform::setMessageBoxSink([&](const std::string& caption, const std::string& text) { shown.push_back(caption + "|" + text); });
  game::CBattleScriptData data;
  EXPECT_EQ(data.Load(".\\creature\\battle\\sbe.sc"), 0);
  platform::setMessageBoxSink(nullptr);
  // A missing script shows two boxes in order: the file by name, then the loader's own "Open file
  // error"; Load gives 0 and every list stays empty.
  EXPECT_EQ(shown, (std::vector<std::string>{kScriptTold, "Error|Open file error"}));
  EXPECT_TRUE(data.items.empty() && data.limits.empty() && data.expressions.empty());
}

// Loads the script text, the boxes it shows collected; the lists of what was read.
struct LoadedScript {
  int result = -1;
  game::CBattleScriptData data;
  std::vector<std::string> boxes;

  // The sink captures this and is removed before the constructor returns, so no box from a later
  // load can reach a LoadedScript that no longer exists.
  LoadedScript(testing_support::TempFolder& folder, const std::string& text) {
    folder.write("creature/battle/sbe.sc", BattleTextBytes(text));
    platform::setMessageBoxSink(
        [this](const std::string& caption, const std::string& box) { boxes.push_back(caption + "|" + box); });
    result = data.Load(".\\creature\\battle\\sbe.sc");
    platform::setMessageBoxSink(nullptr);
  }
};

using Item = std::array<std::int32_t, 4>;  // subject, condition, comparison, value
using Expression = std::pair<std::int32_t, std::string>;  // kind, text

// Flattens the records into arrays and pairs so a whole list compares in one expectation.
std::vector<Item> ItemsOf(const game::CBattleScriptData& data) {
  std::vector<Item> items;
  for (const auto& item : data.items) items.push_back({item.subject, item.condition, item.comparison, item.value});
  return items;
}
std::vector<Item> LimitsOf(const game::CBattleScriptData& data) {
  std::vector<Item> limits;
  for (const auto& limit : data.limits) limits.push_back({limit.scriptKey, limit.subject, limit.attribute, limit.value});
  return limits;
}
std::vector<Expression> ExpressionsOf(const game::CBattleScriptData& data) {
  std::vector<Expression> expressions;
  for (const auto& expression : data.expressions) expressions.emplace_back(expression.kind, expression.text);
  return expressions;
}

// A script whose every block holds two records.
const std::string kTwoOfEach =
    "begin-script-item\n"
    "0 65535 262145 0 0\n"
    "1 65536 65537 65538 50\n"
    "end-script-item\n"
    "begin-script-limit\n"
    "0 0 257 131077 42\n"
    "1 0 65536 131083 2\n"
    "end-script-limit\n"
    "begin-script-exp\n"
    "0 0 1 0\n"
    "1 0 2 1||2\n"
    "end-script-exp\n";

// The malformed forms read as the loader's operators read them, the file told once a run; plain
// forms read untold. Numbers convert as atoi does (leading digits, else 0); a record short of a
// field reads on into the next line, which it passes, block words included.
TEST_F(BattleScriptFileTest, MalformedFormsReadAsTheLoaderReadsThemAndAreToldOnce) {
  // Replaces only the first occurrence, so each case changes one spot of kTwoOfEach.
  const auto replaced = [](const std::string& from, const std::string& to) {
    std::string text = kTwoOfEach;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Item fields are subject, condition, comparison and value; limit fields are script key,
  // subject, attribute and value.
  const Item item0{0xFFFF, 0x40001, 0, 0}, item1{65536, 65537, 65538, 50};
  const Item limit0{0, 257, 131077, 42}, limit1{0, 65536, 131083, 2};
  const Expression win{1, "0"}, lose{2, "1||2"};
  // Each case gives the text, the three lists expected and whether the file is told. Worked
  // outcomes: "0x2000B" reads as 0, as atoi stops at the x; 4294967297 is 2^32 + 1 and reads as 1;
  // an item one field short takes "1" from the next line as its value and skips the rest of that
  // line.
  const struct {
    const char* name;
    std::string text;
    std::vector<Item> items, limits;
    std::vector<Expression> expressions;
    bool told;
  } cases[] = {
      {"whole", kTwoOfEach, {item0, item1}, {limit0, limit1}, {win, lose}, false},
      {"signed numbers", replaced("65538 50", "+65538 -50"), {item0, {65536, 65537, 65538, -50}}, {limit0, limit1},
       {win, lose}, false},
      {"no line end after the last end word", kTwoOfEach.substr(0, kTwoOfEach.size() - 1), {item0, item1},
       {limit0, limit1}, {win, lose}, false},
      {"a remark right after a record", replaced("65538 50\n", "65538 50;note\n"), {item0, item1}, {limit0, limit1},
       {win, lose}, false},
      {"trailing letters", replaced("65537 65538", "65537x 65538"), {item0, item1}, {limit0, limit1}, {win, lose},
       true},
      {"a field of letters", replaced("0 257", "0 two"), {item0, item1}, {{0, 0, 131077, 42}, limit1}, {win, lose},
       true},
      {"a hexadecimal number", replaced("131083", "0x2000B"), {item0, item1}, {limit0, {0, 65536, 0, 2}},
       {win, lose}, true},
      {"a number beyond 32 bits", replaced("65536 65537", "4294967297 65537"), {item0, {1, 65537, 65538, 50}},
       {limit0, limit1}, {win, lose}, true},
      {"a line number that is no number", replaced("1 0 2 1||2", "#1 0 2 1||2"), {item0, item1}, {limit0, limit1},
       {win, lose}, true},
      {"a record one field short takes the next line's first word, and that line is passed",
       replaced("0 65535 262145 0 0", "0 65535 262145 0"), {{0xFFFF, 0x40001, 0, 1}}, {limit0, limit1}, {win, lose},
       true},
      {"an expression without its text takes the end word, and its block stays open",
       replaced("1 0 2 1||2", "1 0 2"), {item0, item1}, {limit0, limit1}, {win, {2, "end-script-exp"}}, true},
      {"a last item one field short passes its block's end: the limits read as items",
       replaced("1 65536 65537 65538 50", "1 65536 65537 65538"),
       {item0, {65536, 65537, 65538, 0}, {0, 0, 257, 131077}, {0, 65536, 131083, 2}, {0, 0, 0, 1}, {0, 2, 1, 0}},
       {}, {}, true},
      {"a block left open at the end", kTwoOfEach.substr(0, kTwoOfEach.find("end-script-exp")), {item0, item1},
       {limit0, limit1}, {win, lose}, true},
      {"a block opened again and left open", kTwoOfEach + "begin-script-item\n2 65536 65537 65538 7\n",
       {item0, item1, {65536, 65537, 65538, 7}}, {limit0, limit1}, {win, lose}, true},
      {"cut between blocks", kTwoOfEach.substr(0, kTwoOfEach.find("begin-script-exp")), {item0, item1},
       {limit0, limit1}, {}, true},
  };
  // Each case is loaded twice in one run: the first load may tell the file, the second must read
  // the same items without a box.
  for (const auto& c : cases) {
    QxForgetFilesToldOnce();
    const LoadedScript first(folder, c.text);
    EXPECT_EQ(first.result, 1) << c.name;
    EXPECT_EQ(ItemsOf(first.data), c.items) << c.name;
    EXPECT_EQ(LimitsOf(first.data), c.limits) << c.name;
    EXPECT_EQ(ExpressionsOf(first.data), c.expressions) << c.name;
    EXPECT_EQ(first.boxes, c.told ? std::vector<std::string>{kScriptTold} : std::vector<std::string>{}) << c.name;
    const LoadedScript again(folder, c.text);  // read again in the same run: not told again
    EXPECT_EQ(ItemsOf(again.data), c.items) << c.name;
    EXPECT_TRUE(again.boxes.empty()) << c.name;
  }
}

// The script cut at each line end reads every record before the cut; every cut but the one after
// the last block's end is told.
TEST_F(BattleScriptFileTest, AScriptCutAtAnyLineReadsWhatItHolds) {
  formats::BattleScriptFile file;
  file.items = {{0xFFFF, 0x40001, 0, 0}, {65536, 65537, 65538, 0}, {257, 65539, 65540, 900}};
  file.limits = {{0, 257, 0x20005, 9830440}, {0, 257, 0x20001, 0}};
  file.expressions = {{0, 1, "0"}, {0, 2, "1||2"}};
  const std::string text = formats::battleScriptText(file);
  // Tracks whether the line just ended lies inside a block, so records counts the records every
  // cut should keep.
  bool inBlock = false;
  std::size_t records = 0, cuts = 0;
  // at is the position of each "\r\n"; the cut keeps the text through that line end.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) {
    // The line starts after the previous '\n', or at 0 for the first line.
    const std::size_t lineStart = text.rfind('\n', at - 1) == std::string::npos ? 0 : text.rfind('\n', at - 1) + 1;
    const std::string line = text.substr(lineStart, at - lineStart);
    if (line.starts_with("begin-"))
      inBlock = true;
    else if (line.starts_with("end-"))
      inBlock = false;
    else if (inBlock)
      ++records;
    QxForgetFilesToldOnce();
    const LoadedScript script(folder, text.substr(0, at + 2));
    SCOPED_TRACE(line);
    ++cuts;
    EXPECT_EQ(script.result, 1);
    EXPECT_EQ(script.data.items.size() + script.data.limits.size() + script.data.expressions.size(), records);
    // Every prefix loads with result 1; only the full text, ending after the last block's end
    // line, is read without a box.
    EXPECT_EQ(script.boxes, at + 2 < text.size() ? std::vector<std::string>{kScriptTold} : std::vector<std::string>{});
  }
  // The written script has 15 line ends in all, 7 of them ending records (3 items, 2 limits, 2
  // expressions).
  EXPECT_EQ(cuts, 15u);
  EXPECT_EQ(records, 7u);
}

TEST(ThrowDataFile, LaterBlocksAddPointsAndReplaceCountAndLevel) {
  testing_support::TempFolder folder(true);
  // Two blocks: the first holds two points, the second three.
  formats::BattleThrowBlock first{3, {{1, 2, 3}, {4, 5, 6}}, {}};
  formats::BattleThrowBlock second{7, {{7, 8, 9}, {10, 11, 12}, {13, 14, 15}}, {}};
  folder.write("creature/battle/scriptdata.txt", BattleTextBytes(formats::throwDataText({first, second})));
  game::BattleThrowData data;
  ASSERT_EQ(game::ReadThrowDataFile(".\\creature\\battle\\scriptdata.txt", data), 1);
  // Count and level come from the later block (3 points, 7) while the points of both blocks are
  // appended, 2 + 3 = 5, so points[4] is the second block's last point.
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
  // A missing file returns 0 and leaves the points empty.
  EXPECT_EQ(game::ReadThrowDataFile(".\\creature\\battle\\nothing.txt", none), 0);
  EXPECT_TRUE(none.points.empty());
}

// Transition i is six words ending in i × 10; word w of action i is key × 1000 + i × 100 + w, so
// set 1's action 2, word 23, is 1223.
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
  // Key 1 is written twice, as the first and the third set.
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

  // A table with no sets reads as success and adds nothing.
  folder.write("creature/battle/gbs.acb", formats::actionTableFile({}));
  std::vector<BattleActionSet> empty;
  EXPECT_EQ(game::LoadActionTable(empty), 1);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(game::FindActionSet(empty, 1), nullptr);
}

// A table whose counts do not fit its bytes keeps the sets read whole before the damage; the
// damaged set and those after it are not read.
TEST(ActionTable, ADamagedTableKeepsTheSetsReadWholeBeforeTheDamage) {
  testing_support::TempFolder folder(true);
  std::vector<std::uint8_t> whole = formats::actionTableFile({ActionSetOf(1, 2, 3), ActionSetOf(2, 1, 1)});
  // Builds the two-set table with the set count and the second set's transition and action counts
  // overridden where given; an empty optional keeps the true count.
  auto withCounts = [](std::optional<std::int32_t> sets, std::optional<std::int32_t> transitions,
                       std::optional<std::int32_t> actions) {
    auto second = ActionSetOf(2, 1, 1);
    second.declaredTransitions = transitions;
    second.declaredActions = actions;
    return formats::actionTableFile({ActionSetOf(1, 2, 3), second}, sets);
  };
  // kept is how many sets are read whole. A set count of 3 over two sets keeps both, a negative or
  // huge set count keeps none, and a bad count in the second set keeps the first.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t kept;
  } cases[] = {
      {"a negative set count", withCounts(-1, {}, {}), 0},
      {"more sets than bytes", withCounts(3, {}, {}), 2},
      {"a huge set count", withCounts(0x7FFFFFFF, {}, {}), 0},
      {"a negative transition count", withCounts({}, -2, {}), 1},
      {"more actions than bytes", withCounts({}, {}, 2), 1},
      {"a huge action count", withCounts({}, {}, 0x7FFFFFFF), 1},
      {"cut inside the header", {whole.begin(), whole.begin() + 10}, 0},
      {"cut inside the last action", {whole.begin(), whole.end() - 1}, 1},
  };
  for (const auto& c : cases) {
    folder.write("creature/battle/gbs.acb", c.bytes);
    // The list starts with one default set; the sets read are appended after it, and a failed read
    // leaves it in place.
    std::vector<BattleActionSet> sets{BattleActionSet{}};
    EXPECT_EQ(game::LoadActionTable(sets), 0) << c.name;
    ASSERT_EQ(sets.size(), 1 + c.kept) << c.name;  // appended to what the list held
    for (std::size_t i = 0; i < c.kept; ++i) EXPECT_EQ(sets[1 + i].key, static_cast<std::int32_t>(i + 1)) << c.name;
  }
  // With the file gone, the load returns 0 and adds nothing.
  std::filesystem::remove(folder.path / "creature/battle/gbs.acb");
  std::vector<BattleActionSet> sets;
  EXPECT_EQ(game::LoadActionTable(sets), 0);
  EXPECT_TRUE(sets.empty());
}

// The table cut at each of its record boundaries (the header, a set's counts, a transition, an
// action): the sets that end at or before the cut are kept whole, the others are not read.
TEST(ActionTable, ATableCutAtARecordBoundaryKeepsTheSetsBeforeTheCut) {
  testing_support::TempFolder folder(true);
  const std::vector<formats::BattleActionTableSet> written = {ActionSetOf(1, 2, 3), ActionSetOf(2, 1, 1),
                                                              ActionSetOf(7, 0, 2)};
  const std::vector<std::uint8_t> whole = formats::actionTableFile(written);
  // The boundaries are the start, the 12-byte header, then per set 12 bytes of counts, 24 bytes
  // per transition (six words) and 96 per action (24 words); setEnds marks where each set closes.
  std::vector<std::size_t> boundaries = {0, 12}, setEnds;
  for (const auto& set : written) {
    boundaries.push_back(boundaries.back() + 12);
    for (std::size_t i = 0; i < set.transitions.size(); ++i) boundaries.push_back(boundaries.back() + 24);
    for (std::size_t i = 0; i < set.actions.size(); ++i) boundaries.push_back(boundaries.back() + 96);
    setEnds.push_back(boundaries.back());
  }
  // The sizes must add up to the whole file, or the cuts would not fall on record boundaries.
  ASSERT_EQ(boundaries.back(), whole.size());
  for (const std::size_t cut : boundaries) {
    folder.write("creature/battle/gbs.acb",
                 std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
    std::vector<BattleActionSet> sets;
    // Only the uncut table returns 1; a cut exactly at a set's end still returns 0, although that
    // set is kept.
    EXPECT_EQ(game::LoadActionTable(sets), cut == whole.size() ? 1 : 0) << cut;
    // Kept sets are those that end at or before the cut: a cut at 12 + 12 + 48 + 288 = 360 keeps
    // set 1 only.
    const auto kept = static_cast<std::size_t>(
        std::count_if(setEnds.begin(), setEnds.end(), [cut](std::size_t end) { return end <= cut; }));
    ASSERT_EQ(sets.size(), kept) << cut;
    for (std::size_t i = 0; i < kept; ++i) {
      EXPECT_EQ(sets[i].key, written[i].key) << cut;
      EXPECT_EQ(sets[i].actions.size(), written[i].actions.size()) << cut;
    }
  }
}

}  // namespace
