// Toolkit windows: CAmWnd, the top-level window that the window manager stacks, and CAmDlg,
// its two-button dialog. Windows are closed, never deleted by their creators; the manager
// deletes them at the end of the frame update in which they were closed.
#pragma once

#include "game/interface/am_object.h"

namespace game {

class CAmButton;

class CAmWnd : public CAmObject {
 public:
  // A window on the named picture, pending with the manager until its next update, drawn
  // above everything its owner holds (a null owner makes it a root at depth 0).
  CAmWnd(const char* imageName, int width, int height, int value, CAmObject* owner);
  // Leaves the manager's stack, pending slot and close request.
  ~CAmWnd() override;

  // Tells the owner window, then asks the manager to close this window (and those above it).
  void Close();
  // Called on the owner window when a child window opens or closes; nothing here.
  virtual void OnChildOpened();
  virtual void OnChildClosed();

  int StackIndex = 0;  // the position on the manager's stack, 0 at the bottom
};

class CAmDlg : public CAmWnd {
 public:
  // Style 0: yes and no (AMM_ONBUTTON_YES, AMM_ONBUTTON_NO); style 1: OK and cancel.
  CAmDlg(const char* imageName, int width, int height, CAmObject* owner, int style);
  ~CAmDlg() override;

  // Builds the first (second) button as a child of the dialog at (x, y) relative to it.
  void CreateFirstButton(const char* imageName, int width, int height, int x, int y, int pressSound,
                         int hoverSound);
  void CreateSecondButton(const char* imageName, int width, int height, int x, int y, int pressSound,
                          int hoverSound);
  // A release of either button posts the dialog's result for it (the first also confirms)
  // and closes the dialog; messages from other senders go on.
  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;
  // Called when the first button completes; nothing here.
  virtual void OnConfirm();

  CAmButton* FirstButton() const { return firstButton_; }
  CAmButton* SecondButton() const { return secondButton_; }
  int FirstResult() const { return firstResult_; }
  int SecondResult() const { return secondResult_; }

 private:
  CAmButton* MakeButton(const char* imageName, int width, int height, int x, int y, int pressSound, int hoverSound);

  CAmButton* firstButton_ = nullptr;
  CAmButton* secondButton_ = nullptr;
  int firstResult_ = 0;
  int secondResult_ = 0;
};

}  // namespace game
