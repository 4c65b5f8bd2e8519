// The save and load window over the game object's slot files, the number picker and the
// save-name dialog, driven with the mouse and keys.
#include <filesystem>

#include "game/interface/am_button.h"
#include "game/interface/am_edit.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/am_text_list.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/record_window.h"
#include "game/interface/save_input_dialog.h"
#include "screen_fixture.h"

namespace {

using interface_test::RecordingWnd;

class RecordWindowTest : public screen_test::ControllerScreenTest {
 protected:
  void SaveSlots(int count) {
    game::SaveSummaryList ignored;
    // Writes slots 0 to count - 1, named rec0, rec1 and so on.
    for (int slot = 0; slot < count; ++slot) game::SaveToSlot(slot, "rec" + std::to_string(slot), ignored);
  }
  void SetUp() override {
    ControllerScreenTest::SetUp();
    game::AmEnableInput(1);  // as the screen that opens this window has it
  }
  // The owner is created first and given a frame to enter the window stack. The record window is
  // then created on top of it, with mode 0 for loading and 1 for saving, and given a frame of its
  // own.
  game::CRecordWnd* Open(int saveMode) {
    owner = new RecordingWnd(1, nullptr);
    frame();
    auto* window = new game::CRecordWnd(saveMode, &game::g_gameDataBase, gameMain->msoulResource.get(), 0, owner);
    frame();
    return window;
  }
  std::vector<std::string> Column(const game::CRecordWnd* window, int column) const {
    std::vector<std::string> cells;
    for (int row = 0; row < window->List()->RowCount(); ++row) cells.push_back(window->List()->GetCellText(row, column));
    return cells;
  }
  void SelectRow(const game::CRecordWnd* window, int row) {
    ClickOn(window->List()->GetRow(row));
    frame();
  }
  // Answers the confirmation or name dialog on top with its first button.
  void Confirm() {
    frame();  // the dialog enters the stack
    // The top window must be a dialog. The ASSERT leaves only this helper, and the calling test
    // goes on to its own checks.
    auto* dialog = dynamic_cast<game::CAmDlg*>(game::AmGetTopWindow());
    ASSERT_NE(dialog, nullptr);
    ClickOn(dialog->FirstButton());
    frame();
  }
  bool Disabled(const game::CAmButton* button) const { return button->IsDisabled() != 0; }

  RecordingWnd* owner = nullptr;
};

TEST_F(RecordWindowTest, PlayTimeShowsHoursMinutesAndSeconds) {
  // The argument counts 30 per second: 108000 / 30 = 3600 seconds, and 1799 / 30 = 59.97,
  // truncated to 59 seconds. Hours are padded with a space to width 2.
  EXPECT_EQ(game::FormatPlayTime(108000), " 1:00:00");
  EXPECT_EQ(game::FormatPlayTime(1799), " 0:00:59");
  EXPECT_EQ(game::FormatPlayTime(30 * (3600 * 12 + 61)), "12:01:01");
}

TEST_F(RecordWindowTest, LoadModeListsTheRecordsSelectsTheLastAndShowsItsDetails) {
  gameMain->sceneNumber = 2;
  // The scene and this party value are stored in each record written below and come back as the
  // scene name and the play time in the details.
  game::g_gameDataBase.party.values[2] = 1799;
  SaveSlots(2);
  // Only slot 1 gets a thumbnail file.
  folder.write("save/GHSave01.bmp", interface_test::bitmap(220, 160, [](int, int) { return interface_test::Rgb{9, 9, 9}; }));
  game::CRecordWnd* window = Open(0);
  EXPECT_EQ(Column(window, 0), (std::vector<std::string>{"00", "01"}));
  EXPECT_EQ(Column(window, 1), (std::vector<std::string>{"rec0", "rec1"}));
  // In load mode, the last record is selected on opening.
  EXPECT_EQ(window->SelectedRow(), window->List()->GetRow(1));
  EXPECT_TRUE(Disabled(window->SaveButton()));
  EXPECT_FALSE(Disabled(window->LoadButton()));
  EXPECT_EQ(window->Detail(0)->Text(), "Aldric");
  EXPECT_EQ(window->Detail(2)->Text(), " 0:00:59");
  EXPECT_EQ(window->Detail(3)->Text(), "Forest");
  ASSERT_NE(window->Thumbnail(), nullptr);
  int images = 0;
  QxSpriteGetFrameCounts(window->Thumbnail()->Sprite(), &images, nullptr, nullptr);
  EXPECT_EQ(images, 1);
  SelectRow(window, 0);  // no thumbnail file: a picture without pixels, the texts still filled
  EXPECT_EQ(window->Detail(0)->Text(), "Aldric");
  EXPECT_NE(window->Thumbnail(), nullptr);
}

TEST_F(RecordWindowTest, AnEmptyLoadListLeavesOnlyTheCloseButtonAndEscapeCloses) {
  game::CRecordWnd* window = Open(0);
  EXPECT_EQ(window->List()->RowCount(), 0);
  EXPECT_EQ(window->SelectedRow(), nullptr);
  EXPECT_TRUE(Disabled(window->SaveButton()) && Disabled(window->DeleteButton()) && Disabled(window->LoadButton()));
  EXPECT_FALSE(Disabled(window->CloseButton()));
  keyDown(27);
  frame();
  EXPECT_EQ(game::AmGetTopWindow(), owner);
}

TEST_F(RecordWindowTest, SavingIntoTheNewRecordRowWritesTheSlotAndAddsTheNextNewRow) {
  SaveSlots(1);
  game::CRecordWnd* window = Open(1);
  // Save mode adds a new-record row after the records. In these tests that row carries UserValue
  // 0, and a written record carries 1.
  EXPECT_EQ(Column(window, 1), (std::vector<std::string>{"rec0", "T125"}));
  EXPECT_FALSE(Disabled(window->SaveButton()));
  EXPECT_TRUE(Disabled(window->LoadButton()));
  ClickOn(window->SaveButton());
  frame();
  ASSERT_NE(window->NameDialog(), nullptr);
  EXPECT_EQ(window->NameDialog()->GetText(), "T126 01");
  Confirm();
  EXPECT_EQ(Column(window, 0), (std::vector<std::string>{"00", "01", "02"}));
  // The new record takes row 1, in front of the new-record row, which moves down and stays last.
  // The selection follows the new record.
  EXPECT_EQ(Column(window, 1), (std::vector<std::string>{"rec0", "T126 01", "T125"}));
  EXPECT_EQ(window->SelectedRow(), window->List()->GetRow(1));
  EXPECT_FALSE(Disabled(window->LoadButton()));
  game::CGameMain::SaveSummary written{};
  ASSERT_EQ(gameMain->ReadSaveSummary(written, 1), 1);
  EXPECT_EQ(game::ReadSaveSummaryFields(written).name, "T126 01");
  EXPECT_EQ(window->Summaries().size(), 2u);
}

// A save the game refuses (the party in a stage the scene table lacks, which the record could
// not name) is told as a save not written, naming the table, and the rows stay as they were: the
// old record's name, no new row.
TEST_F(RecordWindowTest, ARefusedSaveLeavesTheRowsAsTheyWere) {
  SaveSlots(1);
  gameMain->sceneNumber = 3;  // the table holds two scenes
  game::CRecordWnd* window = Open(1);
  // Both a record and the new-record row are tried, and neither is changed.
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row);
    SelectRow(window, row);
    ClickOn(window->SaveButton());
    frame();
    // Clearing the boxes keeps only the error from this save.
    boxes.clear();
    Confirm();
    EXPECT_EQ(boxes, std::vector<std::string>{"Error to save resource\\msoul.res!"});
    EXPECT_EQ(Column(window, 1), (std::vector<std::string>{"rec0", "T125"}));
    EXPECT_EQ(window->List()->GetRow(1)->UserValue(), 0);
    ASSERT_EQ(window->Summaries().size(), 1u);
    EXPECT_EQ(game::ReadSaveSummaryFields(window->Summaries()[0].summary).name, "rec0");
  }
  game::CGameMain::SaveSummary kept{};
  ASSERT_EQ(gameMain->ReadSaveSummary(kept, 0), 1);
  EXPECT_EQ(game::ReadSaveSummaryFields(kept).name, "rec0");
  // Slot 1 was never written to disk.
  EXPECT_EQ(gameMain->ReadSaveSummary(kept, 1), 0);
}

TEST_F(RecordWindowTest, TheHundredthRecordGetsNoFurtherNewRow) {
  SaveSlots(99);
  game::CRecordWnd* window = Open(1);
  // 99 records plus the new-record row make 100 rows, and on opening the new-record row is
  // selected.
  ASSERT_EQ(window->List()->RowCount(), 100);
  EXPECT_EQ(window->SelectedRow()->UserValue(), 0);
  ClickOn(window->SaveButton());
  frame();
  Confirm();
  // The hundredth save fills that row and adds no further row.
  EXPECT_EQ(window->List()->RowCount(), 100);
  EXPECT_EQ(window->List()->GetRow(99)->UserValue(), 1);
}

TEST_F(RecordWindowTest, DeletingRecordThreeOfFiveRenumbersTheRowsAndTheFiles) {
  SaveSlots(5);
  game::CRecordWnd* window = Open(0);
  SelectRow(window, 3);
  ClickOn(window->DeleteButton());
  frame();
  Confirm();
  EXPECT_EQ(Column(window, 0), (std::vector<std::string>{"00", "01", "02", "03"}));
  EXPECT_EQ(Column(window, 1), (std::vector<std::string>{"rec0", "rec1", "rec2", "rec4"}));
  // rec4 moves up into slot 3, both in the list and on disk. Slot 4 can no longer be read, and the
  // selection stays on row 3, which now holds rec4.
  EXPECT_EQ(window->SelectedRow(), window->List()->GetRow(3));
  ASSERT_EQ(window->Summaries().size(), 4u);
  EXPECT_EQ(game::ReadSaveSummaryFields(window->Summaries()[3].summary).name, "rec4");
  game::CGameMain::SaveSummary moved{};
  ASSERT_EQ(gameMain->ReadSaveSummary(moved, 3), 1);
  EXPECT_EQ(game::ReadSaveSummaryFields(moved).name, "rec4");
  EXPECT_EQ(gameMain->ReadSaveSummary(moved, 4), 0);
}

// A slot whose companion cannot be removed (a folder with a file in it where its automap lies)
// is not deleted: the game names the file, and the rows stay as the disk has them.
TEST_F(RecordWindowTest, ASlotThatCannotBeDeletedKeepsItsRowAndIsTold) {
  SaveSlots(3);
  // A non-empty folder sits where slot 1's map would be, so removing it fails.
  std::filesystem::create_directories(folder.path / "save" / "GhSave01.map" / "busy");
  game::CRecordWnd* window = Open(0);
  SelectRow(window, 1);
  ClickOn(window->DeleteButton());
  frame();
  boxes.clear();
  Confirm();
  EXPECT_EQ(boxes, std::vector<std::string>{"Error to delete save\\GhSave01.map!"});
  EXPECT_EQ(Column(window, 0), (std::vector<std::string>{"00", "01", "02"}));
  EXPECT_EQ(Column(window, 1), (std::vector<std::string>{"rec0", "rec1", "rec2"}));
  EXPECT_EQ(window->SelectedRow(), window->List()->GetRow(1));
  EXPECT_EQ(window->Summaries().size(), 3u);
}

TEST_F(RecordWindowTest, LoadingPostsTheRecordToTheOwnerAndCloses) {
  SaveSlots(3);
  game::CRecordWnd* window = Open(0);
  SelectRow(window, 1);
  ClickOn(window->LoadButton());
  frame();
  Confirm();
  EXPECT_EQ(game::AmGetTopWindow(), owner);
  ASSERT_FALSE(owner->received.empty());
  EXPECT_EQ(owner->received.back().id, game::kUserLoadRequest);
  // The load request carries the slot number of the selected row.
  EXPECT_EQ(owner->received.back().p1, 1);
}

TEST_F(RecordWindowTest, CancellingAConfirmationDeselectsAndHidesTheThreeButtons) {
  SaveSlots(2);
  game::CRecordWnd* window = Open(1);
  SelectRow(window, 0);
  ClickOn(window->DeleteButton());
  frame();
  // Two frames let the confirmation dialog enter the window stack before it is looked up.
  frame();
  auto* dialog = dynamic_cast<game::CAmDlg*>(game::AmGetTopWindow());
  ASSERT_NE(dialog, nullptr);
  // The second button cancels the confirmation.
  ClickOn(dialog->SecondButton());
  frame();
  EXPECT_EQ(window->SelectedRow(), nullptr);
  EXPECT_TRUE(Disabled(window->SaveButton()) && Disabled(window->DeleteButton()) && Disabled(window->LoadButton()));
  EXPECT_EQ(window->Summaries().size(), 2u);
}

TEST_F(RecordWindowTest, TheNumberPickerValueIsTheBarPositionPlusOne) {
  owner = new RecordingWnd(1, nullptr);
  frame();
  auto* picker = new game::CNumSelectDlg(owner);
  picker->SetMaximum(12);
  frame();
  // The bar starts at position 0, which shows as 1.
  EXPECT_EQ(picker->Value(), 1);
  ClickOn(picker->ScrollBar()->ForwardButton());
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(picker->Value(), picker->ScrollBar()->Position() + 1);
  // A scroll message that carries position 9 gives the value 10.
  picker->OnMessage(game::AMM_SCROLLING, 9, 0, picker->ScrollBar());
  EXPECT_EQ(picker->Value(), 10);
  picker->OnMessage(game::AMM_SCROLLING, 0, 0, picker->ScrollBar());
  EXPECT_EQ(picker->Value(), 1);
}

TEST_F(RecordWindowTest, TheNameDialogHidesOkWhileTheNameIsEmpty) {
  owner = new RecordingWnd(1, nullptr);
  frame();
  auto* dialog = new game::CSaveInputDlg(10, "A", owner);
  frame();
  EXPECT_FALSE(dialog->FirstButton()->IsDisabled());
  // Typing byte 8 leaves the text empty, and OK is disabled while the text is empty.
  typeByte(8);
  frame();
  EXPECT_EQ(dialog->GetText(), "");
  EXPECT_TRUE(dialog->FirstButton()->IsDisabled());
  typeByte('B');
  frame();
  EXPECT_EQ(dialog->GetText(), "B");
  EXPECT_FALSE(dialog->FirstButton()->IsDisabled());
}

}  // namespace
