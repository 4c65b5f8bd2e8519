// The battle's head-up display: a full-screen sprite control with the hero's HP, MP and gauge
// bars, the command panel and its buttons, the mode icon, the selected item with its count,
// the target circles of the aimed shot, and the result and level-up windows of a won battle.
// Buttons and circles send their ids to the battle as clicks with the word 0xFFFF.
//
// The result window and the level-up window take the same place on the screen and each stays
// until its click. Their windows' timers carry the frame procedures that would hide the result
// for its level-up and the level-up by itself, and the display holds the level-up window as the
// one that takes the result's place; but no phase of the battle starts those timers. The only
// timer started is the icon's, by the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/qx_core.h"
#include "game/interface/sp_control.h"
#include "game/interface/sp_frame_procs.h"
#include "game/interface/sp_progress_bar.h"
#include "game/interface/sprite_wnd.h"

namespace game {

class CBattleSys;
struct BattleResult;

// The mode icon: a strip of icons, one column per mode, the lower row dimmed.
class CAssX : public vkt::CSpriteWnd {
 public:
  using CSpriteWnd::Create;
  // At (5, 7) with the size given, hidden.
  int Create(const char* picture, int width, int height, int value1, int value2, CSpriteWnd* owner);
  // Column by kind (2 -> 2, 3 -> 3, 4 -> 1, 6 -> 0, 7 -> 4, else value); row 0 on, 1 off.
  void SetIconKind(int kind, int on, int value);

  int Value1() const { return value1_; }
  int Value2() const { return value2_; }
  int IconValue() const { return iconValue_; }

 private:
  int value1_ = 0;
  int value2_ = 0;
  int iconValue_ = 0;
};

class CUIManager : public vkt::CSpControl, public vkt::CSpSwapHolder {
 public:
  static constexpr int kCircleCount = 7;  // six small circles and the large one
  static constexpr int kFirstCircleId = 131173;
  static constexpr int kCommandCount = 6;
  static constexpr int kFirstCommandId = 131272;
  static constexpr int kLastCommandId = 131277;
  static constexpr int kIconTimerId = 100;
  static constexpr int kResultTimerId = 101;
  static constexpr int kLevelUpTimerId = 102;
  // The word a display button's click carries in place of the mouse word.
  static constexpr int kButtonWord = 0xFFFF;
  // Gauge kinds, the hero's attribute numbers.
  static constexpr int kGaugeHp = 6;
  static constexpr int kGaugeMp = 8;
  static constexpr int kGaugeSpecial = 17;

  struct CirclePoint {
    int x = 0;
    int y = 0;
  };

  CUIManager();
  ~CUIManager() override;

  int WindowProc(int code, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3) override;
  // The id of a clicked button or circle goes to the battle.
  void OnChildClicked(std::intptr_t id) override;
  // The level-up window, which takes the result window's place.
  vkt::CSpriteWnd* SwapWindow() override { return &levelUpWindow_; }

  // Keeps the battle and builds every element.
  void Init(CBattleSys* battle);
  // The whole layout; everything but the control itself starts hidden. 1 when built.
  virtual int CreateAll();
  virtual void ShowResult(const BattleResult& result);
  // A click on the result: hides the windows; shows a pending level-up window and returns 0,
  // else 1.
  int AdvanceResult();
  // Everything but the control hidden, the aim's circles too, the icon's timer stopped (the
  // battle ends).
  virtual void Hide();

  void ShowGauges(int on);
  // Kind 6 HP, 8 MP, 17 gauge; other kinds are ignored.
  void SetGauge(int kind, int percent);
  // Six buttons for the first hero (or kind -1), three for the second; when shown, each is
  // enabled by what the hero may do now.
  void ShowCommands(int heroKind, int on);
  // The icon in its kind; for the first hero the item box makes way for it.
  void ShowIcon(int kind, int on);
  // The icon window shown or hidden; for the first hero the item box takes the place of a
  // hidden icon, with the selected item's picture and count (hidden without a selected item).
  void ShowIconWindow(int on);
  // The item box with the selected item's own picture and its count (at most 99); shown only
  // when `on` and an item is selected. The picture is the item's icon shrunk into the box's
  // empty first cell; an item whose icon does not load shows the box's cell of its id.
  void ShowItemCount(int on);
  // With mask bits in the low half, small circle i at point i for each bit i; else the large
  // circle at point 0.
  void PlaceCircles(const std::array<CirclePoint, 6>& points, int mask);
  void ShowCircles(int on, int mask);
  void Suspend();
  void Resume();

  vkt::CSpriteWnd& ResultWindow() { return resultWindow_; }
  vkt::CSpriteWnd& LevelUpWindow() { return levelUpWindow_; }
  vkt::CSpriteWnd& GaugeFrame() { return gaugeFrame_; }
  vkt::CSpProgressBar& Bar(int kind);
  vkt::CSpButton& CommandButton(int index) { return commandButtons_[static_cast<std::size_t>(index)]; }
  vkt::CSpButton& TargetCircle(int index) { return targetCircles_[static_cast<std::size_t>(index)]; }
  vkt::CSpButton& SpareCircle(int index) { return spareCircles_[static_cast<std::size_t>(index)]; }
  vkt::CSpriteWnd& CommandPanel() { return commandPanel_; }
  CAssX& IconWindow() { return iconWindow_; }
  vkt::CSpriteWnd& ItemWindow() { return itemWindow_; }
  // The icon the item box shows over its cell, or 0.
  QxHandle ItemPicture() const;
  int LevelUpPending() const { return levelUpPending_; }
  CBattleSys* Battle() const { return battle_; }

 private:
  bool FirstHero() const;
  void BuildResultWindows();
  // The item box and the icon over it, shown or hidden together.
  void ShowItemBox(int on);
  // The icon of that name over the item box, loaded unless it is there already; false when the
  // name is empty or the picture does not load.
  bool TakeItemPicture(const std::string& picture);

  vkt::CSpriteWnd resultWindow_;
  vkt::CSpriteWnd levelUpWindow_;
  vkt::CSpriteWnd gaugeFrame_;
  vkt::CSpProgressBar hpBar_;
  vkt::CSpProgressBar mpBar_;
  vkt::CSpProgressBar gaugeBar_;
  std::array<vkt::CSpButton, 5> spareCircles_;
  std::array<vkt::CSpButton, kCommandCount> commandButtons_;
  vkt::CSpriteWnd commandPanel_;
  CAssX iconWindow_;
  vkt::CSpriteWnd itemWindow_;
  QxHandle itemPicture_ = 0;
  std::string itemPictureName_;
  CBattleSys* battle_ = nullptr;
  std::array<vkt::CSpButton, kCircleCount> targetCircles_;
  int levelUpPending_ = 0;
};

}  // namespace game
