// CSaveInputDlg: the dialog in which the player types a save's name. Its OK button is only
// shown while the name is not empty.
#pragma once

#include <string>

#include "game/interface/am_window.h"

namespace game {

class CAmEdit;

class CSaveInputDlg : public CAmDlg {
 public:
  // An edit of `length` characters with the initial text (null: empty), focused.
  CSaveInputDlg(int length, const char* initialText, CAmObject* owner);
  ~CSaveInputDlg() override;

  const std::string& GetText() const;
  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;

  CAmEdit* Edit() const { return edit_; }

 private:
  CAmEdit* edit_ = nullptr;  // owned
};

}  // namespace game
