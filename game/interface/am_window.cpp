/*
 * Builds toolkit windows that register with the current window manager when constructed and leave
 * it when destroyed, and a two-button dialog on top of them. A window made while a manager exists
 * becomes its pending window. Close tells the owner window, then hands the window to the manager,
 * which deletes it later in its update. The dialog owns its two buttons, turns their releases into
 * the result messages its style picked, and closes itself after either one.
 */
#include "game/interface/am_window.h"

#include "game/interface/am_button.h"
#include "game/interface/am_window_manager.h"

namespace game {

CAmWnd::CAmWnd(const char* imageName, int width, int height, int value, CAmObject* owner)
    : CAmObject(imageName, width, height, value, nullptr, 0) {
  // The manager sets StackIndex to the current stack size here, so a window made while three
  // windows are stacked gets index 3 before it is even pushed.
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->RegisterPendingWindow(this);
  // Only an owner that is itself a window is told; a null owner or an owner of another kind gives
  // a null cast.
  if (auto* ownerWindow = dynamic_cast<CAmWnd*>(owner)) ownerWindow->OnChildOpened();
  AttachWithSprite(owner, 1);
}

CAmWnd::~CAmWnd() {
  // Without this the manager would keep a dangling pointer in its stack, pending slot or close
  // target.
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->ForgetWindow(this);
}

void CAmWnd::Close() {
  if (auto* ownerWindow = dynamic_cast<CAmWnd*>(Parent())) ownerWindow->OnChildClosed();
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->RequestClose(this);
}

void CAmWnd::OnChildOpened() {}
void CAmWnd::OnChildClosed() {}

// Any style other than 0 gives OK and cancel, not only style 1.
CAmDlg::CAmDlg(const char* imageName, int width, int height, CAmObject* owner, int style)
    : CAmWnd(imageName, width, height, 0, owner),
      firstResult_(style == 0 ? AMM_ONBUTTON_YES : AMM_ONBUTTON_OK),
      secondResult_(style == 0 ? AMM_ONBUTTON_NO : AMM_ONBUTTON_CANCEL) {}

CAmDlg::~CAmDlg() {
  // AmDelete ignores a button that was never made and skips one the exit sweep already destroyed.
  AmDelete(firstButton_);
  AmDelete(secondButton_);
}

CAmButton* CAmDlg::MakeButton(const char* imageName, int width, int height, int x, int y, int pressSound,
                              int hoverSound) {
  auto* button = new CAmButton(imageName, width, height, 0, pressSound, hoverSound, this);
  button->MoveTo(x, y);
  return button;
}

void CAmDlg::CreateFirstButton(const char* imageName, int width, int height, int x, int y, int pressSound,
                               int hoverSound) {
  // Calling this twice leaves a single button, since the old one is deleted first.
  AmDelete(firstButton_);
  firstButton_ = MakeButton(imageName, width, height, x, y, pressSound, hoverSound);
}

void CAmDlg::CreateSecondButton(const char* imageName, int width, int height, int x, int y, int pressSound,
                                int hoverSound) {
  AmDelete(secondButton_);
  secondButton_ = MakeButton(imageName, width, height, x, y, pressSound, hoverSound);
}

int CAmDlg::OnMessage(int id, std::intptr_t, std::intptr_t, CAmObject* sender) {
  if (id != AMM_BUTTONUP || !sender) return 0;
  if (sender == firstButton_) {
    PostMessage(firstResult_, 0, 0, this);
    OnConfirm();
  } else if (sender == secondButton_) {
    PostMessage(secondResult_, 0, 0, this);
  } else {
    return 0;
  }
  // Close only requests the close, so the dialog and its buttons still exist for the rest of this
  // handler.
  Close();
  return 1;
}

void CAmDlg::OnConfirm() {}

}  // namespace game
