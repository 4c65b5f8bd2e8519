/*
 * Tests for the save files: deleting a slot's three files and shifting later slots down, restoring
 * run counts against a moved event table, writing, checking and reading the super save, and
 * agreement between the tools' writers and the game's parser. The fixture writes each slot file
 * with text that names its own slot and extension, so a test can read where every file ended up
 * after a move. After every direct change to the folder, `platform::forgetDirectoryListings` is
 * called before any game function looks at the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/components/data_file_bytes.h"
#include "game/flow/save_file_format.h"
#include "game/flow/save_slot_files.h"
#include "game/flow/save_run_counts.h"
#include "game/flow/save_slot_content.h"
#include "game/flow/super_save.h"
#include "platform/files.h"
#include "temp_folder.h"
#include "tools/formats/save_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Slot files whose content names their slot and kind, so moves can be traced.
class SaveSlotFolder : public ::testing::Test {
 protected:
  // Builds the relative path with a two-digit slot number; for example, slot 3 with "sav" gives
  // "save/GhSave03.sav".
  static std::string Name(int slot, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "save/GhSave%02d.%s", slot, extension);
    return name;
  }
  void MakeSlot(int slot, const std::string& tag) {
    for (const char* extension : {"sav", "map", "bmp"}) {
      const std::string text = tag + "." + extension;
      folder.write(Name(slot, extension), Bytes(text.begin(), text.end()));
    }
    platform::forgetDirectoryListings();
  }
  // Reads the whole file as bytes. A missing file gives an empty string, because the stream never
  // opens.
  std::string Content(int slot, const char* extension) const {
    std::ifstream in(folder.path / Name(slot, extension), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Exists(int slot, const char* extension) const { return std::filesystem::exists(folder.path / Name(slot, extension)); }

  testing_support::TempFolder folder{true};
};

TEST_F(SaveSlotFolder, DeletingMovesTheFollowingSlotsDownToTheFirstGap) {
  // Fills slots 1 to 6 and slot 8, which leaves slot 7 as the first gap.
  for (int slot = 1; slot <= 6; ++slot) MakeSlot(slot, "slot" + std::to_string(slot));
  MakeSlot(8, "slot8");
  std::string fileAtFault;
  EXPECT_EQ(game::DeleteSaveSlotFiles(3, fileAtFault), 0);
  for (int slot = 1; slot <= 5; ++slot)
    for (const char* extension : {"sav", "map", "bmp"})
      EXPECT_EQ(Content(slot, extension), "slot" + std::to_string(slot < 3 ? slot : slot + 1) + "." + extension);
  EXPECT_FALSE(Exists(6, "sav"));
  EXPECT_FALSE(Exists(7, "sav"));
  EXPECT_EQ(Content(8, "map"), "slot8.map");  // past the gap at 7

  // Slot 7 is empty, so removing its record fails. The failed path is reported with backslashes,
  // and slot 8 is not touched.
  EXPECT_EQ(game::DeleteSaveSlotFiles(7, fileAtFault), -1);
  EXPECT_EQ(fileAtFault, "save\\GhSave07.sav");
  EXPECT_EQ(Content(8, "sav"), "slot8.sav");
}

TEST_F(SaveSlotFolder, AFailedRemovalStopsBeforeAnySlotMoves) {
  MakeSlot(1, "one");
  MakeSlot(2, "two");
  // Replaces slot 1's map with a non-empty directory so that removing it fails.
  std::filesystem::remove(folder.path / Name(1, "map"));
  std::filesystem::create_directories(folder.path / Name(1, "map") / "busy");
  platform::forgetDirectoryListings();
  std::string fileAtFault;
  EXPECT_EQ(game::DeleteSaveSlotFiles(1, fileAtFault), -1);
  EXPECT_EQ(fileAtFault, "save\\GhSave01.map");
  EXPECT_EQ(Content(1, "sav"), "one.sav");  // the record stays while a companion stays
  EXPECT_EQ(Content(2, "sav"), "two.sav");
  EXPECT_EQ(Content(2, "bmp"), "two.bmp");
}

TEST(SaveRunCounts, LeadingCountsKeepTheirPlacesAndTheRestFollowTheNewFirstEvent) {
  // The stored first event marks where the shift begins: counts before it keep their places, and
  // counts from it onward move by current first minus stored first. With 4 and 6 that shift is 2,
  // so 5 and 6 land at indices 6 and 7.
  const Bytes stored = {1, 2, 3, 4, 5, 6};
  struct Case {
    std::int32_t storedFirst;
    std::int32_t currentFirst;
    Bytes expected;
  } cases[] = {
      {6, 6, {1, 2, 3, 4, 5, 6, 0, 0}},
      {4, 6, {1, 2, 3, 4, 0, 0, 5, 6}},  // the scene's own events moved with the table
      {4, 7, {1, 2, 3, 4, 0, 0, 0, 5}},  // the last count lands past the events: dropped
      {-3, 0, {1, 2, 3, 4, 5, 6, 0, 0}},
      {100, 0, {1, 2, 3, 4, 5, 6, 0, 0}},
  };
  for (const Case& c : cases) {
    Bytes counts(8, 0);
    // Each case goes through the encoder, so that RestoreRunCounts receives the layout it accepts.
    ASSERT_TRUE(game::RestoreRunCounts(counts, game::EncodeRunCounts(c.storedFirst, stored), c.currentFirst));
    EXPECT_EQ(counts, c.expected) << c.storedFirst << " " << c.currentFirst;
  }
  Bytes counts(3, 9);
  // Plain bytes without the encoding are refused, and the counts are left as they were.
  EXPECT_FALSE(game::RestoreRunCounts(counts, Bytes{1, 2, 3}, 0));
  EXPECT_EQ(counts, Bytes(3, 9));
  // The plain restore copies only as many bytes as fit; 7 and 8 are dropped.
  game::RestorePlainRunCounts(counts, Bytes{4, 5, 6, 7, 8});
  EXPECT_EQ(counts, (Bytes{4, 5, 6}));
}

TEST(SuperSave, WrittenFilePassesTheCheckAndReadsBack) {
  testing_support::TempFolder folder(true);
  // With no super save present, the check gives 0 and the read gives nothing.
  EXPECT_EQ(game::CheckSuperSaveFile(), 0);
  EXPECT_FALSE(game::ReadSuperSaveFile());

  game::SuperSaveContent content;
  content.summary.leaderId = 2;
  content.summary.leaderKills = 41;
  content.switchBits[10] = 0x81;
  // Stored first event 3 with three counts, compared unchanged after the round trip.
  content.runCounts = game::EncodeRunCounts(3, Bytes{7, 8, 9});
  content.pendingSwitches = {1, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0};
  ASSERT_TRUE(game::WriteSuperSaveFile(content));
  // A written file must pass the check, which reports 1.
  EXPECT_EQ(game::CheckSuperSaveFile(), 1);

  const auto file = game::ReadDataFileBytes(".\\save\\GhSSave00.sav");
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)[0], game::kSaveSummarySection);
  EXPECT_EQ((*file)[8], 60);   // the summary follows the five entries
  EXPECT_EQ((*file)[12], 0);   // then the header text
  EXPECT_EQ((*file)[20], 160);
  EXPECT_EQ((*file)[60 + 40], 41);  // the leader's kills stand where a slot keeps the level
  const auto read = game::ReadSuperSaveFile();
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->hasSwitchBits);
  EXPECT_EQ(read->switchBits[10], 0x81);
  EXPECT_EQ(read->runCounts, content.runCounts);
  EXPECT_EQ(read->pendingSwitches, content.pendingSwitches);
}

TEST(SuperSave, AForeignHeaderOrSummarySizeFailsTheCheck) {
  testing_support::TempFolder folder(true);
  // A copy of this default build is damaged at one byte per case, so each case tests only that
  // single change.
  const Bytes good = game::BuildSuperSave({});
  struct Case {
    std::size_t at;
    std::uint8_t value;
  } damages[] = {{60 + 100 + 2, 0}, {6, 99}, {20, 200}, {18, 3}};
  for (const Case& damage : damages) {
    Bytes bad = good;
    bad[damage.at] = damage.value;
    folder.write("save/GhSSave00.sav", bad);
    platform::forgetDirectoryListings();
    EXPECT_EQ(game::CheckSuperSaveFile(), 0) << damage.at;
  }
  // A file cut to 30 bytes must fail both the check and the read.
  folder.write("save/GhSSave00.sav", Bytes(good.begin(), good.begin() + 30));
  platform::forgetDirectoryListings();
  EXPECT_EQ(game::CheckSuperSaveFile(), 0);
  EXPECT_FALSE(game::ReadSuperSaveFile());
}

}  // namespace

namespace {

TEST(SaveWriters, TheProjectsWritersAndTheGameAgreeOnTheLayout) {
  formats::SaveSummarySpec summary;
  summary.leaderId = 2;
  summary.sceneIndex = 3;
  summary.level = 41;  // the super save keeps the leader's kills there
  summary.ticks = 500;
  summary.money = 70;
  summary.position[1] = 5.5f;
  game::SuperSaveContent content;
  // The direction is set here but not in the spec, so the byte equality below holds only if the
  // writer's default direction is {0, 1, 0}.
  content.summary = {.leaderId = 2, .sceneIndex = 3, .leaderKills = 41, .ticks = 500, .money = 70,
                     .position = {0, 5.5f, 0}, .direction = {0, 1, 0}};
  // Matches the {4, 4} counts passed to the writer, with stored first event 0.
  content.runCounts = game::EncodeRunCounts(0, Bytes{4, 4});
  content.pendingSwitches = Bytes(4, 0);
  EXPECT_EQ(formats::superSaveFile(summary, {4, 4}), game::BuildSuperSave(content));

  // A slot with party {2, 1} and one soul record per member; the first record carries one
  // attribute.
  const Bytes slot = formats::slotFile(summary, {2, 1}, {formats::heroSoulRecord(2, 3, {{1, 9, 1}}), formats::heroSoulRecord(1, 0, {})},
                                       {0, 3});
  const auto parsed = game::ParseSaveSlot(slot, 2, 3, 2);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->souls.size(), 2u);
  EXPECT_EQ(parsed->souls[0].attributes.size(), 1u);
  EXPECT_EQ(parsed->party.members, (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(parsed->party.Money(), 70);
}

}  // namespace
