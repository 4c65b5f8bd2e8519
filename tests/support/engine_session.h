// Starts the engine on the headless backend for one test and tears it down afterwards.
// Message boxes are captured instead of printed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/app_frame.h"
#include "engine/core/qx_core.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/message_box.h"

namespace testing_support {

struct CapturedBox {
  std::string caption;
  std::string text;
};

// Captures message boxes for the lifetime of the object.
class MessageBoxCapture {
 public:
  MessageBoxCapture() {
    platform::setMessageBoxSink(
        [this](const std::string& caption, const std::string& text) { boxes.push_back({caption, text}); });
  }
  ~MessageBoxCapture() { platform::setMessageBoxSink({}); }
  std::vector<CapturedBox> boxes;
};

class EngineSession {
 public:
  // prepare runs after the headless backend is installed and before the engine starts (a
  // test may describe another machine there).
  explicit EngineSession(int fullScreen = 1, const std::function<void()>& prepare = {}) {
    platform::headless::install();
    if (prepare) prepare();
    platform::useManualClock(true);
    platform::setManualClock(1'000'000);
    QxAppRegisterWindowClass();
    QxEngineSetQuit(0);
    started = QxEngineInit(fullScreen, "Engine test", 640, 480, 16) == 1;
    QxAppPumpMessages();  // the shown window's focus and activation
  }
  ~EngineSession() {
    QxEngineShutdown(1);
    // A fatal error shuts down without closing the window; close it so the next session
    // starts from a clean window table.
    if (platform::windowExists(QxAppGetWindow())) platform::destroyWindow(QxAppGetWindow());
    QxEngineSetQuit(0);
    QxAppUnregisterWindowClass();
    platform::useManualClock(false);
  }
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  MessageBoxCapture boxes;
  bool started = false;
};

}  // namespace testing_support
