// The save and load window on the demo through the game object, over a save folder with a gap:
// records 00, 01 and 02 saved in the village, then slot 01 deleted by hand, or cut below its
// summary (a file the list cannot show). Each row shows the slot of the record it lists, and
// Save, Load and Delete act on that slot; a new record takes the slot after every slot file, so
// that no record on disk is written over.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "demo_damaged_files_fixture.h"
#include "game/data/msoul_resource.h"
#include "game/interface/am_button.h"
#include "game/interface/am_text_list.h"
#include "game/interface/main_window.h"
#include "game/interface/record_window.h"
#include "game/interface/start_menu.h"
#include "game/interface/system_page.h"
#include "platform/files.h"
#include "platform/keys.h"

namespace {

using namespace demo_testing;
using SaveFolder = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

enum class Gap { kDeletedByHand, kCutBelowItsSummary };

void PrintTo(Gap gap, std::ostream* out) {
  *out << (gap == Gap::kDeletedByHand ? "slot 01 deleted by hand" : "slot 01 cut below its summary");
}

class DemoSaveRecords : public DemoDamagedFiles, public ::testing::WithParamInterface<Gap> {
 protected:
  void ClickOn(const game::CAmObject& object) { ClickOnAndPlay(*gameMain, object); }
  // Answers the dialog on top (a record's name, a confirmation) with its first button.
  void Confirm() {
    auto* dialog = dynamic_cast<game::CAmDlg*>(game::AmGetTopWindow());
    ASSERT_NE(dialog, nullptr);
    ClickOn(*dialog->FirstButton());
  }
  // The save window as the player opens it over the field: Escape, the system page, its Save.
  game::CRecordWnd* OpenTheSaveWindow() {
    Key(platform::msg::KeyDown, platform::vk::Escape);
    Key(platform::msg::KeyUp, platform::vk::Escape);
    gameMain->RunFrameCommand(1);
    auto* mainWindow = dynamic_cast<game::CVunMainWnd*>(game::AmGetTopWindow());
    if (!mainWindow) return nullptr;
    ClickOn(*mainWindow->Tab(game::CVunMainWnd::kSystemPage));
    auto* page = dynamic_cast<game::CSystemPage*>(mainWindow->Page(game::CVunMainWnd::kSystemPage));
    if (!page) return nullptr;
    ClickOn(*page->SaveButton());
    return dynamic_cast<game::CRecordWnd*>(game::AmGetTopWindow());
  }
  // The window closed with its close button, and the main window under it: play goes on.
  void CloseTheSaveWindow(game::CRecordWnd& window) {
    ClickOn(*window.CloseButton());
    game::GameUICloseScreen();
    for (int frame = 0; frame < 3; ++frame) gameMain->RunFrameCommand(1);
    StepBackToTheField(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
  }
  // The load window of the title's Load.
  game::CRecordWnd* OpenTheTitlesLoadWindow() {
    gameMain->OpenTitle(nullptr);
    auto* menu = dynamic_cast<game::CStartMenuWnd*>(game::AmGetTopWindow());
    if (!menu) return nullptr;
    gameMain->RunFrameCommand(1);  // the window manager takes the menu on
    ClickOn(*menu->Button(1));
    return dynamic_cast<game::CRecordWnd*>(game::AmGetTopWindow());
  }
  void SaveIntoTheSelectedRow(game::CRecordWnd& window) {
    ClickOn(*window.SaveButton());
    ASSERT_NE(window.NameDialog(), nullptr);
    Confirm();
  }
  void SelectRow(const game::CRecordWnd& window, int row) {
    ASSERT_LT(row, window.List()->RowCount());
    ClickOn(*window.List()->GetRow(row));
    ASSERT_EQ(window.SelectedRow(), window.List()->GetRow(row));
  }
  static std::vector<std::string> Column(const game::CRecordWnd& window, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < window.List()->RowCount(); ++row) cells.push_back(window.List()->GetCellText(row, column));
    return cells;
  }
  // The name the save window gives a record of the slot, and the new-record row's text.
  static std::string RecordName(int slot) {
    char number[8];
    std::snprintf(number, sizeof number, " %02d", slot);
    return game::GetMsoulText(126) + std::string(number);
  }
  static std::string NewRecordText() { return game::GetMsoulText(125); }
  // The save folder's files, but those of `exceptSlot` when given, each by its name, size and a
  // hash of its bytes (so that a difference shows as the file that differs).
  static std::vector<std::string> Listing(const SaveFolder& files, const std::string& exceptSlot = {}) {
    std::vector<std::string> listed;
    for (const auto& [name, bytes] : files) {
      if (!exceptSlot.empty() && name.starts_with("GhSave" + exceptSlot + ".")) continue;
      const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      listed.push_back(name + " " + std::to_string(bytes.size()) + " " +
                       std::to_string(std::hash<std::string_view>{}(content)));
    }
    return listed;
  }
  void RestoreTheSaveFolder(const SaveFolder& files) {
    std::filesystem::remove_all(folder.path / "save");
    for (const auto& [name, bytes] : files) folder.write("save/" + name, bytes);
    platform::forgetDirectoryListings();
  }
  static void SetMoney(int money) { game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = money; }

  std::unique_ptr<game::CGameMain> gameMain;
};

TEST_P(DemoSaveRecords, EachRowIsTheSlotItShowsForSaveLoadAndDelete) {
  ASSERT_TRUE(session.started && written);
  gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);

  // Three records saved into the new-record row, each with its own money: without a gap the
  // rows are numbered from 00 as the slots are.
  game::CRecordWnd* window = OpenTheSaveWindow();
  ASSERT_NE(window, nullptr);
  for (int slot = 0; slot < 3; ++slot) {
    SetMoney(100 + slot);
    ASSERT_NO_FATAL_FAILURE(SaveIntoTheSelectedRow(*window));
    ASSERT_NO_FATAL_FAILURE(SelectRow(*window, window->List()->RowCount() - 1));
  }
  EXPECT_EQ(Column(*window, 0), (std::vector<std::string>{"00", "01", "02", "03"}));
  ASSERT_NO_FATAL_FAILURE(CloseTheSaveWindow(*window));
  for (const char* extension : {"sav", "map", "bmp"})
    ASSERT_TRUE(std::filesystem::exists(folder.path / "save" / (std::string("GhSave02.") + extension))) << extension;

  // The gap.
  if (GetParam() == Gap::kDeletedByHand) {
    for (const char* extension : {"sav", "map", "bmp"})
      std::filesystem::remove(folder.path / "save" / (std::string("GhSave01.") + extension));
  } else {
    std::vector<std::uint8_t> cut = Bytes("save/GhSave01.sav");
    cut.resize(132 + 50);
    folder.write("save/GhSave01.sav", cut);
  }
  platform::forgetDirectoryListings();
  const SaveFolder withTheGap = SaveFiles();

  // Save: the rows show 00 and 02, and the new-record row 03, past the slot files; saving there
  // writes slot 03 and leaves every other file byte for byte.
  window = OpenTheSaveWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Column(*window, 0), (std::vector<std::string>{"00", "02", "03"}));
  EXPECT_EQ(Column(*window, 1), (std::vector<std::string>{RecordName(0), RecordName(2), NewRecordText()}));
  EXPECT_EQ(window->SelectedRow(), window->List()->GetRow(2));
  SetMoney(103);
  ASSERT_NO_FATAL_FAILURE(SaveIntoTheSelectedRow(*window));
  EXPECT_EQ(Column(*window, 0), (std::vector<std::string>{"00", "02", "03", "04"}));
  EXPECT_EQ(Column(*window, 1),
            (std::vector<std::string>{RecordName(0), RecordName(2), RecordName(3), NewRecordText()}));
  EXPECT_EQ(Listing(SaveFiles(), "03"), Listing(withTheGap));
  game::CGameMain::SaveSummary summary{};
  EXPECT_EQ(gameMain->ReadSaveSummary(summary, 3), 1);
  EXPECT_EQ(game::ReadSaveSummaryFields(summary).money, 103);
  ASSERT_NO_FATAL_FAILURE(CloseTheSaveWindow(*window));
  RestoreTheSaveFolder(withTheGap);

  // Load from the title: the row of slot 2 loads slot 2.
  SetMoney(7);
  window = OpenTheTitlesLoadWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Column(*window, 0), (std::vector<std::string>{"00", "02"}));
  ASSERT_NO_FATAL_FAILURE(SelectRow(*window, 1));
  ClickOn(*window->LoadButton());
  ASSERT_NO_FATAL_FAILURE(Confirm());
  StepBackToTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 102);
  EXPECT_EQ(Listing(SaveFiles()), Listing(withTheGap));

  // Delete on the row of slot 2 deletes GhSave02 and its companions, nothing else; the rows show
  // the slots the disk then has, the new-record row past them (past the cut file too).
  window = OpenTheSaveWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectRow(*window, 1));
  ClickOn(*window->DeleteButton());
  ASSERT_NO_FATAL_FAILURE(Confirm());
  EXPECT_EQ(Listing(SaveFiles()), Listing(withTheGap, "02"));
  const std::string next = GetParam() == Gap::kDeletedByHand ? "01" : "02";
  EXPECT_EQ(Column(*window, 0), (std::vector<std::string>{"00", next}));
  EXPECT_EQ(Column(*window, 1), (std::vector<std::string>{RecordName(0), NewRecordText()}));
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  ASSERT_NO_FATAL_FAILURE(CloseTheSaveWindow(*window));
  gameMain.reset();
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoSaveRecords, ::testing::Values(Gap::kDeletedByHand, Gap::kCutBelowItsSummary));

}  // namespace
