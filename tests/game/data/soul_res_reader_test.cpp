/*
 * Checks that constructing a CSoulResReader reads resource/RiZiri.res into the global
 * g_gameDataBase and hands back the file's start sets, and that destroying the reader resets
 * heroes and party. Each test builds content with the formats writer and writes it into a
 * temporary folder through the fixture's Write overloads. It then constructs a reader whose
 * argument picks one start set. SampleContent feeds most tests. The refusal fixture loads it once
 * first, so a later damaged or missing file can be shown to raise one message box naming the file
 * while every table keeps the earlier load's values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data_fixtures.h"
#include "game/data/soul_res_reader.h"
#include "temp_folder.h"
#include "tools/formats/res_writer.h"

namespace {

using formats::ResEffect;
using formats::ResHeroRecord;
using formats::ResItemRecord;
using formats::RiZiriContent;
using game::CSoulResReader;
using game::g_gameDataBase;

// Item records are keyed by type and id together: slot 0 of values takes the id and slot 1 the
// type, which is what FindItemDef(type, id) matches on, so items may share an id when their types
// differ.
ResItemRecord Item(int type, int id, const std::string& name, std::vector<ResEffect> effects = {}) {
  ResItemRecord item;
  item.name = name;
  item.values[0] = id;
  item.values[1] = type;
  item.effects = std::move(effects);
  return item;
}

// A permanent effect on the wearer's attribute, taken back when the item comes off.
ResEffect Worn(int attribute, int value) { return {game::kEffectOnUser, 0, attribute, 0, -1, 0, value, 1, 0, 0}; }

// One level list per level, the first at index 0; list n sets attribute 3 to 100*(n+1), 5 to
// 50+10n, 7 to 20+n, 9 to 10+n and 18 to 30, so for n = 1 that is 200, 60, 21, 11 and 30, the
// values the hero test expects for a hero stored at level 2.
ResHeroRecord Hero(int id, std::vector<formats::ResInt3> attributes, int lists) {
  ResHeroRecord hero;
  hero.head = {"hero " + std::to_string(id), id, 0};
  hero.attributes = std::move(attributes);
  for (int level = 0; level < lists; ++level)
    hero.levels.push_back({{3, 100 * (level + 1), 0}, {5, 50 + 10 * level, 0}, {7, 20 + level, 0},
                           {9, 10 + level, 0}, {18, 30, 0}});
  return hero;
}

RiZiriContent SampleContent() {
  RiZiriContent content;
  // Entries read as type, id, count: the first set gives 500 money and names type 8 id 1 twice
  // (counts 3 and 2), the second gives 900 money and 120 of type 7 id 4.
  content.startSets = {{500, {{8, 1, 3}, {1, 7, 1}, {8, 1, 2}}}, {900, {{7, 4, 120}}}};
  // The ring comes first: a lookup by id alone would find it for the armour.
  content.items = {Item(3, 7, "ring"), Item(2, 7, "armour", {Worn(10, 5)}), Item(1, 7, "sword", {Worn(9, 8)}),
                   Item(6, 1, "charm", {Worn(11, 2)}), Item(8, 1, "herb")};
  ResHeroRecord first = Hero(1, {{2, 0, 0}, {1, 2, 0}}, 3);
  first.records = {Item(5, 1, "note")};
  // Slot 3 asks for an item no record has, so the reader must leave that slot empty and its id at
  // 0.
  first.equipment = {1, 7, 7, 99, 0, 0};  // types 6, 1, 2, 3, 4, 5; no item 99 of type 3
  // The lower 16 bits name record 1, the hero's note, which the hero test expects to be unlocked.
  first.unlockTable = {2 << 16 | 1};
  content.heroes = {first, Hero(2, {}, 2), Hero(3, {}, 1)};
  formats::ResEnemyRecord enemy;
  enemy.head = {"slime", 40, 0};
  enemy.attributes = {{6, 30, 0}};
  enemy.values = {1, 2, 3, 4};
  enemy.drops = {{8, 1, 2}};
  // Pairs for the enemy's two-way map: MapFirstToSecond(4) gives 40, MapSecondToFirst(30) gives 3,
  // and an unmapped value answers -1.
  enemy.pairs = {{3, 30}, {4, 40}};
  content.enemies = {enemy};
  content.shops = {{2, 0, {{7, 0, 1}, {1, 5, 8}}}};
  content.statuses = {{3, {}, {{9, 0, 1}}}};
  ResItemRecord ability = Item(0, 12, "ability");
  // Slot 12 of an ability's values is what LearningMaximum reports.
  ability.values[12] = 5;
  content.abilities = {ability};
  return content;
}

class SoulResReader : public data_test::GameDataTest {
 protected:
  // Every reader reads this one path, so each Write replaces what the next reader constructed will
  // see.
  void Write(const std::vector<std::uint8_t>& file) { folder.write("resource/RiZiri.res", file); }
  void Write(const RiZiriContent& content) { Write(formats::writeRiZiri(content)); }

  testing_support::TempFolder folder{true};
  // Collects the texts of message boxes shown during a test: a clean load leaves it empty, a
  // refused one adds exactly one.
  data_test::MessageBoxes boxes;
};

TEST_F(SoulResReader, ReadsEverySection) {
  Write(SampleContent());
  const CSoulResReader reader(0);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(reader.startSets.size(), 2u);
  EXPECT_EQ(g_gameDataBase.items.size(), 5u);
  EXPECT_EQ(g_gameDataBase.heroSouls.size(), 3u);

  // Type 2 id 7 must find the armour even though the ring, with the same id, comes first in the
  // file.
  const game::GDItemDef* armour = g_gameDataBase.FindItemDef(2, 7);
  ASSERT_NE(armour, nullptr);
  EXPECT_STREQ(armour->name.data(), "armour");
  EXPECT_EQ(armour->effects.size(), 1u);
  EXPECT_STREQ(g_gameDataBase.FindItemDef(3, 7)->name.data(), "ring");
  // No type 4 item has id 7, so the lookup answers null instead of falling back to another type.
  EXPECT_EQ(g_gameDataBase.FindItemDef(4, 7), nullptr);

  const game::CGDEnemySoul* slime = g_gameDataBase.FindEnemySoul(40);
  ASSERT_NE(slime, nullptr);
  EXPECT_STREQ(slime->name.data(), "slime");
  EXPECT_EQ(slime->enemyValues[3], 4);
  EXPECT_EQ(slime->MapFirstToSecond(4), 40);
  EXPECT_EQ(slime->MapSecondToFirst(30), 3);
  EXPECT_EQ(slime->MapSecondToFirst(5), -1);
  ASSERT_EQ(slime->drops.size(), 1u);
  EXPECT_EQ(slime->drops[0].itemType, 2);

  ASSERT_NE(g_gameDataBase.FindShop(2), nullptr);
  EXPECT_EQ(g_gameDataBase.FindShop(2)->goods[1].itemType, 8);
  ASSERT_NE(g_gameDataBase.FindStatusDef(3), nullptr);
  EXPECT_EQ(g_gameDataBase.FindStatusDef(3)->entries[0].revert, 1);
  ASSERT_NE(g_gameDataBase.FindAbilityDef(12), nullptr);
  EXPECT_EQ(g_gameDataBase.FindAbilityDef(12)->LearningMaximum(), 5);
  EXPECT_STREQ(g_gameDataBase.FindMainManSoul(1)->FindItemRecord(1)->name.data(), "note");
}

TEST_F(SoulResReader, TheChosenStartSetGivesMoneyAndItems) {
  Write(SampleContent());
  {
    const CSoulResReader reader(0);
    const game::CGDPartyData& party = g_gameDataBase.party;
    // Money comes from set 0; the two herb entries merge into one of count 3 + 2 = 5 in
    // categories[0], and the type 1 sword lands in categories[3].
    EXPECT_EQ(party.Money(), 500);
    ASSERT_EQ(party.categories[0].size(), 1u);
    EXPECT_EQ(party.categories[0][0].id, 1);
    EXPECT_EQ(party.categories[0][0].count, 5);
    ASSERT_EQ(party.categories[3].size(), 1u);
    EXPECT_EQ(party.categories[3][0].id, 7);
  }
  // The first reader was destroyed at the brace, resetting the party, so this one shows set 1
  // alone: 900 money and 120 items capped at a count of 99.
  const CSoulResReader reader(1);
  EXPECT_EQ(g_gameDataBase.party.Money(), 900);
  ASSERT_EQ(g_gameDataBase.party.categories[1].size(), 1u);
  EXPECT_EQ(g_gameDataBase.party.categories[1][0].count, 99);
}

TEST_F(SoulResReader, AStartSetBeyondTheListGivesNothing) {
  Write(SampleContent());
  // Indexes past the two sets, and negative ones, choose no set: the party stays empty, yet heroes
  // and the other tables are still read.
  for (const int index : {2, -1, 1000}) {
    const CSoulResReader reader(index);
    EXPECT_EQ(g_gameDataBase.party.Money(), 0) << index;
    for (const auto& category : g_gameDataBase.party.categories) EXPECT_TRUE(category.empty()) << index;
    EXPECT_EQ(g_gameDataBase.heroSouls.size(), 3u);
  }
}

TEST_F(SoulResReader, HeroesAreSetUpAtTheirLevelFilledAndEquipped) {
  Write(SampleContent());
  const CSoulResReader reader(0);
  const game::CGDMainManSoul& hero = *g_gameDataBase.FindMainManSoul(1);
  // Each hero's attribute list is filled out to ids 1 through 44 in order, whatever its record
  // listed.
  ASSERT_EQ(hero.attributes.size(), 44u);
  for (int id = 1; id <= 44; ++id) EXPECT_EQ(hero.attributes[id - 1].id, id);
  EXPECT_EQ(hero.GetAttribute(1), 2);
  EXPECT_EQ(hero.GetAttribute(5), 60);
  EXPECT_EQ(hero.GetAttribute(6), 60);
  EXPECT_EQ(hero.GetAttribute(8), 21);
  EXPECT_EQ(hero.GetAttribute(17), 30);
  EXPECT_EQ(hero.GetAttribute(18), 30);
  // List index 1 gives 11, and the sword worn in slot 1 adds its 8.
  EXPECT_EQ(hero.GetAttribute(9), 11 + 8);  // the sword
  EXPECT_EQ(hero.GetAttribute(10), 5);      // the armour
  EXPECT_EQ(hero.GetAttribute(11), 2);      // the charm
  const std::array<std::int32_t, 6> worn = {1, 7, 7, 0, 0, 0};
  // The item 99 that no record has leaves a 0 id and no equipment in slot 3.
  EXPECT_EQ(hero.equippedIds, worn);
  EXPECT_TRUE(hero.equipment[0].has_value());
  EXPECT_FALSE(hero.equipment[3].has_value());
  EXPECT_TRUE(hero.IsRecordUnlocked(1));

  // Without a stored level a hero is raised to level 1 with its first list when its table
  // has a second; with a single list it stays at level 0.
  const game::CGDMainManSoul& second = *g_gameDataBase.FindMainManSoul(2);
  EXPECT_EQ(second.attributes.size(), 44u);
  EXPECT_EQ(second.GetAttribute(1), 1);
  EXPECT_EQ(second.GetAttribute(9), 10);
  EXPECT_EQ(second.GetAttribute(6), 50);
  const game::CGDMainManSoul& third = *g_gameDataBase.FindMainManSoul(3);
  EXPECT_EQ(third.GetAttribute(1), 0);
  EXPECT_EQ(third.GetAttribute(9), 0);
}

TEST_F(SoulResReader, ANewReaderReplacesEveryTableAndTheEndResetsHeroesAndParty) {
  Write(SampleContent());
  // Destroying the reader, not reading a new file, empties hero attributes and level tables and
  // clears the party, including members set after the load.
  auto first = std::make_unique<CSoulResReader>(0);
  g_gameDataBase.party.members = {1};
  first.reset();
  EXPECT_TRUE(g_gameDataBase.FindMainManSoul(1)->attributes.empty());
  EXPECT_TRUE(g_gameDataBase.FindMainManSoul(1)->levelTable.empty());
  EXPECT_EQ(g_gameDataBase.party.Money(), 0);
  EXPECT_TRUE(g_gameDataBase.party.members.empty());
  EXPECT_TRUE(g_gameDataBase.party.categories[0].empty());

  // A smaller file then shows each table is replaced rather than merged: one item (the ring), one
  // hero, no enemies, and the hero's sword slot drops to id 0.
  RiZiriContent smaller = SampleContent();
  smaller.items.resize(1);
  smaller.heroes.resize(1);
  smaller.enemies.clear();
  Write(smaller);
  const CSoulResReader second(0);
  EXPECT_EQ(g_gameDataBase.items.size(), 1u);
  EXPECT_EQ(g_gameDataBase.heroSouls.size(), 1u);
  EXPECT_TRUE(g_gameDataBase.enemySouls.empty());
  EXPECT_EQ(g_gameDataBase.FindItemDef(2, 7), nullptr);
  EXPECT_EQ(g_gameDataBase.FindMainManSoul(1)->equippedIds[1], 0);  // the sword is gone
}

TEST_F(SoulResReader, RecordsAcrossTheWindowsHalfAreReadWhole) {
  // Items of 20,300 bytes: every second one straddles the 30,720-byte half of the window.
  RiZiriContent content;
  for (int item = 0; item < 6; ++item) {
    std::vector<ResEffect> effects(500);
    // Values item*1000+e and spare item let the test tell each record's first and last effects
    // apart and see they belong to the right item.
    for (int e = 0; e < 500; ++e) effects[e] = {item, e, 0, 0, 0, 0, item * 1000 + e, 0, 0, item};
    content.items.push_back(Item(8, item, "item " + std::to_string(item), effects));
  }
  // An ability after the large items shows that reading resumes at the right place after the
  // records that straddle the half.
  content.abilities = {Item(0, 77, "after")};
  Write(content);
  const CSoulResReader reader(0);
  EXPECT_TRUE(boxes.texts.empty());
  ASSERT_EQ(g_gameDataBase.items.size(), 6u);
  for (int item = 0; item < 6; ++item) {
    const game::GDItemDef& read = g_gameDataBase.items[item];
    EXPECT_EQ(read.Id(), item);
    ASSERT_EQ(read.effects.size(), 500u);
    EXPECT_EQ(read.effects[0].value, item * 1000);
    EXPECT_EQ(read.effects[499].value, item * 1000 + 499);
    EXPECT_EQ(read.effects[499].spare, item);
  }
  ASSERT_NE(g_gameDataBase.FindAbilityDef(77), nullptr);
}

// The database as a valid file left it, to see that a refused one changes none of it.
class SoulResRefusal : public SoulResReader {
 protected:
  // Loads the sample once with start set 0 and clears any boxes that raised, giving the baseline
  // the refusal checks compare against.
  void SetUp() override {
    SoulResReader::SetUp();
    Write(SampleContent());
    valid = std::make_unique<CSoulResReader>(0);
    boxes.texts.clear();
  }
  void TearDown() override {
    valid.reset();
    SoulResReader::TearDown();
  }
  // Loads with set 1, so a wrongly accepted file would show 900 money; the expected state, five
  // items, three heroes, attribute 9 at 11 + 8 = 19 and 500 money, is the earlier load's.
  void ExpectRefusedAndUntouched(const std::string& label) {
    boxes.texts.clear();
    const CSoulResReader reader(1);
    ASSERT_EQ(boxes.texts.size(), 1u) << label;
    EXPECT_NE(boxes.texts[0].find("RiZiri.res"), std::string::npos) << label;
    EXPECT_TRUE(reader.startSets.empty()) << label;
    EXPECT_EQ(g_gameDataBase.items.size(), 5u) << label;
    EXPECT_EQ(g_gameDataBase.heroSouls.size(), 3u) << label;
    EXPECT_EQ(g_gameDataBase.FindMainManSoul(1)->GetAttribute(9), 19) << label;
    EXPECT_EQ(g_gameDataBase.party.Money(), 500) << label;
  }
  std::unique_ptr<CSoulResReader> valid;
};

TEST_F(SoulResRefusal, DamagedCountsAndSizes) {
  const std::vector<std::uint8_t> sample = formats::writeRiZiri(SampleContent());
  // Copies the sample and writes value little-endian over width bytes from offset at, such as two
  // bytes at 46 for the section count.
  const auto patched = [&sample](std::size_t at, std::int32_t value, int width = 4) {
    std::vector<std::uint8_t> file = sample;
    for (int i = 0; i < width; ++i) file[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    return file;
  };
  // The table of seven entries ends at 132, where the first start set's money lies.
  constexpr std::size_t kEntry = 48;
  // 48 + 12 × 7 = 132.
  constexpr std::size_t kFirstSet = 48 + 12 * 7;
  RiZiriContent longRecord;
  // Eight hundred effects make a single item longer than the 30,720-byte half of the window, which
  // must be refused instead of read in part.
  longRecord.items = {Item(8, 1, "long", std::vector<ResEffect>(800))};  // 32,300 bytes
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"fewer than seven entries", patched(46, 6, 2)},
      {"negative section count", patched(46, -1, 2)},
      {"table beyond the file", patched(46, 0x7000, 2)},
      {"negative record count", patched(kEntry + 12 * 1 + 4, -1, 2)},
      {"record count beyond the file", patched(kEntry + 12 * 2 + 4, 0x7FFF, 2)},
      {"negative item count", patched(kFirstSet + 4, -1)},
      {"huge item count", patched(kFirstSet + 4, 0x7FFFFFFF)},
      {"item count past the record", patched(kFirstSet + 4, 2600)},
      {"record longer than half the window", formats::writeRiZiri(longRecord)},
  };
  for (const auto& [label, file] : cases) {
    Write(file);
    ExpectRefusedAndUntouched(label);
  }
}

TEST_F(SoulResRefusal, EveryTruncation) {
  // One record of each section, with one entry in each of its lists.
  RiZiriContent content;
  content.startSets = {{5, {{8, 1, 1}}}};
  content.items = {Item(8, 1, "herb", {Worn(6, 1)})};
  ResHeroRecord hero = Hero(1, {{1, 1, 0}}, 2);
  hero.levels = {{{9, 1, 0}}, {{9, 2, 0}}};
  hero.unlockTable = {1 << 16 | 1};
  content.heroes = {hero};
  formats::ResEnemyRecord enemy;
  enemy.attributes = {{6, 30, 0}};
  enemy.records = {Item(1, 2, "claw")};
  enemy.drops = {{8, 1, 2}};
  enemy.pairs = {{3, 30}};
  content.enemies = {enemy};
  content.shops = {{2, 0, {{7, 0, 1}}}};
  content.statuses = {{3, {}, {{9, 0, 1}}}};
  content.abilities = {Item(0, 12, "ability")};
  const std::vector<std::uint8_t> sample = formats::writeRiZiri(content);
  // Every proper prefix, from empty to one byte short, must be refused with the database
  // untouched; one entry in each section and list puts a cut point inside every field.
  for (std::size_t length = 0; length < sample.size(); ++length) {
    Write(std::vector<std::uint8_t>(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(length)));
    ExpectRefusedAndUntouched("length " + std::to_string(length));
  }
}

TEST_F(SoulResRefusal, AMissingFile) {
  // Removes the file the fixture wrote, so the reader finds none.
  std::filesystem::remove(folder.path / "resource" / "RiZiri.res");
  ExpectRefusedAndUntouched("missing");
}

}  // namespace
