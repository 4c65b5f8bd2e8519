// The toolkit's input callbacks in the engine's key table, mouse buttons and text input; each
// hands the event to the current window manager, when there is one.
#include <array>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/interface/am_window_manager.h"

namespace game {
namespace {

void AmOnLButtonDown(int x, int y) {
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->DeliverLButtonDown(x, y);
}
void AmOnLButtonUp(int x, int y) {
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->DeliverLButtonUp(x, y);
}
void AmOnRButtonDown(int x, int y) {
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->DeliverRButtonDown(x, y);
}
void AmOnMouseMove(int x, int y) {
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->DeliverMouseMove(x, y);
}
void AmOnDragMove(int x, int y) {
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->DeliverDragMove(x, y);
}
// Keys go to the toolkit on the way down only.
void AmOnKey(int key, int down) {
  if (!down) return;
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->DeliverKey(key & 0xFF, down);
}
void AmOnChar(int character) {
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->DeliverChar(character);
}
void AmOnInputLanguageChange() {
  if (CAmWndManager* manager = AmCurrentWindowManager()) manager->RefreshImeBar();
}

constexpr int kAmPageUp = 0x21, kAmPageDown = 0x22;

// The keys the toolkit takes, all without auto-repeat except Page Up and Page Down.
std::vector<int> amToolkitKeys() {
  std::vector<int> keys = {0x20, 0x0D, 0x26, 0x28, 0x25, 0x27, kAmPageUp, kAmPageDown, 0x2D, 0x2E,
                           0x08, 0x10, 0x11, 0x12, 0x1B, 0x24, 0x23, 0x09, 0x6A};
  for (int key = '0'; key <= '9'; ++key) keys.push_back(key);
  for (int key = 'A'; key <= 'Z'; ++key) keys.push_back(key);
  for (int key = 0x6B; key <= 0x6F; ++key) keys.push_back(key);  // numeric-pad + , separator - . /
  for (int key = 0x60; key <= 0x69; ++key) keys.push_back(key);  // numeric-pad digits
  keys.push_back(0xC0);
  for (int key = 0xBA; key <= 0xBF; ++key) keys.push_back(key);
  for (int key = 0xDB; key <= 0xDE; ++key) keys.push_back(key);
  return keys;
}

// Unbinding gives back only these keys; the others stay with the toolkit until the game binds
// them anew.
constexpr std::array<int, 8> kAmKeysGivenBack = {0x25, 0x27, 0x26, 0x28, 0x2E, 0x2D, 0x1B, 0x0D};

}  // namespace

void AmBindInput(int on) {
  if (on) {
    QxMouseSetButtonHandlers(0, AmOnLButtonDown, AmOnDragMove, AmOnLButtonUp, AmOnLButtonDown);
    QxMouseSetButtonHandlers(1, AmOnRButtonDown, nullptr, nullptr, nullptr);
    QxMouseSetMoveHandler(AmOnMouseMove);
    QxWorldSetInputLanguageHandler(AmOnInputLanguageChange);
    QxWorldSetCharHandler(AmOnChar);
    for (const int key : amToolkitKeys()) QxKeyBind(key, AmOnKey, key == kAmPageUp || key == kAmPageDown ? 1 : 0);
    return;
  }
  QxMouseSetButtonHandlers(0, nullptr, nullptr, nullptr, nullptr);
  QxMouseSetMoveHandler(nullptr);
  QxWorldSetCharHandler(nullptr);
  for (const int key : kAmKeysGivenBack) QxKeyBind(key, nullptr, 0);
}

}  // namespace game
