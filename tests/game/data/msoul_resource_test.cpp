#include <gtest/gtest.h>

#include <cstring>

#include "data_fixtures.h"
#include "game/data/msoul_resource.h"
#include "temp_folder.h"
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

// A first entry of type 0 leaves every table empty; the game cannot go on without its tables,
// so the file is refused and told.
TEST_F(MsoulResource, ATypeZeroEntryEndsTheTable) {
  std::vector<std::uint8_t> file = ResWriter().end().plain(25, 1, Bytes("x")).integer(28, 3).build();
  Write(file);
  const CMsoulResource resource("msoul.res");
  EXPECT_EQ(resource.Table(25).count, 0);
  EXPECT_EQ(resource.Value(28), 0);
  EXPECT_FALSE(resource.Loaded());
  EXPECT_EQ(boxes.texts.size(), 1u);

  // What follows the end is never read, damaged or not.
  boxes.texts.clear();
  ResWriter writer;
  file = formats::addMissingStoryTables(writer.plain(25, 1, Bytes("x"))).end().plain(26, 0, Bytes("far")).build();
  constexpr std::size_t kAfterTheEnd = 48 + 12 * 8;
  file[kAfterTheEnd + 8] = 0xFF;
  file[kAfterTheEnd + 11] = 0x7F;
  Write(file);
  const CMsoulResource ended("msoul.res");
  EXPECT_EQ(ended.Table(25).count, 1);
  EXPECT_TRUE(ended.Loaded());
  EXPECT_TRUE(boxes.texts.empty());
}

// The tables the game cannot go on without, each written with two records: the events (18
// bytes each), their entries (4), the objects' event ranges (4), the NPC table (40), the scene
// count (one byte a scene, as the writer gives it) and the scene records (120).
struct NeededTable {
  std::uint16_t type;
  std::size_t recordBytes;
};
constexpr NeededTable kNeededTables[] = {{1, 18}, {2, 4}, {3, 4}, {22, 40}, {23, 1}, {24, 120}};

enum class TableForm { Missing, Indexed, CountAboveItsRecords, ExactlyItsRecords, MoreThanItsCount };

// The needed tables and the texts, the table of `damaged` written in `form`.
std::vector<std::uint8_t> GameTablesFile(std::uint16_t damaged, TableForm form) {
  ResWriter writer;
  writer.texts({"face", "", "second"});
  for (const NeededTable& table : kNeededTables) {
    const std::vector<std::uint8_t> two(2 * table.recordBytes, 7);
    if (table.type != damaged) {
      writer.plain(table.type, 2, two);
      continue;
    }
    switch (form) {
      case TableForm::Missing: break;
      case TableForm::Indexed: writer.indexed(table.type, {ResSubTable{2, two}}); break;
      case TableForm::CountAboveItsRecords: writer.plain(table.type, 3, two); break;
      case TableForm::ExactlyItsRecords: writer.plain(table.type, 2, two); break;
      case TableForm::MoreThanItsCount: writer.plain(table.type, 1, two); break;
    }
  }
  return writer.build();
}

// A table the game needs that the file does not list, lists with an index or lists with fewer
// bytes than its count's records refuses the file, told once by its name; the tables it holds
// stay as read. A table whose bytes hold its count's records, or more, is taken.
TEST_F(MsoulResource, ATableTheGameNeedsMissingOrShortOfItsCountRefusesTheFile) {
  for (const NeededTable& table : kNeededTables) {
    const std::pair<const char*, TableForm> refused[] = {{"missing", TableForm::Missing},
                                                         {"indexed", TableForm::Indexed},
                                                         {"count above its records", TableForm::CountAboveItsRecords}};
    for (const auto& [what, form] : refused) {
      // The scene count's records are bytes: a count above them is the damage every table is
      // refused for whole (DamagedFilesAreRefusedWithAnEmptyRecord).
      if (table.type == 23 && form == TableForm::CountAboveItsRecords) continue;
      const std::string label = "type " + std::to_string(table.type) + " " + what;
      Write(GameTablesFile(table.type, form));
      boxes.texts.clear();
      const CMsoulResource resource("msoul.res");
      EXPECT_FALSE(resource.Loaded()) << label;
      ASSERT_EQ(boxes.texts.size(), 1u) << label;
      EXPECT_NE(boxes.texts[0].find("Resource\\msoul.res!"), std::string::npos) << label << ": " << boxes.texts[0];
      EXPECT_STREQ(resource.Text(2), "second") << label;
      const int other = table.type == 24 ? 1 : 24;
      EXPECT_EQ(resource.Table(other).count, 2) << label;
    }
    for (const TableForm form : {TableForm::ExactlyItsRecords, TableForm::MoreThanItsCount}) {
      Write(GameTablesFile(table.type, form));
      boxes.texts.clear();
      const CMsoulResource resource("msoul.res");
      EXPECT_TRUE(resource.Loaded()) << "type " << table.type;
      EXPECT_TRUE(boxes.texts.empty()) << "type " << table.type;
    }
  }
}

void ExpectRefused(const CMsoulResource& resource, const data_test::MessageBoxes& boxes, const std::string& label,
                   const char* fileName = "msoul.res") {
  ASSERT_EQ(boxes.texts.size(), 1u) << label;
  EXPECT_NE(boxes.texts[0].find(fileName), std::string::npos) << label;
  for (int type = 1; type <= CMsoulResource::kLastType; ++type) {
    EXPECT_TRUE(resource.Table(type).bytes.empty()) << label << " type " << type;
    EXPECT_EQ(resource.SubTableCount(type), 0) << label;
    EXPECT_EQ(resource.Value(type), 0) << label;
  }
}

TEST_F(MsoulResource, DamagedFilesAreRefusedWithAnEmptyRecord) {
  const auto patched = [](std::vector<std::uint8_t> file, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
  };
  const std::vector<std::uint8_t> sample = SampleFile();
  // The indexed section follows the 17 bytes of the first behind the table of entries; its
  // second index entry describes the empty sub-table.
  const std::size_t entries = sample[46] | static_cast<std::size_t>(sample[47]) << 8;
  const std::size_t kSecondIndex = 48 + 12 * entries + 17 + 12;
  std::vector<ResSubTable> twelve(12, ResSubTable{1, Bytes("a")});
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"negative section count", patched(sample, 46, {0xFF, 0xFF})},
      {"section count beyond the file", patched(sample, 46, {0x00, 0x70})},
      {"offset beyond the file", patched(sample, 48 + 8, {0x00, 0x00, 0x01, 0x00})},
      {"size beyond the file", patched(sample, 48 + 6, {0xFF, 0xFF})},
      {"negative record count", patched(sample, 48 + 4, {0xFF, 0xFF})},
      {"count above the bytes", patched(sample, 48 + 4, {0x40, 0x00})},
      {"size below the index", patched(sample, 48 + 12 + 6, {0x20, 0x00})},
      {"sub-tables past the data", patched(sample, kSecondIndex + 6, {0x10, 0x00})},
      {"sub-table count above its bytes", patched(sample, kSecondIndex + 4, {0x0B, 0x00})},
      {"more than eleven sub-tables", ResWriter().indexed(9, twelve).build()},
      {"an int section of two bytes", ResWriter().plain(28, 1, Bytes("ab")).build()},
  };
  for (const auto& [label, file] : cases) {
    Write(file);
    boxes.texts.clear();
    const CMsoulResource resource("msoul.res");
    ExpectRefused(resource, boxes, label);
  }
}

TEST_F(MsoulResource, EveryTruncationIsRefused) {
  const std::vector<std::uint8_t> sample = SampleFile();
  for (std::size_t length = 0; length < sample.size(); ++length) {
    Write(std::vector<std::uint8_t>(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(length)));
    boxes.texts.clear();
    const CMsoulResource resource("msoul.res");
    ExpectRefused(resource, boxes, "length " + std::to_string(length));
  }
}

TEST_F(MsoulResource, AMissingFileIsRefused) {
  boxes.texts.clear();
  const CMsoulResource resource(nullptr);
  ExpectRefused(resource, boxes, "missing", "Error to load Resource\\Msoul.res!");
}

}  // namespace
