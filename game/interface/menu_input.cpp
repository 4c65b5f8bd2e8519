// The engine's mouse and key callbacks of the menu: each hands its event to the current
// receiver, when there is one.
#include <array>

#include "game/interface/menu_agency.h"

namespace game {
namespace {

// Shared by both setters. Every callback checks it, so events arriving with no receiver are
// dropped.
CMenuInputReceiver* g_menuInputReceiver = nullptr;

// The keys bound to MenuOnKey while a receiver is set, and unbound again by
// SetMenuInputTarget(nullptr).
constexpr std::array<int, 6> kMenuInputKeys = {0x25, 0x27, 0x26, 0x28, 0x2E, 0x2D};
constexpr int kMenuEscapeKey = 0x1B;

void MenuOnLButtonDown(int x, int y) {
  if (g_menuInputReceiver) g_menuInputReceiver->OnLButtonDown(x, y);
}
void MenuOnDrag(int x, int y) {
  if (g_menuInputReceiver) g_menuInputReceiver->OnDrag(x, y);
}
void MenuOnLButtonUp(int x, int y) {
  if (g_menuInputReceiver) g_menuInputReceiver->OnLButtonUp(x, y);
}
void MenuOnRButtonDown(int x, int y) {
  if (g_menuInputReceiver) g_menuInputReceiver->OnRButtonDown(x, y);
}
void MenuOnMouseMove(int x, int y) {
  if (g_menuInputReceiver) g_menuInputReceiver->OnMouseMove(x, y);
}
void MenuOnKey(int key, int down) {
  // Only the low byte of the key reaches the receiver.
  if (g_menuInputReceiver) g_menuInputReceiver->OnKey(key & 0xFF, down);
}

}  // namespace

void SetMenuInputTarget(CMenuInputReceiver* receiver) {
  g_menuInputReceiver = receiver;
  if (receiver) {
    // The left button's fourth handler also goes to OnLButtonDown.
    QxMouseSetButtonHandlers(0, MenuOnLButtonDown, MenuOnDrag, MenuOnLButtonUp, MenuOnLButtonDown);
    QxMouseSetButtonHandlers(1, MenuOnRButtonDown, nullptr, nullptr, nullptr);
    QxMouseSetMoveHandler(MenuOnMouseMove);
    for (const int key : kMenuInputKeys) QxKeyBind(key, MenuOnKey, 0);
    return;
  }
  QxMouseSetButtonHandlers(0, nullptr, nullptr, nullptr, nullptr);
  QxMouseSetMoveHandler(nullptr);
  for (const int key : kMenuInputKeys) QxKeyBind(key, nullptr, 0);
}

// A null receiver only unbinds Escape. The receiver set earlier stays and keeps getting the other
// bound events.
void SetMenuEscapeTarget(CMenuInputReceiver* receiver) {
  if (!receiver) {
    QxKeyBind(kMenuEscapeKey, nullptr, 0);
    return;
  }
  g_menuInputReceiver = receiver;
  QxKeyBind(kMenuEscapeKey, MenuOnKey, 0);
}

}  // namespace game
