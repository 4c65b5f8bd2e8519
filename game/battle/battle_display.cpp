/*
 * Builds and drives the battle HUD as one 640×480 sprite control that owns every piece: target
 * circles, command buttons on a panel, three bars in a gauge frame, the result and level-up
 * windows, a blinking icon window, and an item box showing the selected item's picture and count.
 * Init stores the battle, then CreateAll makes everything hidden. From then on the show and set
 * calls fill the pieces from the battle and from BattleAgency's item callbacks. Clicks on circles
 * and command buttons go back through OnChildClicked to the battle's OnInput. CAssX is the icon
 * sprite: its frame column picks the icon and its row picks on or off.
 */
#include "game/battle/battle_display.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/twod/qx_sprites.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_result.h"
#include "game/battle/battle_system.h"
#include "game/battle/hero_fighter.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/sprite_images.h"

namespace game {
namespace {

// Background colour that the windows and buttons treat as transparent.
constexpr std::uint32_t kDisplayColourKey = 0xFF00FF;
constexpr std::uint32_t kResultTextColour = 0xFF0000;
constexpr std::uint32_t kItemCountColour = 0xFFFFFF;
// The hero's `loaded` value that marks the first hero, who gets the full command set and the item
// box.
constexpr int kDisplayFirstHeroKind = 0x10000;
// Any of the low 16 bits of a circle mask selects small circles by bit; a mask with none of them
// set means the large circle.
constexpr int kDisplaySmallCircleMask = 0xFFFF;

struct DisplayButtonLayout {
  const char* picture;
  int id, x, y, width, height;
};

// Song special, item window, ground strike, lunge stance, grab stance, run.
constexpr DisplayButtonLayout kDisplayCommandLayout[CUIManager::kCommandCount] = {
    {"bif03", 131277, 8, 368, 44, 39},  {"bif04", 131272, 10, 413, 44, 39}, {"bif05", 131275, 49, 432, 44, 39},
    {"bif06", 131274, 90, 412, 44, 43}, {"bif01", 131273, 89, 369, 44, 42}, {"bif02", 131276, 52, 349, 40, 43},
};

struct DisplayTextLayout {
  int id, x, y, width;
};

// Level, experience, to next, money; three item names; three item counts.
constexpr DisplayTextLayout kResultTextLayout[] = {
    {0x80001, 142, 61, 64},  {0x80002, 142, 89, 64},  {0x80003, 142, 117, 64}, {0x80004, 142, 145, 64},
    {0x80005, 33, 200, 170}, {0x80006, 33, 224, 170}, {0x80007, 33, 248, 170}, {0x80008, 170, 200, 35},
    {0x80009, 170, 224, 35}, {0x8000A, 170, 248, 35},
};
// The three item names use three consecutive ids from this one, and the three counts likewise from
// the next; ShowResult adds the row index to each.
constexpr int kResultItemNameLine = 0x80005;
constexpr int kResultItemCountLine = 0x80008;
// Five level-up values take ids 0x8000B to 0x8000F, so the six attribute lines start right after
// them at 0x80010.
constexpr int kLevelUpFirstLine = 0x8000B;
constexpr int kLevelUpAttributeLine = 0x80010;
constexpr int kItemCountLine = 0x80001;
// The item's icon, shrunk to a square of this side, lies this far into the item box.
constexpr int kItemPictureSide = 32;
constexpr int kItemPictureInset = 3;

// Every line is 16 high, and only its first colour is set.
vkt::CSpriteText::TEXTDESC displayTextLine(int id, int x, int y, int width, std::uint32_t colour) {
  vkt::CSpriteText::TEXTDESC desc;
  desc.id = id;
  desc.x = x;
  desc.y = y;
  desc.width = width;
  desc.height = 16;
  desc.colors[0] = static_cast<std::int32_t>(colour);
  return desc;
}

// Writes plain decimal text with no padding.
void setDisplayNumber(vkt::CSpriteWnd& window, int line, int value) {
  window.SetTextString(std::to_string(value).c_str(), line);
}

}  // namespace

int CAssX::Create(const char* picture, int width, int height, int value1, int value2, CSpriteWnd* owner) {
  value1_ = value1;
  value2_ = value2;
  return Create(picture, 5, 7, width, height, 0, owner);
}

// Kinds 2, 3, 4, 6 and 7 map to the fixed columns 2, 3, 1, 0 and 4; any other kind uses `value` as
// its column. Row 0 shows the icon on and row 1 off, so kind 4 with `on` set picks column 1, row
// 0.
void CAssX::SetIconKind(int kind, int on, int value) {
  iconValue_ = value;
  int column = value;
  switch (kind) {
    case 2: column = 2; break;
    case 3: column = 3; break;
    case 4: column = 1; break;
    case 6: column = 0; break;
    case 7: column = 4; break;
    default: break;
  }
  const int row = on ? 0 : 1;
  QxSpriteSetFrame(MainImage(), nullptr, &column, &row);
}

CUIManager::CUIManager() = default;

// Only the item picture is a loose sprite; the child windows are members.
CUIManager::~CUIManager() { DestroySprite(itemPicture_); }

int CUIManager::WindowProc(int code, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3) {
  return CSpControl::WindowProc(code, value1, value2, value3);
}

// battle_ must be set before CreateAll and before any show call, since FirstHero and the command
// and click code read it.
void CUIManager::Init(CBattleSys* battle) {
  battle_ = battle;
  CreateAll();
}

// Returns 0 only when the root control fails, before any child is made; otherwise it returns 1
// whatever the children report. The last circle index is the 48-pixel one that PlaceCircles and
// ShowCircles treat as the large circle. Circle ids run from kFirstCircleId so that OnChildClicked
// can turn them back into indices.
int CUIManager::CreateAll() {
  if (!Create(nullptr, 0, 0, 640, 480, kStyleVisible, nullptr)) return 0;

  for (int i = 0; i < kCircleCount; ++i) {
    const bool large = i == kCircleCount - 1;
    const int size = large ? 48 : 24;
    vkt::CSpButton& circle = targetCircles_[static_cast<std::size_t>(i)];
    circle.CreateButton(large ? "circleb" : "circle", 5, 0, 0, size, size, 0, kFirstCircleId + i, this);
    circle.SetColorKey(nullptr, 0, 1);
    circle.Show(0);
  }

  // Loaded before the buttons below attach them to their enter and press events.
  vkt::SpKernelLoadSound("bdown", vkt::CSpriteWnd::kSoundEnter);
  vkt::SpKernelLoadSound("swordsfs", vkt::CSpriteWnd::kSoundPress);

  commandPanel_.Create("bif0700", 53, 393, 44, 38, 0, this);
  commandPanel_.SetBackColor(kDisplayColourKey, 1);
  for (int i = 0; i < kCommandCount; ++i) {
    const DisplayButtonLayout& layout = kDisplayCommandLayout[i];
    vkt::CSpButton& button = commandButtons_[static_cast<std::size_t>(i)];
    button.CreateButton(layout.picture, 15, layout.x, layout.y, layout.width, layout.height, 0, layout.id, this);
    button.SetColorKey(nullptr, kDisplayColourKey, 1);
    button.SetEventSound(vkt::CSpriteWnd::kSoundEnter, 1);
    button.SetEventSound(vkt::CSpriteWnd::kSoundPress, 2);
    button.Show(0);
  }

  gaugeFrame_.Create("bif50100", 511, 3, 124, 51, 0, this);
  gaugeFrame_.SetBackColor(kDisplayColourKey, 1);
  const char* barPictures[] = {"bif50200", "bif50300", "bif50400"};
  vkt::CSpProgressBar* bars[] = {&hpBar_, &mpBar_, &gaugeBar_};
  // The bars stack 15 pixels apart, at y 11, 26 and 41, in the order hp, mp, special that Bar
  // relies on.
  for (int i = 0; i < 3; ++i) {
    bars[i]->CreateBar(barPictures[i], 544, 11 + 15 * i, 80, 5, 0, this, 30);
    bars[i]->SetBackColor(kDisplayColourKey, 1);
  }

  BuildResultWindows();

  // This goes through CAssX's own Create, which stores 2 and 5 as its two values.
  iconWindow_.Create("bicon", 48, 44, 2, 5, this);
  iconWindow_.SetBackColor(kDisplayColourKey, 1);
  iconWindow_.AddTimer({kIconTimerId, 90, vkt::SpFrameBlink});
  iconWindow_.Show(0);

  itemWindow_.Create("bift", 2, 5, 42, 38, 0, this);
  itemWindow_.SetBackColor(kDisplayColourKey, 1);
  itemWindow_.CreateText(0, 0, 42, 38);
  itemWindow_.AddTextLine("", displayTextLine(kItemCountLine, 20, 20, 16, kItemCountColour));
  itemWindow_.Show(0);

  for (int i = 0; i < static_cast<int>(spareCircles_.size()); ++i) {
    vkt::CSpButton& circle = spareCircles_[static_cast<std::size_t>(i)];
    circle.CreateButton("circleb", 21, 0, 0, 48, 48, kStyleCheckable, 131472 + i, this);
    circle.Show(0);
  }
  return 1;
}

// Both windows are built hidden. The level-up attributes sit in two columns, at x 90 and 168, in
// three rows from y 166, so i = 5 lands at (168, 206).
void CUIManager::BuildResultWindows() {
  resultWindow_.Create("bifvgx", 200, 85, 240, 290, 0, this);
  resultWindow_.SetBackColor(kDisplayColourKey, 1);
  resultWindow_.CreateText(0, 0, 240, 290);
  for (const DisplayTextLayout& line : kResultTextLayout)
    resultWindow_.AddTextLine("", displayTextLine(line.id, line.x, line.y, line.width, kResultTextColour));
  resultWindow_.AddTimer({kResultTimerId, 90, vkt::SpFrameSwapAt90});
  resultWindow_.Show(0);

  levelUpWindow_.Create("levelup0", 204, 99, 232, 250, 0, this);
  levelUpWindow_.SetBackColor(kDisplayColourKey, 1);
  levelUpWindow_.CreateText(0, 0, 232, 250);
  for (int i = 0; i < 5; ++i)
    levelUpWindow_.AddTextLine("", displayTextLine(kLevelUpFirstLine + i, 100, 40 + 20 * i, 64, kResultTextColour));
  for (int i = 0; i < 6; ++i)
    levelUpWindow_.AddTextLine(
        "", displayTextLine(kLevelUpAttributeLine + i, i % 2 == 0 ? 90 : 168, 166 + (i / 2) * 20, 30, kResultTextColour));
  levelUpWindow_.AddTimer({kLevelUpTimerId, 90, vkt::SpFrameHideAfter90});
  levelUpWindow_.Show(0);
}

// False with no battle or no hero.
bool CUIManager::FirstHero() const {
  return battle_ && battle_->hero && battle_->hero->loaded == kDisplayFirstHeroKind;
}

// Any kind other than hp or mp falls to the special bar; SetGauge filters out unknown kinds before
// calling it.
vkt::CSpProgressBar& CUIManager::Bar(int kind) {
  if (kind == kGaugeHp) return hpBar_;
  if (kind == kGaugeMp) return mpBar_;
  return gaugeBar_;
}

void CUIManager::ShowGauges(int on) {
  gaugeFrame_.Show(on);
  hpBar_.Show(on);
  mpBar_.Show(on);
  gaugeBar_.Show(on);
}

void CUIManager::SetGauge(int kind, int percent) {
  if (kind == kGaugeHp || kind == kGaugeMp || kind == kGaugeSpecial) Bar(kind).SetPercent(percent);
}

// The first hero, or −1 when hiding everything, covers all buttons; any other hero only the first
// three. Buttons are enabled only when shown with a hero, and buttons 3 to 5 are enabled only for
// the first hero's kind, not for −1. The panel follows `on` either way.
void CUIManager::ShowCommands(int heroKind, int on) {
  const bool firstHero = heroKind == kDisplayFirstHeroKind || heroKind == -1;
  const int count = firstHero ? kCommandCount : 3;
  for (int i = 0; i < count; ++i) commandButtons_[static_cast<std::size_t>(i)].Show(on);
  CFMaster* hero = battle_ ? battle_->hero.get() : nullptr;
  if (on && hero) {
    commandButtons_[0].SetEnabled(hero->CanUse(6));
    commandButtons_[2].SetEnabled(hero->CanUse(4));
    if (heroKind == kDisplayFirstHeroKind) {
      commandButtons_[3].SetEnabled(hero->CanUse(2));
      commandButtons_[4].SetEnabled(hero->CanUse(3));
      commandButtons_[5].SetEnabled(hero->CanUse(7));
    }
  }
  commandPanel_.Show(on);
}

// The window is always shown here, and `on` only picks the icon's row. For the first hero the item
// box is hidden because the icon takes its place.
void CUIManager::ShowIcon(int kind, int on) {
  iconWindow_.Show(1);
  iconWindow_.SetIconKind(kind, on, 0);
  if (FirstHero()) ShowItemBox(0);
}

void CUIManager::ShowIconWindow(int on) {
  iconWindow_.Show(on);
  if (!FirstHero()) return;
  // The item box takes the icon's place: with the icon gone it shows the selected item and its
  // count, as it does whenever it shows (nothing while no item is selected).
  if (on) ShowItemBox(0);
  else ShowItemCount(1);
}

void CUIManager::ShowItemCount(int on) {
  const BattleAgency& agency = *BattleAgency::Instance();
  const int item = agency.GetSelectedItem();
  if (item != -1) {
    // Items of different kinds share ids: the item's own icon tells them apart.
    const int column = TakeItemPicture(agency.GetSelectedItemPicture()) ? 0 : item;
    const int row = 0;
    QxSpriteSetFrame(itemWindow_.MainImage(), nullptr, &column, &row);
    char text[16];
    // The count is clamped to two digits: 7 shows "07" and 150 shows "99".
    std::snprintf(text, sizeof text, "%02d", std::min(agency.GetItemCount(), 99));
    itemWindow_.SetTextString(text, kItemCountLine);
  }
  // With no item selected (−1) nothing is updated and the box stays hidden.
  ShowItemBox(on && item != -1 ? 1 : 0);
}

QxHandle CUIManager::ItemPicture() const { return itemPicture_; }

void CUIManager::ShowItemBox(int on) {
  itemWindow_.Show(on);
  // The picture follows the box, since it is a separate sprite.
  if (itemPicture_) QxSpriteShow(itemPicture_, on);
}

bool CUIManager::TakeItemPicture(const std::string& picture) {
  // The name is cached, so the same name never rebuilds the sprite. A new name is remembered even
  // when it is empty or fails, so a failing name is not retried on every call.
  if (picture == itemPictureName_) return itemPicture_ != 0;
  DestroySprite(itemPicture_);
  itemPictureName_ = picture;
  if (picture.empty()) return false;
  itemPicture_ = GameUICreatePicture(picture.c_str(), itemWindow_.MainImage());
  if (!itemPicture_) return false;
  int width = 0, height = 0;
  QxSpriteGetSize(itemPicture_, &width, &height);
  // Scales each axis to 32 pixels: a 64×48 icon gets 0.5 and 0.667. The max with 1 keeps a zero
  // size from dividing by zero.
  QxSpriteSetScale(itemPicture_, static_cast<float>(kItemPictureSide) / static_cast<float>(std::max(width, 1)),
                   static_cast<float>(kItemPictureSide) / static_cast<float>(std::max(height, 1)));
  QxSpriteSetPosition(itemPicture_, kItemPictureInset, kItemPictureInset);
  QxSpriteSetColorKey(itemPicture_, 255, 0, 255, 1);
  // With the box's own picture, which it lies over, and under the count.
  QxSpriteSetAnchor(itemPicture_, 0, 0, itemWindow_.GetDrawKey());
  return true;
}

// Each small circle is 24 pixels, so it is offset by 12 to centre on its point; mask 0b101 moves
// circles 0 and 2. The large circle is offset by 24 and centred on points[0]. A mask with low bits
// set only above bit 5 moves nothing.
void CUIManager::PlaceCircles(const std::array<CirclePoint, 6>& points, int mask) {
  if (mask & kDisplaySmallCircleMask) {
    for (int i = 0; i < 6; ++i)
      if (mask & (1 << i)) targetCircles_[static_cast<std::size_t>(i)].MoveTo(points[i].x - 12, points[i].y - 12);
    return;
  }
  targetCircles_[6].MoveTo(points[0].x - 24, points[0].y - 24);
}

void CUIManager::ShowCircles(int on, int mask) {
  if (mask & kDisplaySmallCircleMask) {
    for (int i = 0; i < 6; ++i)
      if (mask & (1 << i)) targetCircles_[static_cast<std::size_t>(i)].Show(on);
    return;
  }
  targetCircles_[6].Show(on);
}

void CUIManager::Suspend() {
  ShowGauges(0);
  ShowItemBox(0);
}

// The item box comes back only if an item is still selected; the command buttons are not reshown
// here.
void CUIManager::Resume() {
  ShowGauges(1);
  if (FirstHero()) ShowItemCount(1);
}

void CUIManager::Hide() {
  ShowGauges(0);
  ShowCommands(-1, 0);
  // An aim cut short leaves its circles up.
  ShowCircles(0, kDisplaySmallCircleMask);
  // Mask 0 selects the large circle, which the small-circle mask above does not cover.
  ShowCircles(0, 0);
  resultWindow_.Show(0);
  levelUpWindow_.Show(0);
  iconWindow_.Show(0);
  // A run's timer must not go on into the next battle, where it would end the run.
  iconWindow_.StopTimer();
  ShowItemBox(0);
}

// The window picks column 0 for the first hero and 1 otherwise. Up to three items are shown in the
// map's iteration order; missing rows are blanked and further items are dropped. The level-up
// window is filled only when there is a new level, but it stays hidden until AdvanceResult.
void CUIManager::ShowResult(const BattleResult& result) {
  const int column = FirstHero() ? 0 : 1;
  const int row = 0;
  QxSpriteSetFrame(resultWindow_.MainImage(), nullptr, &column, &row);
  setDisplayNumber(resultWindow_, 0x80001, result.level);
  setDisplayNumber(resultWindow_, 0x80002, result.experience);
  setDisplayNumber(resultWindow_, 0x80003, result.toNext);
  setDisplayNumber(resultWindow_, 0x80004, result.money);
  auto item = result.items.begin();
  for (int i = 0; i < 3; ++i) {
    const bool present = item != result.items.end();
    resultWindow_.SetTextString(present ? item->first.c_str() : "", kResultItemNameLine + i);
    resultWindow_.SetTextString(present ? std::to_string(item->second).c_str() : "", kResultItemCountLine + i);
    if (present) ++item;
  }
  resultWindow_.Show(1);
  QxSpriteSetAlpha(resultWindow_.MainImage(), 0.75f);
  if (result.newLevel) {
    const int values[] = {result.newLevel, result.hp, result.mp, result.hundred, result.attack};
    for (int i = 0; i < 5; ++i) setDisplayNumber(levelUpWindow_, kLevelUpFirstLine + i, values[i]);
    for (int i = 0; i < 6; ++i)
      setDisplayNumber(levelUpWindow_, kLevelUpAttributeLine + i, result.attributes[static_cast<std::size_t>(i)]);
  }
  levelUpWindow_.Show(0);
  levelUpPending_ = result.newLevel;
}

// After a level-up result, the first call hides the results, shows the level-up window and returns
// 0; the next call hides that window and returns 1. Without a level-up it returns 1 at once.
int CUIManager::AdvanceResult() {
  resultWindow_.Show(0);
  levelUpWindow_.Show(0);
  if (!levelUpPending_) return 1;
  levelUpPending_ = 0;
  levelUpWindow_.Show(1);
  return 0;
}

// A circle click reports the circle's index from 0, and a command click reports the button's full
// id; any other id, and every click before Init, is ignored.
void CUIManager::OnChildClicked(std::intptr_t id) {
  if (!battle_) return;
  if (id >= kFirstCircleId && id < kFirstCircleId + kCircleCount) {
    battle_->OnInput(16, static_cast<int>(id - kFirstCircleId), kButtonWord, 0);
  } else if (id >= kFirstCommandId && id <= kLastCommandId) {
    battle_->OnInput(16, static_cast<int>(id), kButtonWord, 0);
  }
}

}  // namespace game
