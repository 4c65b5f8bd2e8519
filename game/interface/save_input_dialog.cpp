/*
 * Builds the save-name dialog around one owned edit and, after the base dialog has handled a
 * message, disables the first button whenever an edit change leaves the text empty.
 */
#include "game/interface/save_input_dialog.h"

#include "game/interface/am_button.h"
#include "game/interface/am_edit.h"

namespace game {

CSaveInputDlg::CSaveInputDlg(int length, const char* initialText, CAmObject* owner)
    : CAmDlg("ifi5600", 240, 82, owner, 1) {
  CreateFirstButton("ifbtn01", 38, 19, 68, 47, 0, 1);
  CreateSecondButton("ifbtn00", 38, 19, 132, 47, 0, 1);
  edit_ = new CAmEdit(190, 18, this);
  edit_->SetFont(nullptr, 15, 15, 0, 0, 10);
  edit_->MoveTo(28, 24);
  edit_->SetLineLength(length);
  edit_->SetText(initialText ? initialText : "");
  edit_->Focus();
}

CSaveInputDlg::~CSaveInputDlg() { AmDelete(edit_); }

const std::string& CSaveInputDlg::GetText() const { return edit_->Text(); }

int CSaveInputDlg::OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) {
  if (CAmDlg::OnMessage(id, p1, p2, sender)) return 1;
  // Only a change reported by this dialog's own edit touches the button, and only when a first
  // button exists; every message is answered as handled.
  if (id == AMM_EDIT_CHANGED && sender == edit_ && FirstButton()) FirstButton()->SetDisabled(GetText().empty());
  return 1;
}

}  // namespace game
