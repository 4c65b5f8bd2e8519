/*
 * Builds the title menu's four buttons and its version label, then turns button releases and
 * dialog answers into a StartMenuResult. A new game either finishes at once or first opens the
 * hero selection dialog, whose OK answer finishes it. Load, settings and quit open their own
 * windows, which answer through messages handled here. Finish writes the command, hides the whole
 * tree and closes the window.
 */
#include "game/interface/start_menu.h"

#include "game/interface/am_button.h"
#include "game/interface/am_text.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/main_window.h"
#include "game/interface/record_window.h"

namespace game {

CStartMenuWnd::CStartMenuWnd(const int* heroChoice, StartMenuResult* result, CGameDataBase* database,
                             const CMsoulResource* resource, CAmObject* owner)
    : CAmWnd("if_m00", 640, 480, 0, owner),
      database_(database),
      resource_(resource),
      result_(result),
      heroChoice_(heroChoice && *heroChoice ? 1 : 0) {
  constexpr const char* kPictures[4] = {"if_mb0100", "if_mb0200", "if_mb0300", "if_mb0400"};
  constexpr int kButtonY[4] = {311, 348, 385, 422};
  // The buttons stack 37 pixels apart at x 38, from y 311 down to 422, each with the picture of
  // the same index.
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i] = new CAmButton(kPictures[i], kButtonWidth, kButtonHeight, 0, 0, 1, this);
    buttons_[i]->MoveTo(38, kButtonY[i]);
  }
  version_ = new CAmText(180, 18, 0, this, nullptr);
  version_->SetFont(nullptr, 12, 12, 255, 255, 255);
  version_->MoveTo(560, 440);
  version_->SetText(kVersionText);
  // The settings window is opened on its system page.
  settingsOptions_.systemPage = 1;
}

CStartMenuWnd::~CStartMenuWnd() {
  for (CAmButton* button : buttons_) AmDelete(button);
  AmDelete(version_);
}

void CStartMenuWnd::Finish(int command) {
  if (result_) result_->command = command;
  ShowTree(0);
  Close();
}

int CStartMenuWnd::OnMessage(int id, std::intptr_t p1, std::intptr_t, CAmObject* sender) {
  switch (id) {
    case AMM_BUTTONUP:
      if (sender == buttons_[0]) {
        if (heroChoice_) {
          heroDialog_ = new GHSelHeroDlg(this);
        } else {
          if (result_) result_->hero = 0;
          Finish(StartMenuResult::kNewGame);
        }
      } else if (sender == buttons_[1]) {
        new CRecordWnd(0, database_, resource_, 0, this);
      } else if (sender == buttons_[2]) {
        new CVunMainWnd(settingsOptions_, &settingsResult_, database_, resource_, nullptr, nullptr, this);
      } else if (sender == buttons_[3]) {
        new CGhConfirmDlg(0, this);
      }
      return 1;
    // Any OK that arrives while no hero dialog is pending is taken as the quit confirmation's
    // answer; it sets kQuit and closes without hiding the tree.
    case AMM_ONBUTTON_OK:
      if (heroDialog_) {
        // The selection is reduced to 0 or 1 before the game starts.
        if (result_) result_->hero = heroDialog_->SelectedHero() ? 1 : 0;
        heroDialog_ = nullptr;
        Finish(StartMenuResult::kNewGame);
      } else {
        if (result_) result_->command = StartMenuResult::kQuit;
        Close();
      }
      return 1;
    case AMM_ONBUTTON_CANCEL:
      // Cancelling the hero dialog only forgets it, so the menu stays open and waits.
      heroDialog_ = nullptr;
      return 1;
    // The load request carries the chosen slot in p1.
    case kUserLoadRequest:
      if (result_) result_->slot = static_cast<int>(p1);
      Finish(StartMenuResult::kLoad);
      return 1;
    default:
      return 1;
  }
}

}  // namespace game
