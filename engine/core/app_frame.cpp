/*
 * Routes the engine window's messages. QxAppMessageHook handles a few messages itself, and for any
 * message it answers 1 for, QxAppWindowProc returns 0 at once. Otherwise keys, characters and
 * mouse input go to the input module, close and focus changes go to the engine, and the rest go to
 * default handling. QxAppPumpMessages drains the queue on each call.
 */
#include "engine/core/display.h"
#include "engine/core/input.h"
#include "engine/core/joystick.h"
#include "engine/core/world.h"
#include "platform/window.h"

namespace {
std::uint32_t queryCancelAutoPlay = 0;  // registered on Create; 0 until then
}

int QxAppMessageHook(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  // The registered message is answered with 1; before Create registers it, the id is 0 and never
  // matches.
  if (queryCancelAutoPlay && message == queryCancelAutoPlay) return 1;
  switch (message) {
    case platform::msg::Create:
      queryCancelAutoPlay = platform::registerWindowMessage("QueryCancelAutoPlay");
      // Returns 0 so QxAppWindowProc also handles Create and forgets the input windows.
      return 0;
    case platform::msg::Move:
      if (g_world) {
        // Each half of lParam is read as a signed 16-bit value, so a low half of 0xFFF6 gives x =
        // -10.
        g_world->windowX = static_cast<std::int16_t>(lParam & 0xFFFF);
        g_world->windowY = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
      }
      return 1;
    case platform::msg::ActivateApp:
      if (g_qx.fullScreen) {
        if (wParam)
          QxDisplayRestoreSurfaces();
        else if (g_world && g_world->display)
          QxDisplayUnlockSurfaces();
      }
      if (wParam && g_qx.joysticksPresent) QxJoystickAcquireAll();
      return 1;
    default: return 0;
  }
}

std::intptr_t QxAppWindowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
  namespace msg = platform::msg;
  if (!g_world) return platform::defWindowProc(window, message, wParam, lParam);
  if (QxAppMessageHook(message, wParam, lParam)) return 0;
  switch (message) {
    case msg::Create: QxInputForgetWindows(); return 0;
    case msg::Destroy:
    case msg::Close:
      // Skipped while destroyingWindow is set.
      if (!g_qx.destroyingWindow) QxEngineShutdown(1);
      return 0;
    case msg::Size:
    case msg::Command: return 0;
    case msg::SetFocus:
      if (g_qx.fullScreen) QxEngineSetActive(0);
      return 0;
    case msg::KillFocus:
      if (g_qx.fullScreen) QxEngineSetActive(1);
      return 0;
    case msg::Paint: return 0;
    case msg::InputLangChangeRequest: {
      // When changes are not allowed, the request is answered with 0 and gets no default handling;
      // otherwise default handling runs before the world's callback.
      if (!g_qx.allowInputLanguageChange) return 0;
      const std::intptr_t result = platform::defWindowProc(window, message, wParam, lParam);
      if (g_world && g_world->onInputLanguage) g_world->onInputLanguage();
      return result;
    }
    case msg::KeyDown:
    case msg::SysKeyDown: QxInputKeyDown(static_cast<int>(wParam & 0xFF)); return 0;
    case msg::KeyUp:
    case msg::SysKeyUp: QxInputKeyUp(static_cast<int>(wParam & 0xFF)); return 0;
    case msg::Char: QxInputChar(static_cast<int>(wParam)); return 0;
    case msg::MouseMove:
    case msg::LButtonDown:
    case msg::LButtonUp:
    case msg::LButtonDblClk:
    case msg::RButtonDown:
    case msg::RButtonUp:
    case msg::RButtonDblClk: QxInputMouse(message, lParam); return 0;
    default: return platform::defWindowProc(window, message, wParam, lParam);
  }
}

void QxAppPumpMessages() {
  platform::Message message;
  while (platform::peekMessage(message)) {
    // The quit message is still translated and dispatched, and the loop runs until the queue is
    // empty.
    if (message.id == platform::msg::Quit) g_qx.quit = 1;
    platform::translateMessage(message);
    platform::dispatchMessage(message);
  }
}
