/*
 * Builds the save and load window. It shows a two-column list of slots, with one row per summary
 * from ListSaveSlots plus, in save mode, a row for a new record, along with four detail texts and
 * a thumbnail for the selected row. Rows below summaries_.size() map one-to-one onto summaries_,
 * and a row's user value tells a stored record (1) from the new-record row (0). Buttons open a
 * name or confirmation dialog and record the pending action; the dialog's OK then saves, deletes
 * or requests a load of the selected slot.
 */
#include "game/interface/record_window.h"

#include <cstdio>
#include <cstring>

#include "engine/assets/qx_assets.h"
#include "game/data/game_database.h"
#include "game/data/msoul_resource.h"
#include "game/interface/am_button.h"
#include "game/interface/am_container.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/am_text.h"
#include "game/interface/am_text_list.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/save_input_dialog.h"

namespace game {

namespace {

constexpr int kRecordNewRowText = 125, kRecordDefaultNameText = 126;
// Play time counts 30 ticks a second, which makes 1800 a minute and 108000 an hour.
constexpr int kPlayTicksPerHour = 108000, kPlayTicksPerMinute = 1800, kPlayTicksPerSecond = 30;

// At least two digits: slot 7 shows as "07".
std::string RecordNumberText(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

// A missing text becomes an empty string, never a null pointer passed to the list.
std::string RecordTextOrEmpty(int n) {
  const char* text = GetMsoulText(n);
  return text ? text : "";
}

CAmButton* RecordButton(const char* picture, int width, int x, int y, CAmObject* parent) {
  auto* button = new CAmButton(picture, width, 21, 0, 0, 1, parent);
  button->MoveTo(x, y);
  return button;
}

}  // namespace

// Seconds are what remains after whole hours and minutes are taken out. For 113430 ticks: 1 hour,
// then 5430 / 1800 = 3 minutes, then 3781 - 3600 - 180 = 1 second, printed as " 1:03:01".
std::string FormatPlayTime(std::int32_t ticks) {
  const long long t = ticks;
  const long long hours = t / kPlayTicksPerHour;
  const long long minutes = t % kPlayTicksPerHour / kPlayTicksPerMinute;
  const long long seconds = t / kPlayTicksPerSecond - hours * 3600 - minutes * 60;
  char text[48];
  std::snprintf(text, sizeof text, "%2lld:%02lld:%02lld", hours, minutes, seconds);
  return text;
}

CRecordWnd::CRecordWnd(int saveMode, CGameDataBase* database, const CMsoulResource* resource, int, CAmObject* owner)
    : CAmWnd("ifi0500", 640, 480, 0, owner), database_(database), resource_(resource), saveMode_(saveMode) {
  struct DetailPlace {
    int width, x, y;
  };
  constexpr DetailPlace kDetails[4] = {{100, 362, 248}, {100, 423, 272}, {160, 423, 296}, {250, 423, 320}};
  for (std::size_t i = 0; i < details_.size(); ++i) {
    auto* text = new CAmText(kDetails[i].width, 21, 0, this, nullptr);
    text->SetFont(nullptr, 18, 18, 0, 0, 0);
    text->MoveTo(kDetails[i].x, kDetails[i].y);
    details_[i] = text;
  }
  saveButton_ = RecordButton("if05b300", 86, 34, 320, this);
  deleteButton_ = RecordButton("if05b100", 86, 224, 320, this);
  loadButton_ = RecordButton("if05b200", 86, 129, 320, this);
  closeButton_ = RecordButton("ifib1000", 96, 510, 434, this);

  agency_ = new CAmContainerAgency(0, this);
  list_ = new CAmTextListView(nullptr, 254, 260, 2748, this);
  list_->SetViewRect(10, -2, 244, 260);
  constexpr int kRecordColumns[2] = {36, 190};
  list_->SetColumnWidths(2, kRecordColumns);
  list_->AddScrollBar(0, 269, -2, 187);
  list_->MoveTo(27, 54);

  // Selects the last row, which in save mode is the new-record row when one was added, then sets
  // the buttons and details to match.
  FillRows();
  Select(list_->GetRow(list_->RowCount() - 1));
  Refresh();
}

CRecordWnd::~CRecordWnd() {
  for (CAmText* text : details_) AmDelete(text);
  for (CAmButton* button : {saveButton_, deleteButton_, loadButton_, closeButton_}) AmDelete(button);
  AmDelete(list_);
  AmDelete(agency_);
  AmDelete(thumbnail_);
}

void CRecordWnd::FillRows() {
  // summaries_ is refilled in the same order the rows are added, which keeps row index and summary
  // index aligned.
  summaries_.clear();
  ListSaveSlots(summaries_);
  for (const ListedSaveSlot& listed : summaries_)
    AddRecordRow(listed.slot, ReadSaveSummaryFields(listed.summary).name.c_str(), 1);
  AddNewRecordRow();
}

void CRecordWnd::AddRecordRow(int slot, const char* name, int value) {
  list_->AddCell(0, RecordNumberText(slot).c_str(), 0, 1, 0);
  list_->AddCell(1, name, 0, 1, 0);
  list_->SetLastRowValue(value);
}

// A new record never goes into a slot between or below the ones on disk: those may hold a record
// the list could not show (a file cut below its summary), which a save must not write over.
void CRecordWnd::AddNewRecordRow() {
  // There is no new row outside save mode or when the list already holds kSaveSlotLimit rows;
  // newRecordSlot_ is then -1.
  newRecordSlot_ = saveMode_ && list_->RowCount() < kSaveSlotLimit ? NewSaveSlotNumber() : -1;
  if (newRecordSlot_ >= 0) AddRecordRow(newRecordSlot_, RecordTextOrEmpty(kRecordNewRowText).c_str(), 0);
}

void CRecordWnd::Select(CAmMultiColText* row) {
  if (selected_) selected_->ShowNormal();
  selected_ = row;
  if (row) row->ShowSelected();
}

int CRecordWnd::SelectedRowIndex() const { return selected_ ? selected_->RowIndex() : -1; }

int CRecordWnd::SelectedSlot() const {
  const int row = SelectedRowIndex();
  if (row < 0) return -1;
  // A row inside summaries_ yields its listed slot. Past it, only the new-record row (user value
  // 0) yields newRecordSlot_, and anything else gives -1.
  if (static_cast<std::size_t>(row) < summaries_.size()) return summaries_[static_cast<std::size_t>(row)].slot;
  return selected_->UserValue() == 0 ? newRecordSlot_ : -1;
}

void CRecordWnd::Refresh() {
  // Saving needs only a selection in save mode, so it also works on the new-record row; delete and
  // load need a stored record.
  const int existing = selected_ && selected_->UserValue() == 1;
  saveButton_->SetDisabled(!(saveMode_ && selected_));
  deleteButton_->SetDisabled(!existing);
  loadButton_->SetDisabled(!existing);
  ShowDetails(existing);
}

void CRecordWnd::ShowDetails(int flag) {
  // The old thumbnail is removed first, so a blanked selection shows none.
  AmDelete(thumbnail_);
  thumbnail_ = nullptr;
  const int row = SelectedRowIndex();
  if (!flag || row < 0 || static_cast<std::size_t>(row) >= summaries_.size()) {
    for (CAmText* text : details_) text->SetText(" ");
    return;
  }
  const ListedSaveSlot& listed = summaries_[static_cast<std::size_t>(row)];
  // The thumbnail is a loose file: the interface package is set aside while it loads.
  const std::string package = QxPackageGetImageName();
  QxPackageOpenImage(nullptr);
  thumbnail_ = new CAmObject(FormatThumbnailPath(listed.slot).c_str(), kThumbnailWidth, kThumbnailHeight, 0, this, 0);
  thumbnail_->MoveTo(363, 61);
  QxPackageOpenImage(package.empty() ? nullptr : package.c_str());

  const SaveSummaryFields fields = ReadSaveSummaryFields(listed.summary);
  const CGDMainManSoul* leader = database_ ? database_->FindMainManSoul(fields.leaderId) : nullptr;
  // The name array need not be terminated, since strnlen stops at its size.
  const std::string leaderName =
      leader ? std::string(leader->name.data(), strnlen(leader->name.data(), leader->name.size())) : " ";
  details_[0]->SetText(leaderName.c_str());
  details_[1]->SetNumber(fields.figure, "%d");
  details_[2]->SetText(FormatPlayTime(fields.playTime).c_str());
  details_[3]->SetText(SceneRecordName(resource_, fields.sceneNumber).c_str());
}

void CRecordWnd::SaveSelected() {
  const int row = SelectedRowIndex(), slot = SelectedSlot();
  // Runs only once the save button has opened the name dialog.
  if (slot < 0 || !nameDialog_) return;
  const std::string name = nameDialog_->GetText();
  // A save the game refused (and told) leaves the rows as they were: the record on disk is.
  // The new record's slot lies past every listed one, so its summary joins the list last, as
  // its row stands.
  if (!SaveToSlot(slot, name, summaries_)) return;
  list_->SetCellText(row, 1, name.c_str(), 0);
  CAmMultiColText* saved = list_->GetRow(row);
  // A new record becomes a stored one, and a fresh new-record row is added after it for the next
  // save, if the limit allows.
  if (saved->UserValue() == 0) {
    saved->SetUserValue(1);
    AddNewRecordRow();
  }
  // Cleared first so Select does not draw the row as normal before showing it selected.
  selected_ = nullptr;
  Select(list_->GetRow(row));
  Refresh();
}

// The game deletes the slot and moves the slots after it down, and tells a file it could not
// delete or move; whatever it did, the rows then show the slots as the disk has them.
void CRecordWnd::DeleteSelected() {
  const int row = SelectedRowIndex(), slot = SelectedSlot();
  if (slot < 0) return;
  DeleteSlot(slot);
  // Cleared before the rows are removed so Select never touches a removed row; the same row index
  // is then selected among the rebuilt rows.
  selected_ = nullptr;
  while (list_->RowCount() > 0) list_->RemoveRow(list_->RowCount() - 1);
  FillRows();
  Select(list_->GetRow(row));
  Refresh();
}

int CRecordWnd::OnMessage(int id, std::intptr_t, std::intptr_t, CAmObject* sender) {
  const bool fromButton =
      sender == saveButton_ || sender == deleteButton_ || sender == loadButton_ || sender == closeButton_;
  switch (id) {
    case AMM_BUTTONUP:
      if (sender == saveButton_) {
        // pendingAction_ decides what AMM_ONBUTTON_OK does, since the name and confirmation
        // dialogs both answer with that message.
        pendingAction_ = kSaveAction;
        std::string initial;
        // A stored record offers its current name; otherwise the default text is followed by the
        // slot, so slot 5 appends " 05".
        if (selected_ && selected_->UserValue() == 1) {
          initial = list_->GetCellText(SelectedRowIndex(), 1);
        } else {
          char text[96];
          std::snprintf(text, sizeof text, "%s %02d", RecordTextOrEmpty(kRecordDefaultNameText).c_str(),
                        SelectedSlot());
          initial = text;
        }
        nameDialog_ = new CSaveInputDlg(kNameLength, initial.c_str(), this);
        nameDialog_->MoveTo(200, 100);
      } else if (sender == deleteButton_) {
        pendingAction_ = kDeleteAction;
        new CGhConfirmDlg(4, this);
      } else if (sender == loadButton_) {
        pendingAction_ = kLoadAction;
        new CGhConfirmDlg(1, this);
      } else if (sender == closeButton_) {
        Close();
      }
      break;
    case AMM_MOUSEHOVER:
      // Button hovers are left to the buttons; sound 1 plays for other senders.
      if (!fromButton) PlaySound(1);
      break;
    case AMM_OBJ_SELECT:
      if (auto* row = dynamic_cast<CAmMultiColText*>(sender); row && row != selected_) {
        Select(row);
        PlaySound(0);
        Refresh();
      }
      break;
    case AMM_ONBUTTON_OK:
      if (pendingAction_ == kSaveAction) {
        SaveSelected();
      } else if (pendingAction_ == kDeleteAction) {
        DeleteSelected();
      } else if (const int slot = SelectedSlot(); slot >= 0) {
        PostMessage(kUserLoadRequest, slot, 0, this);
        Close();
      }
      // Cleared after every OK, so SaveSelected cannot run again without a newly opened dialog.
      nameDialog_ = nullptr;
      break;
    case AMM_ONBUTTON_CANCEL:
      // Cancel leaves no selection and all three buttons disabled until a row is picked again.
      Select(nullptr);
      saveButton_->SetDisabled(1);
      deleteButton_->SetDisabled(1);
      loadButton_->SetDisabled(1);
      nameDialog_ = nullptr;
      break;
    default:
      break;
  }
  return 1;
}

int CRecordWnd::OnKey(int keyCode, int down) {
  // Only a press of key code 27, the same value as kMenuEscapeKey, closes the window; releases and
  // other keys return 0.
  if (keyCode != 27 || !down) return 0;
  Close();
  return 1;
}

CNumSelectDlg::CNumSelectDlg(CAmObject* owner) : CAmDlg("if5200", 140, 84, owner, 1) {
  valueText_ = new CAmText(32, 13, 0, this, nullptr);
  valueText_->SetFont(nullptr, 12, 12, 0, 0, 0);
  valueText_->MoveTo(66, 18);
  valueText_->SetNumber(value_, "%d");
  bar_ = new CAmScrollBar(0, 1, 76, this);
  bar_->SetStepsPerPosition(1);
  bar_->SetPageSteps(10, -1);
  bar_->MoveTo(13, 30);
  CreateFirstButton("ifbtn02", 39, 19, 24, 53, 0, 1);
  CreateSecondButton("ifbtn03", 39, 19, 77, 53, 0, 1);
}

CNumSelectDlg::~CNumSelectDlg() {
  AmDelete(valueText_);
  AmDelete(bar_);
}

void CNumSelectDlg::SetMaximum(int n) { bar_->SetRange(n); }

int CNumSelectDlg::OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) {
  if (CAmDlg::OnMessage(id, p1, p2, sender)) return 1;
  if (id == AMM_SCROLL_PREVSTEP || id == AMM_SCROLL_NEXTSTEP || id == AMM_SCROLLING) {
    // Scroll positions start at 0 while the shown value starts at 1, so position 0 shows 1.
    value_ = static_cast<int>(p1) + 1;
    valueText_->SetNumber(value_, "%d");
  }
  return 1;
}

}  // namespace game
