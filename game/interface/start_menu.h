// CStartMenuWnd: the title screen's menu: new game (through the hero selection when the game
// allows choosing), load, the settings (the main window on its system page) and quit. It
// answers through the controller's StartMenuResult.
#pragma once

#include <array>

#include "game/interface/am_window.h"
#include "game/interface/screen_records.h"

namespace game {

class CAmButton;
class CAmText;
class CGameDataBase;
class CMsoulResource;
class GHSelHeroDlg;

class CStartMenuWnd : public CAmWnd {
 public:
  static constexpr const char* kVersionText = "Ver 1.00.04";
  static constexpr int kButtonWidth = 180, kButtonHeight = 33;

  // heroChoice: non-null and non-zero when a new game first chooses its hero.
  CStartMenuWnd(const int* heroChoice, StartMenuResult* result, CGameDataBase* database,
                const CMsoulResource* resource, CAmObject* owner);
  ~CStartMenuWnd() override;

  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;

  CAmButton* Button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
  CAmText* VersionLabel() const { return version_; }
  GHSelHeroDlg* HeroDialog() const { return heroDialog_; }

 private:
  void Finish(int command);

  std::array<CAmButton*, 4> buttons_{};  // new game, load, settings, quit; owned
  CGameDataBase* database_;
  const CMsoulResource* resource_;
  StartMenuResult* result_;
  MainWndResult settingsResult_;  // what the settings window reports; not read
  MainWndOptions settingsOptions_;
  CAmText* version_ = nullptr;  // owned
  GHSelHeroDlg* heroDialog_ = nullptr;
  int heroChoice_ = 0;
};

}  // namespace game
