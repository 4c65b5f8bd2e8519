/*
 * Builds the settings page's controls on its first open and keeps them and the shared system
 * settings in step. Bar moves, switch presses and key assignments write straight into the settings
 * that Settings returns, while Refresh copies the settings back into the controls. Assigning a key
 * takes two steps: pressing a key button marks it in assigning_ and pulses its label, then OnKey
 * takes the next key press for it. The save and quit buttons exist only when the flags allow them,
 * so each check against them first tests the sender.
 */
#include "game/interface/system_page.h"

#include <algorithm>

#include "game/data/msoul_resource.h"
#include "game/data/system_config.h"
#include "game/interface/am_button.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/am_text.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/record_window.h"

namespace game {

namespace {

// The key code that OnKey swallows while assigning, which leaves the assignment open.
constexpr int kSystemEscapeKey = 27;
// Every bar runs over 100 positions, 10 to a page.
constexpr int kSettingPositions = 100, kSettingPageSteps = 10;

struct KeyNameEntry {
  int code, text;
};
constexpr KeyNameEntry kKeyNames[] = {
    {8, 90},    {16, 85},   {17, 86},   {18, 87},   {32, 88},   {33, 96},   {34, 97},   {35, 95},   {36, 94},
    {37, 83},   {38, 81},   {39, 84},   {40, 82},   {45, 92},   {46, 93},   {96, 109},  {97, 110},  {98, 111},
    {99, 112},  {100, 113}, {101, 114}, {102, 115}, {103, 116}, {104, 117}, {105, 118}, {106, 122}, {107, 120},
    {108, 50},  {109, 121}, {110, 119}, {111, 123}, {186, 103}, {187, 100}, {188, 105}, {189, 99},  {190, 106},
    {191, 107}, {192, 98},  {219, 101}, {220, 108}, {221, 102}, {222, 104}};

CAmButton* SystemPageButton(const char* picture, int width, int height, int pressSound, int x, int y, CAmObject* parent) {
  auto* button = new CAmButton(picture, width, height, 0, pressSound, 1, parent);
  button->MoveTo(x, y);
  return button;
}

}  // namespace

// A linear search of the table. A table text that is missing gives an empty string, and a code not
// in the table becomes the one-character string of its char value.
std::string KeyName(int keyCode) {
  for (const KeyNameEntry& entry : kKeyNames)
    if (entry.code == keyCode) {
      const char* text = GetMsoulText(entry.text);
      return text ? text : "";
    }
  return std::string(1, static_cast<char>(keyCode));
}

CSystemPage::CSystemPage(const std::array<int, 3>& flags, CGameDataBase* database, const CMsoulResource* resource,
                         CGDItemPool* /*itemPool*/, CAmWnd* owner)
    : CAmPage("ifi0600", 640, 357, owner), flags_(flags), database_(database), resource_(resource) {}

CSystemPage::~CSystemPage() {
  for (CAmScrollBar* bar : bars_) AmDelete(bar);
  for (CAmButton* button : {defaultsButton_, saveButton_, quitButton_}) AmDelete(button);
  for (CAmButton* button : switches_) AmDelete(button);
  for (CAmButton* button : keyButtons_) AmDelete(button);
  for (CAmFancyText* label : keyLabels_) AmDelete(label);
}

// The settings are the global g_uiSystemConfig, which may be null, so every reader checks it.
CSystemConfig* CSystemPage::Settings() const { return g_uiSystemConfig; }

void CSystemPage::OnFirstOpen() {
  struct BarPlace {
    int length, x, y;
  };
  // The lengths and places of the music, sound, level A and level B bars, in that order.
  constexpr BarPlace kBars[4] = {{175, 82, 33}, {175, 82, 68}, {118, 138, 233}, {118, 445, 100}};
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    auto* bar = new CAmScrollBar(0, 1, kBars[i].length, this);
    bar->SetRange(kSettingPositions);
    bar->SetStepsPerPosition(1);
    bar->SetPageSteps(kSettingPageSteps, -1);
    bar->MoveTo(kBars[i].x, kBars[i].y);
    bars_[i] = bar;
  }
  defaultsButton_ = SystemPageButton("if6b0200", 96, 21, 5, 212, 312, this);
  // Save appears when either of the first two flags is set; quit appears only with the third.
  if (flags_[0] || flags_[1]) saveButton_ = SystemPageButton("if6b0300", 96, 21, 0, 509, 285, this);
  if (flags_[2]) quitButton_ = SystemPageButton("if6b0400", 96, 21, 0, 509, 311, this);
  constexpr int kSwitchPlaces[4][2] = {{476, 57}, {544, 57}, {476, 79}, {544, 79}};
  for (std::size_t i = 0; i < switches_.size(); ++i) {
    switches_[i] = SystemPageButton("if6b0100", 16, 15, 0, kSwitchPlaces[i][0], kSwitchPlaces[i][1], this);
    // Switches and key buttons are handled when they are pressed, in the AMM_BUTTONDOWN case of
    // OnMessage.
    switches_[i]->SetReportsRelease(0);
  }
  constexpr int kKeyButtonY[kKeyCount] = {145, 168, 189, 211};
  constexpr int kKeyLabelY[kKeyCount] = {144, 166, 188, 210};
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    // Key buttons have no picture; the label to their right shows the name of the key.
    keyButtons_[i] = SystemPageButton(nullptr, 220, 16, 0, 62, kKeyButtonY[i], this);
    keyButtons_[i]->SetReportsRelease(0);
    keyLabels_[i] = new CAmFancyText(80, 16, this, nullptr);
    keyLabels_[i]->MoveTo(220, kKeyLabelY[i]);
  }
  // Refresh needs the bars made above, and before the first open it returns early because bars_[0]
  // is still null.
  Refresh();
}

// Switches come in pairs: index first is "on" and first + 1 is "off", and exactly one of the two
// shows pressed.
void CSystemPage::ShowSwitch(int first, int on) {
  switches_[static_cast<std::size_t>(first)]->SetPressed(on ? 1 : 0);
  switches_[static_cast<std::size_t>(first + 1)]->SetPressed(on ? 0 : 1);
}

void CSystemPage::Refresh() {
  const CSystemConfig* settings = Settings();
  if (!settings || !bars_[0]) return;
  bars_[0]->SetPosition(settings->MusicVolume());
  bars_[1]->SetPosition(settings->SoundVolume());
  bars_[2]->SetPosition(settings->GetLevelA());
  bars_[3]->SetPosition(static_cast<int>(settings->GetLevelB()));
  for (std::size_t i = 0; i < kKeyCount; ++i) keyLabels_[i]->SetText(KeyName(settings->keys[i]).c_str());
  // Only a stored value of 1 counts as on.
  ShowSwitch(0, settings->switchA == 1);
  ShowSwitch(2, settings->switchB == 1);
}

int CSystemPage::KeyIndexOf(const CAmObject* sender) const {
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (sender == keyButtons_[i]) return static_cast<int>(i);
  return -1;
}

int CSystemPage::OnMessage(int id, std::intptr_t p1, std::intptr_t, CAmObject* sender) {
  CSystemConfig* settings = Settings();
  switch (id) {
    case AMM_BUTTONDOWN: {
      for (std::size_t i = 0; i < switches_.size(); ++i) {
        if (sender != switches_[i]) continue;
        // Even indices are "on" buttons and odd ones "off". For example, pressing switch 3 (B off)
        // releases switch 2 and stores 0 in switchB.
        const bool on = i % 2 == 0;
        switches_[on ? i + 1 : i - 1]->ShowReleased();
        if (settings) (i < 2 ? settings->switchA : settings->switchB) = on ? 1 : 0;
      }
      // Pressing a key button starts its assignment and pulses its label until a key or an outside
      // press ends it.
      if (const int key = KeyIndexOf(sender); key >= 0) {
        keyLabels_[static_cast<std::size_t>(key)]->SetPulse(1);
        assigning_ = key;
      }
      return 1;
    }
    case AMM_BUTTONUP:
      // Defaults resets the settings and redraws every control from them.
      if (sender == defaultsButton_ && settings) {
        settings->SetDefaults();
        Refresh();
      } else if (sender && sender == saveButton_) {
        // The record window opens on the page's owner, with the first flag as its mode.
        new CRecordWnd(flags_[0], database_, resource_, 0, Owner());
      } else if (sender && sender == quitButton_) {
        new CGhConfirmDlg(0, this);
      }
      return 1;
    case AMM_MOUSEHOVER:
      // Each of the three buttons posts its own hint number to this page; any other sender reports
      // 0.
      if (sender && sender == saveButton_)
        PostMessage(kUserHoverHint, 4, 0, this);
      else if (sender && sender == quitButton_)
        PostMessage(kUserHoverHint, 5, 0, this);
      else if (sender == defaultsButton_)
        PostMessage(kUserHoverHint, 6, 0, this);
      else
        return 0;
      return 1;
    case AMM_SCROLL_PREVSTEP:
    case AMM_SCROLL_NEXTSTEP:
    case AMM_SCROLLING:
      if (settings) {
        // p1 carries the bar's new position, which is written at once to the setting of the
        // matching bar.
        const int position = static_cast<int>(p1);
        if (sender == bars_[0]) settings->SetMusicVolume(position);
        if (sender == bars_[1]) settings->SetSoundVolume(position);
        if (sender == bars_[2]) settings->SetLevelA(position);
        if (sender == bars_[3]) settings->SetLevelB(position);
      }
      return 0;
    case AMM_ONBUTTON_OK:
      // OK acts through a message posted to this page rather than at once.
      PostMessage(kUserCloseForReopen, 0, 0, this);
      return 1;
    case AMM_PRESS_OUTSIDE:
      // A press outside a pressed key button shows it released and stops its label's pulse.
      if (const int key = KeyIndexOf(sender); key >= 0) {
        keyButtons_[static_cast<std::size_t>(key)]->ShowReleased();
        keyLabels_[static_cast<std::size_t>(key)]->SetPulse(0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

int CSystemPage::OnKey(int keyCode, int down) {
  // Only key-down events are taken, and only while an assignment is open and its button is still
  // pressed.
  if (!down || assigning_ < 0) return 0;
  const std::size_t key = static_cast<std::size_t>(assigning_);
  if (!keyButtons_[key]->IsPressed()) return 0;
  // Escape is consumed but changes nothing, so the button stays pressed and keeps waiting.
  if (keyCode == kSystemEscapeKey) return 1;
  keyLabels_[key]->SetText(KeyName(keyCode).c_str());
  // The code is kept in a single byte of keys.
  if (CSystemConfig* settings = Settings()) settings->keys[key] = static_cast<std::uint8_t>(keyCode);
  keyLabels_[key]->SetPulse(0);
  keyButtons_[key]->ShowReleased();
  // Closes the assignment, so later keys are ignored until a key button is pressed again.
  assigning_ = -1;
  return 1;
}

}  // namespace game
