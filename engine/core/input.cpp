/*
 * Turns window key, character and mouse messages into calls to UI windows or to the game's bound
 * handlers. g_mouse is the shared state: a press that hits a UI window sets pressOnInterface, and
 * until the next press or double click, later moves and releases go to the UI instead of the
 * game's button records. Presses take capture and releases give it back; held marks a button down.
 * The UI gets phase 1 on press, 2 on release, 3 on move and 4 on double click.
 */
#include "engine/core/input.h"

#include "engine/core/display.h"
#include "engine/core/world.h"
#include "engine/twod/ui_window.h"
#include "platform/window.h"

QxMouseState g_mouse;

namespace {

// Only the low byte indexes the key records, so keys 0x141 and 0x41 share one record.
QxKeyRecord* keyRecord(int key) { return g_world ? g_world->keys[key & 0xFF] : nullptr; }

QxMouseButtonRecord* buttonRecord(int button) { return g_world ? g_world->mouseButtons[button] : nullptr; }

// The member pointer picks which handler to call; a missing record or handler does nothing.
void callButton(int button, QxMouseHandler QxMouseButtonRecord::*which, int x, int y) {
  if (const QxMouseButtonRecord* record = buttonRecord(button))
    if (QxMouseHandler handler = record->*which) handler(x, y);
}

// A 16-bit coordinate of 0x7FFF or more is a position left of or above the client area.
int signedCoordinate(std::uint32_t word) {
  // For example, 0xFFFE gives -2 and 0x0050 gives 80.
  const int value = static_cast<int>(word & 0xFFFF);
  return value >= 0x7FFF ? value - 0x10000 : value;
}

int textEntryCode(int key) {
  switch (key) {
    case 0x25: return kQxUiKeyLeft;
    case 0x27: return kQxUiKeyRight;
    case 0x2E: return kQxUiKeyDelete;
    case 0x24: return kQxUiKeyHome;
    case 0x23: return kQxUiKeyEnd;
    default: return 0;
  }
}

void press(int button, int x, int y) {
  int inside = 0;
  QxUiWindow* hit = QxUiHitTest(x, y, &inside);
  g_mouse.pressOnInterface = hit != nullptr;
  g_mouse.pointer = hit;
  g_mouse.pressed = hit;
  g_mouse.previous = nullptr;
  // Pressing anywhere but a text entry cancels any text entry in progress.
  if (!hit || hit->type != kQxUiTextEntry) QxUiCancelTextEntry();
  platform::setCapture(QxAppGetWindow());
  if (hit) {
    QxUiDispatch(g_mouse.pressed, nullptr, g_mouse.pointer, x, y, 1);
    QxUiCallHandlers(g_mouse.pressed, g_mouse.pointer, x, y, 1);
    g_mouse.held = 1;
    return;
  }
  // A press outside the UI goes to the game's button handler, forgets the UI windows and starts
  // that button's drag.
  callButton(button, &QxMouseButtonRecord::onPress, x, y);
  QxInputForgetWindows();
  (button == 0 ? g_mouse.leftDrag : g_mouse.rightDrag) = 1;
  g_mouse.held = 1;
}

void release(int button, int x, int y) {
  QxUiWindow* hit = QxUiHitTest(x, y, nullptr);
  // The left button takes the window under the release as the pointer window; the right
  // one takes it as the pressed window and keeps the pointer window.
  if (button == 0)
    g_mouse.pointer = hit;
  else
    g_mouse.pressed = hit;
  // pressOnInterface is left as it is, so after a UI release later moves only update hover until
  // the next press.
  if (g_mouse.pressOnInterface) {
    QxUiDispatch(g_mouse.pressed, nullptr, g_mouse.pointer, x, y, 2);
    QxUiCallHandlers(g_mouse.pressed, g_mouse.pointer, x, y, 2);
    QxUiUpdateHover(g_mouse.pressed, x, y);
  } else {
    callButton(button, &QxMouseButtonRecord::onRelease, x, y);
    (button == 0 ? g_mouse.leftDrag : g_mouse.rightDrag) = 0;
    g_mouse.previous = nullptr;
    g_mouse.pointer = nullptr;
  }
  g_mouse.pressed = nullptr;
  platform::releaseCapture();
  g_mouse.held = 0;
}

void doubleClick(int button, int x, int y) {
  QxUiWindow* hit = QxUiHitTest(x, y, nullptr);
  g_mouse.pressOnInterface = hit != nullptr;
  g_mouse.pointer = hit;
  g_mouse.pressed = hit;
  if (hit) {
    QxUiDispatch(hit, nullptr, hit, x, y, 4);
    QxUiCallHandlers(g_mouse.pressed, g_mouse.pointer, x, y, 4);
    // A double click starts a hold or drag only when the game allows mouse drag.
    if (g_qx.gameMouseDrag) g_mouse.held = 1;
    return;
  }
  callButton(button, &QxMouseButtonRecord::onDoubleClick, x, y);
  QxInputForgetWindows();
  if (g_qx.gameMouseDrag) {
    (button == 0 ? g_mouse.leftDrag : g_mouse.rightDrag) = 1;
    g_mouse.held = 1;
  }
}

void move(int x, int y) {
  // Precedence: the UI while a UI press is held, dragging game buttons while a game press is held,
  // hover after a UI press, else the world's move handler.
  if (g_mouse.held && g_mouse.pressOnInterface) {
    g_mouse.pointer = QxUiHitTest(x, y, nullptr);
    QxUiDispatch(g_mouse.pressed, g_mouse.previous, g_mouse.pointer, x, y, 3);
    QxUiCallHandlers(g_mouse.pressed, g_mouse.pointer, x, y, 3);
    g_mouse.previous = g_mouse.pointer;
  } else if (g_mouse.held) {
    if (g_mouse.leftDrag) callButton(0, &QxMouseButtonRecord::onDrag, x, y);
    if (g_mouse.rightDrag) callButton(1, &QxMouseButtonRecord::onDrag, x, y);
  } else if (g_mouse.pressOnInterface) {
    g_mouse.pointer = QxUiUpdateHover(g_mouse.pointer, x, y);
  } else if (g_world && g_world->onMouseMove) {
    g_world->onMouseMove(x, y);
  }
}

}  // namespace

void QxInputForgetWindows() {
  g_mouse.pointer = nullptr;
  g_mouse.previous = nullptr;
  g_mouse.pressed = nullptr;
}

void QxInputKeyDown(int key) {
  // A focused text entry takes every key down: mapped keys are passed to it, the rest are dropped,
  // and no key handler runs.
  if (QxUiFocusedTextEntry()) {
    if (const int code = textEntryCode(key)) QxUiTextInput(code);
    return;
  }
  QxKeyRecord* record = keyRecord(key);
  // Without auto-repeat, further downs while the key is held are ignored until it comes up.
  if (!record || (!record->autoRepeat && record->pressed)) return;
  record->pressed = 1;
  if (record->handler) record->handler(record->keyCode, 1);
}

void QxInputKeyUp(int key) {
  QxKeyRecord* record = keyRecord(key);
  if (!record) return;
  // Key up clears the state and calls the handler with 0 even when no down was seen.
  record->pressed = 0;
  if (record->handler) record->handler(record->keyCode, 0);
}

void QxInputChar(int character) {
  // A character handler, once set, takes every character away from the UI text input.
  if (g_world && g_world->onChar)
    g_world->onChar(character);
  else
    QxUiTextInput(character);
}

void QxInputMouse(std::uint32_t message, std::intptr_t lParam) {
  const auto word = static_cast<std::uint32_t>(lParam);
  g_mouse.x = signedCoordinate(word);
  g_mouse.y = signedCoordinate(word >> 16);
  const int x = g_mouse.x, y = g_mouse.y;
  switch (message) {
    case platform::msg::MouseMove: move(x, y); break;
    case platform::msg::LButtonDown: press(0, x, y); break;
    case platform::msg::RButtonDown: press(1, x, y); break;
    case platform::msg::LButtonUp: release(0, x, y); break;
    case platform::msg::RButtonUp: release(1, x, y); break;
    case platform::msg::LButtonDblClk: doubleClick(0, x, y); break;
    case platform::msg::RButtonDblClk: doubleClick(1, x, y); break;
    default: break;
  }
  // The cursor is refreshed after every message, including ones not handled above.
  QxCursorRefresh();
}

int QxKeyBind(int key, QxKeyHandler handler, int autoRepeat) {
  if (!QxEngineHasWorld()) return 0;
  QxKeyRecord*& record = g_world->keys[key & 0xFF];
  // Rebinding keeps the record, replaces its settings and clears its pressed state; it returns 0
  // only when QxEngineHasWorld is false.
  if (!record) record = new QxKeyRecord;
  record->keyCode = key & 0xFF;
  record->autoRepeat = autoRepeat;
  record->handler = handler;
  record->pressed = 0;
  return 1;
}

int QxKeyIsDown(int key) {
  if (!QxEngineHasWorld()) return 0;
  const QxKeyRecord* record = g_world->keys[key & 0xFF];
  return record ? record->pressed : 0;
}

void QxMouseSetButtonHandlers(int button, QxMouseHandler onPress, QxMouseHandler onDrag, QxMouseHandler onRelease,
                              QxMouseHandler onDoubleClick) {
  // Only buttons 0 and 1 are accepted; each call replaces all four handlers, so a null argument
  // clears that handler.
  if (!QxEngineHasWorld() || (button != 0 && button != 1)) return;
  QxMouseButtonRecord*& record = g_world->mouseButtons[button];
  if (!record) record = new QxMouseButtonRecord;
  *record = QxMouseButtonRecord{onPress, onDrag, onRelease, onDoubleClick};
}

void QxMouseSetMoveHandler(QxMouseHandler handler) {
  if (QxEngineHasWorld()) g_world->onMouseMove = handler;
}
void QxWorldSetCharHandler(QxCharHandler handler) {
  if (QxEngineHasWorld()) g_world->onChar = handler;
}
void QxWorldSetInputLanguageHandler(QxInputLanguageHandler handler) {
  if (QxEngineHasWorld()) g_world->onInputLanguage = handler;
}
