// CSystemPage: the main window's settings page: music and sound volumes and the two levels on
// scroll bars, two on/off switch pairs, the four movement keys, a defaults button and, when the
// window allows them, save and quit buttons. Every change goes into the settings at once.
#pragma once

#include <array>
#include <string>

#include "game/interface/am_page.h"

namespace game {

class CAmButton;
class CAmFancyText;
class CAmScrollBar;
class CGameDataBase;
class CGDItemPool;
class CMsoulResource;
class CSystemConfig;

// The name of a key: a text of the msoul.res text table for the keys that have one, else the
// one-character text of the code itself.
std::string KeyName(int keyCode);

class CSystemPage : public CAmPage {
 public:
  static constexpr int kKeyCount = 4;

  // The flags: save allowed (the first also opens the save window in save mode), save allowed,
  // quit allowed. The item pool is the main window's like every page's; the settings need none of it.
  CSystemPage(const std::array<int, 3>& flags, CGameDataBase* database, const CMsoulResource* resource,
              CGDItemPool* itemPool, CAmWnd* owner);
  ~CSystemPage() override;

  void OnFirstOpen() override;
  // Shows the settings: the bars, the key names and the switches.
  void Refresh();
  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;
  // While a key is being assigned: Escape keeps the assignment open, any other key becomes it.
  int OnKey(int keyCode, int down) override;

  CAmScrollBar* Bar(int index) const { return bars_[static_cast<std::size_t>(index)]; }
  CAmButton* Switch(int index) const { return switches_[static_cast<std::size_t>(index)]; }
  CAmButton* KeyButton(int index) const { return keyButtons_[static_cast<std::size_t>(index)]; }
  CAmFancyText* KeyLabel(int index) const { return keyLabels_[static_cast<std::size_t>(index)]; }
  CAmButton* DefaultsButton() const { return defaultsButton_; }
  CAmButton* SaveButton() const { return saveButton_; }
  CAmButton* QuitButton() const { return quitButton_; }
  int AssigningKey() const { return assigning_; }

 private:
  CSystemConfig* Settings() const;
  int KeyIndexOf(const CAmObject* sender) const;
  void ShowSwitch(int first, int on);

  std::array<CAmScrollBar*, 4> bars_{};  // music, sound, level A, level B; owned
  CAmButton* defaultsButton_ = nullptr;
  CAmButton* saveButton_ = nullptr;
  CAmButton* quitButton_ = nullptr;
  std::array<CAmButton*, 4> switches_{};  // A on, A off, B on, B off
  std::array<CAmButton*, kKeyCount> keyButtons_{};
  std::array<CAmFancyText*, kKeyCount> keyLabels_{};
  int assigning_ = -1;
  std::array<int, 3> flags_;
  CGameDataBase* database_;
  const CMsoulResource* resource_;
};

}  // namespace game
