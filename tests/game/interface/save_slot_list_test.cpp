// The save-slot services over the game object's slot files: listing, saving, deleting with
// renumbering, the summary's fields and damaged slot files.
#include <filesystem>

#include "game/interface/save_slot_list.h"
#include "platform/files.h"
#include "screen_fixture.h"

namespace {

using game::SaveSummary;
using game::SaveSummaryList;

class SaveSlotListTest : public screen_test::ScreenTest {
 protected:
  // Saves a slot named after its number through the game object.
  void SaveNamed(int slot) {
    SaveSummaryList ignored;
    ASSERT_EQ(game::SaveToSlot(slot, "slot " + std::to_string(slot), ignored), 1);
  }
  // The listed slots' names, each after its slot number.
  std::vector<std::string> ListedNames() {
    SaveSummaryList list;
    game::ListSaveSlots(list);
    return Names(list);
  }
  static std::vector<std::string> Names(const SaveSummaryList& list) {
    std::vector<std::string> names;
    for (const game::ListedSaveSlot& listed : list)
      names.push_back(std::to_string(listed.slot) + ": " + game::ReadSaveSummaryFields(listed.summary).name);
    return names;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder.path / "save" / name); }
};

TEST_F(SaveSlotListTest, SlotFileNamesAreGhSaveWithOneOrTwoDigitsCaseBlind) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"GHSave00.sav", 0}, {"ghsave07.SAV", 7}, {"GhSave99.sav", 99}, {"GHSave5.sav", 5},
      {"GHSave100.sav", std::nullopt}, {"GHSave.sav", std::nullopt}, {"GHSaveX1.sav", std::nullopt},
      {"GHSave01.bmp", std::nullopt}, {"Other01.sav", std::nullopt}, {"GHSave-1.sav", std::nullopt}};
  for (const auto& [name, number] : cases) EXPECT_EQ(game::SaveSlotNumberOfName(name), number) << name;
}

TEST_F(SaveSlotListTest, TheSummaryCarriesVersionLeaderSceneLevelTimeMoneyAndABoundedName) {
  gameMain->sceneNumber = 2;
  game::g_gameDataBase.party.values[2] = 108000;
  const SaveSummary summary = game::BuildSaveSummary(game::g_gameDataBase, 2, "a name longer than twenty-one");
  EXPECT_STREQ(reinterpret_cast<const char*>(summary.data()), "Grenholt Save File Ver 1.00");
  EXPECT_EQ(summary[32] | summary[33] << 8, 100);
  EXPECT_EQ(summary[34], 11);
  const game::SaveSummaryFields fields = game::ReadSaveSummaryFields(summary);
  EXPECT_EQ(fields.leaderId, 1);
  EXPECT_EQ(fields.sceneNumber, 2);
  EXPECT_EQ(fields.figure, game::g_gameDataBase.FindMainManSoul(1)->GetAttribute(1));
  EXPECT_EQ(fields.playTime, 108000);
  EXPECT_EQ(fields.money, 100);
  EXPECT_EQ(fields.name, "a name longer than tw");  // 21 bytes, unterminated
  EXPECT_EQ(summary[97], 0);
  EXPECT_EQ(game::FormatSaveVersionText(105), "Grenholt Save File Ver 1.05");
  EXPECT_EQ(game::FormatThumbnailPath(3), ".\\save\\GHSave03.bmp");
}

TEST_F(SaveSlotListTest, ListingAsksForEverySlotUpToTheHighestAndSkipsTheMissing) {
  SaveSummaryList list;
  game::ListSaveSlots(list);
  EXPECT_TRUE(list.empty());  // no "save" folder at all
  SaveNamed(0);
  SaveNamed(3);
  std::filesystem::rename(folder.path / "save" / "GhSave03.sav", folder.path / "save" / "ghsave03.SAV");
  folder.write("save/GHSave150.sav", {1, 2, 3});
  folder.write("save/notes.sav", {1});
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"0: slot 0", "3: slot 3"}));
}

// The list's entries are the slots: a save replaces its slot's entry or takes its place in slot
// order, whatever the entries' positions.
TEST_F(SaveSlotListTest, SavingReplacesTheSlotsEntryOrPutsItInSlotOrder) {
  SaveSummaryList list;
  ASSERT_EQ(game::SaveToSlot(0, "first", list), 1);
  ASSERT_EQ(game::SaveToSlot(5, "far", list), 1);
  ASSERT_EQ(game::SaveToSlot(2, "between", list), 1);
  ASSERT_EQ(game::SaveToSlot(5, "again", list), 1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"0: first", "2: between", "5: again"}));
  EXPECT_EQ(Names(list), ListedNames());
  SaveSummary read{};
  ASSERT_EQ(gameMain->ReadSaveSummary(read, 5), 1);
  EXPECT_EQ(read, list[2].summary);
}

// A new record takes the slot after the highest slot file on disk, one whose summary cannot be
// read included; none past slot 99.
TEST_F(SaveSlotListTest, ANewRecordTakesTheSlotAfterTheHighestSlotFile) {
  EXPECT_EQ(game::NewSaveSlotNumber(), 0);  // no "save" folder at all
  SaveNamed(0);
  SaveNamed(2);
  EXPECT_EQ(game::NewSaveSlotNumber(), 3);
  folder.write("save/GhSave04.sav", {1, 2, 3});  // cut below its summary: not listed, still a slot
  platform::forgetDirectoryListings();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"0: slot 0", "2: slot 2"}));
  EXPECT_EQ(game::NewSaveSlotNumber(), 5);
  folder.write("save/GhSave99.sav", {1});
  platform::forgetDirectoryListings();
  EXPECT_EQ(game::NewSaveSlotNumber(), -1);
}

TEST_F(SaveSlotListTest, DeletingMovesTheFollowingSlotsDownUpToTheFirstGap) {
  for (int slot : {1, 2, 3, 4, 6}) {
    SaveNamed(slot);
    folder.write("save/GhSave0" + std::to_string(slot) + ".bmp", {static_cast<std::uint8_t>(slot)});
  }
  EXPECT_EQ(game::DeleteSlot(2), 0);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"1: slot 1", "2: slot 3", "3: slot 4", "6: slot 6"}));
  EXPECT_TRUE(Exists("GhSave03.sav"));
  EXPECT_FALSE(Exists("GhSave04.sav"));
  EXPECT_TRUE(Exists("GhSave06.sav"));  // after the gap: kept
  EXPECT_TRUE(Exists("GhSave02.bmp"));  // the companion moved with its slot
  EXPECT_FALSE(Exists("GhSave04.bmp"));
  EXPECT_EQ(game::DeleteSlot(4), -1);
}

TEST_F(SaveSlotListTest, ADamagedSlotFileReadsAsAZeroSummaryAndIsLeftOut) {
  SaveNamed(1);
  std::vector<std::uint8_t> table(132, 0);
  table[8] = 0xF0;  // entry 0 points past the file
  table[9] = 0xFF;
  folder.write("save/GhSave00.sav", table);
  folder.write("save/GhSave02.sav", {1, 2, 3});  // shorter than the table
  SaveSummary summary;
  summary.fill(7);
  EXPECT_EQ(gameMain->ReadSaveSummary(summary, 0), 0);
  EXPECT_EQ(summary, SaveSummary{});
  EXPECT_EQ(gameMain->ReadSaveSummary(summary, 2), 0);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"1: slot 1"}));
}

TEST_F(SaveSlotListTest, SceneRecordsAreReadOnlyInsideTheTable) {
  const game::CMsoulResource* resource = gameMain->msoulResource.get();
  EXPECT_EQ(game::SceneRecordName(resource, 1), "Harbour");
  EXPECT_EQ(game::SceneRecordName(resource, 2), "Forest");
  for (int number : {0, 3, -1}) EXPECT_EQ(game::SceneRecordName(resource, number), " ") << number;
  gameMain->sceneNumber = 2;
  EXPECT_EQ(game::GetCurrentSceneValue(), 2);
  gameMain->sceneNumber = 9;
  EXPECT_EQ(game::GetCurrentSceneValue(), 0);
}

}  // namespace
