// CRecordWnd: the full-screen window that saves the game into a numbered record, loads one or
// deletes one. Its list shows the existing records, each row numbered with its record's slot
// (00, 01, ... where no slot is missing) and, in save mode, a last row for a new record, which
// takes the slot after the highest slot file on disk; the selected record's thumbnail, leader,
// level, play time and place are shown beside it. Save, Load and Delete act on the slot the row
// shows. A load is reported upward with kUserLoadRequest (p1 the slot).
// CNumSelectDlg: the small dialog that picks an amount with a scroll bar.
#pragma once

#include <string>

#include "game/interface/am_window.h"
#include "game/interface/save_slot_list.h"

namespace game {

class CAmButton;
class CAmContainerAgency;
class CAmMultiColText;
class CAmScrollBar;
class CAmText;
class CAmTextListView;
class CGameDataBase;
class CMsoulResource;
class CSaveInputDlg;

// The user messages the game's screens post to their owners.
constexpr int kUserCloseForReopen = AMM_USER + 1;
constexpr int kUserLoadRequest = AMM_USER + 3;
constexpr int kUserHoverHint = AMM_USER + 4;

// "%2d:%02d:%02d" of a play time in 1/30 s ticks.
std::string FormatPlayTime(std::int32_t ticks);

class CRecordWnd : public CAmWnd {
 public:
  static constexpr int kSaveAction = 0, kDeleteAction = 1, kLoadAction = 2;
  static constexpr int kNameLength = 10;

  CRecordWnd(int saveMode, CGameDataBase* database, const CMsoulResource* resource, int spare, CAmObject* owner);
  ~CRecordWnd() override;

  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;
  // Escape closes the window.
  int OnKey(int keyCode, int down) override;
  // Enables the buttons for the selection and shows or clears the details.
  void Refresh();
  void ShowDetails(int flag);

  CAmTextListView* List() const { return list_; }
  CAmMultiColText* SelectedRow() const { return selected_; }
  CAmButton* SaveButton() const { return saveButton_; }
  CAmButton* DeleteButton() const { return deleteButton_; }
  CAmButton* LoadButton() const { return loadButton_; }
  CAmButton* CloseButton() const { return closeButton_; }
  CAmText* Detail(int index) const { return details_[static_cast<std::size_t>(index)]; }
  CAmObject* Thumbnail() const { return thumbnail_; }
  CSaveInputDlg* NameDialog() const { return nameDialog_; }
  const SaveSummaryList& Summaries() const { return summaries_; }

 private:
  // The rows of the slots on disk, and the new-record row in save mode.
  void FillRows();
  void AddRecordRow(int slot, const char* name, int value);
  void AddNewRecordRow();
  void Select(CAmMultiColText* row);
  int SelectedRowIndex() const;
  // The slot of the selected row; -1 with none.
  int SelectedSlot() const;
  void SaveSelected();
  void DeleteSelected();

  std::array<CAmText*, 4> details_{};  // leader, figure, play time, place; owned
  CAmButton* saveButton_ = nullptr;
  CAmButton* deleteButton_ = nullptr;
  CAmButton* loadButton_ = nullptr;
  CAmButton* closeButton_ = nullptr;
  CAmTextListView* list_ = nullptr;
  int pendingAction_ = kSaveAction;
  CAmMultiColText* selected_ = nullptr;
  CSaveInputDlg* nameDialog_ = nullptr;
  CGameDataBase* database_;
  const CMsoulResource* resource_;
  int saveMode_;
  CAmObject* thumbnail_ = nullptr;
  SaveSummaryList summaries_;  // the existing records' rows, in row order
  int newRecordSlot_ = -1;     // the slot of the new-record row; -1 without one
  CAmContainerAgency* agency_ = nullptr;
};

class CNumSelectDlg : public CAmDlg {
 public:
  explicit CNumSelectDlg(CAmObject* owner);
  ~CNumSelectDlg() override;

  // The bar's positions, so that the value runs from 1 to n.
  void SetMaximum(int n);
  // The dialog's buttons, then the bar: value = position + 1. Everything is handled.
  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;

  int Value() const { return value_; }
  CAmScrollBar* ScrollBar() const { return bar_; }

 private:
  int value_ = 1;
  CAmText* valueText_ = nullptr;  // owned
  CAmScrollBar* bar_ = nullptr;   // owned
};

}  // namespace game
