#include <gtest/gtest.h>

#include <cstring>

#include "data_fixtures.h"
#include "game/data/msoul_resource.h"
#include "temp_folder.h"
#include "engine/core/qx_unloadable.h"
#include "tools/formats/binary_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace {

using formats::ResSubTable;
using formats::ResWriter;
using game::CMsoulResource;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class MsoulResource : public ::testing::Test {
 protected:
  void SetUp() override { QxForgetFilesToldOnce(); }  // each test a run of its own
  void Write(const std::vector<std::uint8_t>& file) { folder.write("Resource/msoul.res", file); }

  testing_support::TempFolder folder{true};
  data_test::MessageBoxes boxes;
};

// A resource with every kind of section, and the tables the game needs (empty, behind them).
std::vector<std::uint8_t> SampleFile() {
  ResWriter writer;
  writer.plain(25, 2, Bytes("two scene records"))
      .indexed(8, {ResSubTable{3, Bytes("abcdefghij")}, ResSubTable{0, {}}, ResSubTable{2, Bytes("klmnop")}})
      .integer(28, -5)
      .integer(29, 0x12345678)
      .plain(26, -1, Bytes("data only"))  // a data-only section's count is never read
      .texts({"face", "unused", "second", "third"});
  return formats::addMissingStoryTables(writer).build();
}

TEST_F(MsoulResource, ReadsTheThreeKindsOfSection) {
  Write(SampleFile());
  const CMsoulResource resource("msoul.res");
  EXPECT_TRUE(boxes.texts.empty());

  const game::MsoulTable scenes = resource.Table(25);
  EXPECT_EQ(scenes.count, 2);
  EXPECT_EQ(std::string(scenes.bytes.begin(), scenes.bytes.end()), "two scene records");

  ASSERT_EQ(resource.SubTableCount(8), 3);
  const int counts[] = {3, 0, 2};
  const char* texts[] = {"abcdefghij", "", "klmnop"};
  for (int i = 0; i < 3; ++i) {
    const game::MsoulTable sub = resource.SubTable(8, i);
    EXPECT_EQ(sub.count, counts[i]);
    EXPECT_EQ(std::string(sub.bytes.begin(), sub.bytes.end()), texts[i]);
  }
  // Sub-tables of 10, 0 and 6 bytes start at data offsets 0, 10 and 10.
  const auto data = resource.SubTable(8, 0).bytes.data();
  EXPECT_EQ(resource.SubTable(8, 1).bytes.data(), data + 10);
  EXPECT_EQ(resource.SubTable(8, 2).bytes.data(), data + 10);
  EXPECT_TRUE(resource.Table(8).bytes.empty());

  EXPECT_EQ(resource.Value(28), -5);
  EXPECT_EQ(resource.Value(29), 0x12345678);
  EXPECT_TRUE(resource.Table(28).bytes.empty());

  const game::MsoulTable dataOnly = resource.Table(26);
  EXPECT_EQ(dataOnly.count, 0);
  EXPECT_EQ(dataOnly.bytes.size(), 9u);
  EXPECT_EQ(resource.Table(38).bytes.size(), 0u);
}

TEST_F(MsoulResource, TextsComeByNumberThroughThePublishedResource) {
  Write(SampleFile());
  EXPECT_EQ(game::GetMsoulText(2), nullptr);
  {
    const CMsoulResource resource("msoul.res");
    EXPECT_EQ(game::PublishedMsoulResource(), &resource);
    EXPECT_STREQ(game::GetMsoulText(0), "face");
    EXPECT_STREQ(game::GetMsoulText(1), "face");
    EXPECT_STREQ(game::GetMsoulText(2), "second");
    EXPECT_STREQ(game::GetMsoulText(3), "third");
    EXPECT_EQ(game::GetMsoulText(4), nullptr);
    EXPECT_EQ(game::GetMsoulText(-1), nullptr);
  }
  EXPECT_EQ(game::PublishedMsoulResource(), nullptr);
  EXPECT_EQ(game::GetMsoulText(0), nullptr);
}

TEST_F(MsoulResource, TextsOutsideTheBlockOrWithoutTerminatorAreNull) {
  formats::BinaryWriter offsets;
  offsets.u16(0).u16(4).u16(9).u16(40);
  Write(ResWriter().plain(33, 4, offsets.data()).plain(34, 2, Bytes(std::string_view("abc\0defgh", 9))).build());
  const CMsoulResource resource("msoul.res");
  EXPECT_STREQ(resource.Text(0), "abc");
  EXPECT_EQ(resource.Text(2), nullptr);  // "defgh" runs to the end of the block unterminated
  EXPECT_EQ(resource.Text(3), nullptr);  // the offset is the block's end
  EXPECT_EQ(resource.Text(4), nullptr);

  Write(ResWriter().plain(34, 1, Bytes(std::string("abc\0", 4))).build());
  const CMsoulResource withoutOffsets("msoul.res");
  EXPECT_EQ(withoutOffsets.Text(0), nullptr);
}

// The tables of a resource, each as a text: its count and bytes, sub-tables and int.
std::vector<std::string> TablesOf(const CMsoulResource& resource) {
  std::vector<std::string> tables;
  for (int type = 1; type <= CMsoulResource::kLastType; ++type) {
    const game::MsoulTable table = resource.Table(type);
    std::string text = std::to_string(type) + ": " + std::to_string(table.count) + " " +
                       std::string(table.bytes.begin(), table.bytes.end());
    for (int i = 0; i < resource.SubTableCount(type); ++i) {
      const game::MsoulTable sub = resource.SubTable(type, i);
      text += " [" + std::to_string(sub.count) + " " + std::string(sub.bytes.begin(), sub.bytes.end()) + "]";
    }
    if (resource.Value(type) != 0) text += " = " + std::to_string(resource.Value(type));
    tables.push_back(text);
  }
  return tables;
}

// A first entry of type 0 ends the directory: the record stays all zero, and the file loads,
// told once as it lacks the story tables. What follows the end is never read, damaged or not.
TEST_F(MsoulResource, ATypeZeroEntryEndsTheTable) {
  std::vector<std::uint8_t> file = ResWriter().end().plain(25, 1, Bytes("x")).integer(28, 3).build();
  Write(file);
  const CMsoulResource resource("msoul.res");
  EXPECT_TRUE(resource.Loaded());
  for (int type = 1; type <= CMsoulResource::kLastType; ++type) {
    EXPECT_TRUE(resource.Table(type).bytes.empty()) << type;
    EXPECT_EQ(resource.Table(type).count, 0) << type;
    EXPECT_EQ(resource.Value(type), 0) << type;
  }
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Error to load Resource\\msoul.res!"});

  boxes.texts.clear();
  ResWriter writer;
  file = formats::addMissingStoryTables(writer.plain(25, 1, Bytes("x"))).end().plain(26, 0, Bytes("far")).build();
  constexpr std::size_t kAfterTheEnd = 48 + 12 * 8;
  file[kAfterTheEnd + 8] = 0xFF;
  file[kAfterTheEnd + 11] = 0x7F;
  Write(file);
  const CMsoulResource ended("msoul.res");
  EXPECT_EQ(ended.Table(25).count, 1);
  EXPECT_TRUE(ended.Table(26).bytes.empty());
  EXPECT_TRUE(ended.Loaded());
  EXPECT_TRUE(boxes.texts.empty());
}

// The story tables, each written with two records: the events (18 bytes each), their entries
// (4), the objects' event ranges (4), the NPC table (40), the scene count (only its count is
// read; the writer gives it one byte a scene) and the scene records (120).
struct StoryTable {
  std::uint16_t type;
  std::size_t recordBytes;
};
constexpr StoryTable kStoryTables[] = {{1, 18}, {2, 4}, {3, 4}, {22, 40}, {23, 1}, {24, 120}};

enum class TableForm { Missing, Indexed, CountAboveItsRecords, NoBytes, ExactlyItsRecords, MoreThanItsCount };

// The story tables and the texts, the table of `damaged` written in `form`.
std::vector<std::uint8_t> GameTablesFile(std::uint16_t damaged, TableForm form) {
  ResWriter writer;
  writer.texts({"face", "", "second"});
  for (const StoryTable& table : kStoryTables) {
    const std::vector<std::uint8_t> two(2 * table.recordBytes, 7);
    if (table.type != damaged) {
      writer.plain(table.type, 2, two);
      continue;
    }
    switch (form) {
      case TableForm::Missing: break;
      case TableForm::Indexed: writer.indexed(table.type, {ResSubTable{2, two}, ResSubTable{0, {}}}); break;
      case TableForm::CountAboveItsRecords: writer.plain(table.type, 3, two); break;
      case TableForm::NoBytes: writer.plain(table.type, 2, {}); break;
      case TableForm::ExactlyItsRecords: writer.plain(table.type, 2, two); break;
      case TableForm::MoreThanItsCount: writer.plain(table.type, 1, two); break;
    }
  }
  return writer.build();
}

// A story table that the file does not list, or lists with fewer bytes than its count's
// records, is told once by the file's name; the file loads, the table read as the file holds it
// (empty, or the bytes there with the count as written: its readers take the records there
// are) and every other table as read. The scene count's records are never read: short of
// bytes it loads untold, as does a table whose bytes hold its records or more, and a table written
// with an index, read behind its index with the index's count.
TEST_F(MsoulResource, AStoryTableMissingOrShortOfItsCountIsToldOnceAndReadAsItIs) {
  struct Case {
    const char* what;
    TableForm form;
    bool told;
    int count;            // of the table as read
    std::size_t records;  // that its bytes hold
  };
  const Case cases[] = {{"missing", TableForm::Missing, true, 0, 0},
                        {"indexed", TableForm::Indexed, false, 2, 2},
                        {"count above its records", TableForm::CountAboveItsRecords, true, 3, 2},
                        {"no bytes", TableForm::NoBytes, true, 2, 0},
                        {"exactly its records", TableForm::ExactlyItsRecords, false, 2, 2},
                        {"more than its count", TableForm::MoreThanItsCount, false, 1, 2}};
  for (const StoryTable& table : kStoryTables) {
    for (const Case& c : cases) {
      // The scene count's bytes are never read: only its absence is told.
      const bool told = c.told && (table.type != 23 || c.form == TableForm::Missing);
      const std::string label = "type " + std::to_string(table.type) + " " + c.what;
      Write(GameTablesFile(table.type, c.form));
      QxForgetFilesToldOnce();
      boxes.texts.clear();
      const CMsoulResource resource("msoul.res");
      EXPECT_TRUE(resource.Loaded()) << label;
      EXPECT_EQ(boxes.texts, told ? std::vector<std::string>{"Error to load Resource\\msoul.res!"}
                                  : std::vector<std::string>{})
          << label;
      EXPECT_EQ(resource.Table(table.type).count, c.count) << label;
      EXPECT_EQ(resource.Table(table.type).bytes.size(), c.records * table.recordBytes) << label;
      EXPECT_STREQ(resource.Text(2), "second") << label;
      const int other = table.type == 24 ? 1 : 24;
      EXPECT_EQ(resource.Table(other).count, 2) << label;
    }
  }
}

// A file that holds less than its directory lists loads with what it holds, told once: each
// section keeps the bytes of it the file holds, a negative count counts nothing, the index
// entries and sub-tables keep what lies in the section, at most eleven sub-tables are kept, and
// an int section of fewer than four bytes reads 0. Its other sections read as they are.
TEST_F(MsoulResource, ADamagedSectionIsReadAsFarAsTheFileHoldsItAndToldOnce) {
  const auto patched = [](std::vector<std::uint8_t> file, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
  };
  const std::vector<std::uint8_t> sample = SampleFile();
  Write(sample);
  const std::vector<std::string> whole = TablesOf(CMsoulResource("msoul.res"));
  // The sample's first section is type 25; the indexed section follows its 17 bytes behind the
  // table of entries, its second index entry describing the empty sub-table.
  const std::size_t entries = sample[46] | static_cast<std::size_t>(sample[47]) << 8;
  const std::size_t kSecondIndex = 48 + 12 * entries + 17 + 12;
  // The file's bytes from the first section on: all a section that runs past the end holds.
  const std::string rest(sample.begin() + static_cast<std::ptrdiff_t>(48 + 12 * entries), sample.end());
  const auto with = [&whole](std::initializer_list<std::pair<const int, std::string>> changed) {
    std::vector<std::string> tables = whole;
    for (const auto& [type, text] : changed) tables[static_cast<std::size_t>(type - 1)] = text;
    return tables;
  };
  std::vector<ResSubTable> twelve(12, ResSubTable{1, Bytes("a")});
  twelve[11].bytes = Bytes("z");
  struct Case {
    const char* label;
    std::vector<std::uint8_t> file;
    std::vector<std::string> tables;
  };
  const Case cases[] = {
      {"offset beyond the file", patched(sample, 48 + 8, {0x00, 0x00, 0x01, 0x00}), with({{25, "25: 2 "}})},
      {"size beyond the file", patched(sample, 48 + 6, {0xFF, 0xFF}), with({{25, "25: 2 " + rest}})},
      {"negative record count", patched(sample, 48 + 4, {0xFF, 0xFF}), with({{25, "25: 0 two scene records"}})},
      {"size below the index", patched(sample, 48 + 12 + 6, {0x20, 0x00}), with({{8, "8: 0  [3 ] [0 ]"}})},
      {"sub-tables past the data", patched(sample, kSecondIndex + 6, {0x10, 0x00}),
       with({{8, "8: 0  [3 abcdefghij] [0 klmnop] [2 ]"}})},
      {"negative sub-table count", patched(sample, kSecondIndex + 4, {0xFF, 0xFF}),
       with({{8, "8: 0  [3 abcdefghij] [0 ] [2 klmnop]"}})},
  };
  for (const Case& c : cases) {
    Write(c.file);
    QxForgetFilesToldOnce();
    boxes.texts.clear();
    const CMsoulResource resource("msoul.res");
    EXPECT_TRUE(resource.Loaded()) << c.label;
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Error to load Resource\\msoul.res!"}) << c.label;
    EXPECT_EQ(TablesOf(resource), c.tables) << c.label;
  }

  const std::pair<const char*, std::vector<std::uint8_t>> alone[] = {
      {"more than eleven sub-tables", formats::addMissingStoryTables(ResWriter().indexed(9, twelve)).build()},
      {"an int section of two bytes", formats::addMissingStoryTables(ResWriter().plain(28, 1, Bytes("ab"))).build()}};
  for (const auto& [label, file] : alone) {
    Write(file);
    QxForgetFilesToldOnce();
    boxes.texts.clear();
    const CMsoulResource resource("msoul.res");
    EXPECT_TRUE(resource.Loaded()) << label;
    EXPECT_EQ(boxes.texts.size(), 1u) << label;
    EXPECT_EQ(resource.Value(28), 0) << label;
    EXPECT_EQ(resource.SubTableCount(9), std::string(label).starts_with("more") ? 11 : 0) << label;
    if (resource.SubTableCount(9) == 11) {
      EXPECT_EQ(resource.SubTable(9, 10).bytes.front(), 'a') << label;
    }
  }
}

// A table's count above its bytes is the count its readers bound: a table of records of no
// size the reader knows (type 25) loads untold, as does a data-only section's count.
TEST_F(MsoulResource, ACountAboveTheBytesOfATableOfUnknownRecordsLoadsUntold) {
  Write(formats::addMissingStoryTables(ResWriter().plain(25, 64, Bytes("x")).plain(26, -3, Bytes("y"))).build());
  const CMsoulResource resource("msoul.res");
  EXPECT_TRUE(resource.Loaded());
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(resource.Table(25).count, 64);
  EXPECT_EQ(resource.Table(26).bytes.size(), 1u);
}

void ExpectRefused(const CMsoulResource& resource, const data_test::MessageBoxes& boxes, const std::string& label,
                   const char* fileName = "msoul.res") {
  EXPECT_FALSE(resource.Loaded()) << label;
  ASSERT_EQ(boxes.texts.size(), 1u) << label;
  EXPECT_NE(boxes.texts[0].find(fileName), std::string::npos) << label;
  for (int type = 1; type <= CMsoulResource::kLastType; ++type) {
    EXPECT_TRUE(resource.Table(type).bytes.empty()) << label << " type " << type;
    EXPECT_EQ(resource.SubTableCount(type), 0) << label;
    EXPECT_EQ(resource.Value(type), 0) << label;
  }
}

// A file whose directory cannot be read is refused, each time it is read, with an empty record.
TEST_F(MsoulResource, AFileWhoseDirectoryCannotBeReadIsRefused) {
  const auto patched = [](std::vector<std::uint8_t> file, std::initializer_list<std::uint8_t> count) {
    std::copy(count.begin(), count.end(), file.begin() + 46);
    return file;
  };
  const std::vector<std::uint8_t> sample = SampleFile();
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"negative section count", patched(sample, {0xFF, 0xFF})},
      {"section count beyond the file", patched(sample, {0x00, 0x70})},
      {"no section count", std::vector<std::uint8_t>(sample.begin(), sample.begin() + 47)},
      {"directory cut short", std::vector<std::uint8_t>(sample.begin(), sample.begin() + 48 + 12 * 3 - 1)}};
  for (const auto& [label, file] : cases) {
    Write(file);
    for (int read = 0; read < 2; ++read) {
      boxes.texts.clear();
      const CMsoulResource resource("msoul.res");
      ExpectRefused(resource, boxes, label);
    }
  }
}

// Cut anywhere behind its directory, the file loads with the sections it still holds whole,
// told once.
TEST_F(MsoulResource, ACutFileLoadsWhatItHoldsTold) {
  const std::vector<std::uint8_t> sample = SampleFile();
  const std::size_t entries = sample[46] | static_cast<std::size_t>(sample[47]) << 8;
  const std::size_t directoryEnd = 48 + 12 * entries;
  for (std::size_t length = directoryEnd; length < sample.size(); ++length) {
    Write(std::vector<std::uint8_t>(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(length)));
    QxForgetFilesToldOnce();
    boxes.texts.clear();
    const CMsoulResource resource("msoul.res");
    const std::string label = "length " + std::to_string(length);
    EXPECT_TRUE(resource.Loaded()) << label;
    EXPECT_EQ(boxes.texts.size(), 1u) << label;
    const bool scenesWhole = length >= directoryEnd + 17;
    EXPECT_EQ(std::string(resource.Table(25).bytes.begin(), resource.Table(25).bytes.end()),
              std::string("two scene records").substr(0, length - directoryEnd))
        << label;
    if (!scenesWhole) {
      EXPECT_EQ(resource.SubTableCount(8), 0) << label;
    }
  }
}

TEST_F(MsoulResource, AMissingFileIsRefused) {
  boxes.texts.clear();
  const CMsoulResource resource(nullptr);
  ExpectRefused(resource, boxes, "missing", "Error to load Resource\\Msoul.res!");
}

}  // namespace
