// The game's small windows: the confirmation dialog, the two notices that fade in and out over
// the field and close themselves (an item received, a new hint), and the start menu's hero
// selection.
#pragma once

#include <array>

#include "game/interface/am_window.h"

namespace game {

class CAmButton;
class CAmText;

// A yes-or-no question on one of five pictures, centred over its owner.
class CGhConfirmDlg : public CAmDlg {
 public:
  static constexpr int kWidth = 188, kHeight = 77;
  static constexpr int kKinds = 5;

  // Kinds outside 0..4 take the picture of kind 0.
  CGhConfirmDlg(int kind, CAmObject* owner);
};

// What the party received: up to three item names (null ends the list) with their counts, and
// an amount of money.
struct ItemReceivedRecord {
  std::array<const char*, 3> names{};
  std::array<int, 3> counts{};
  int money = 0;
};

class GhGetItemInfoDlg : public CAmWnd {
 public:
  static constexpr int kWidth = 240, kHeight = 144;
  static constexpr int kCloseAt = 50;
  static constexpr int kReopenedCounter = 20;

  explicit GhGetItemInfoDlg(const ItemReceivedRecord& record);
  ~GhGetItemInfoDlg() override;

  // Adds the lines of another record and shows the notice fully again.
  void AddItems(const ItemReceivedRecord& record);
  // A pointer to this dialog that its destruction clears (the controller's).
  void SetReference(GhGetItemInfoDlg** reference) { reference_ = reference; }
  // Fades in over 10 frames, stays, fades out from 41 and closes at 50.
  void Update(int frames) override;

  int Counter() const { return counter_; }
  CAmText* Line(int index) const { return lines_[static_cast<std::size_t>(index)]; }

 private:
  void Fill(const ItemReceivedRecord& record);
  CAmText* LineAt(int index);

  int counter_ = 0;
  std::array<CAmText*, 3> lines_{};  // owned
  GhGetItemInfoDlg** reference_ = nullptr;
};

class GhGetNewHintDlg : public CAmWnd {
 public:
  static constexpr int kCloseAt = 70;

  GhGetNewHintDlg();
  // Fades in over 10 frames, stays, fades out from 61 and closes at 70.
  void Update(int frames) override;

  int Counter() const { return counter_; }

 private:
  int counter_ = 0;
};

// Two hero pictures to choose from; the start menu reads the choice when OK arrives.
class GHSelHeroDlg : public CAmDlg {
 public:
  explicit GHSelHeroDlg(CAmObject* owner);
  ~GHSelHeroDlg() override;

  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;

  int SelectedHero() const { return selected_; }
  CAmButton* HeroButton(int index) const { return heroButtons_[static_cast<std::size_t>(index)]; }

 private:
  void ShowSelection();

  std::array<CAmButton*, 2> heroButtons_{};  // owned
  int selected_ = 0;
};

}  // namespace game
