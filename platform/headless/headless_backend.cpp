#include <memory>
#include <mutex>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/display_result.h"
#include "platform/headless/headless.h"
#include "platform/run_options.h"

namespace platform {
namespace {

// No display: windows exist only as records of the queue and presented frames only in
// memory (and in the capture folder when one is set). Showing a window hands it the focus
// and activates the application, as a desktop does for a newly shown window, so the
// engine's timer slots run.
class HeadlessBackend;
HeadlessBackend* installedHeadless = nullptr;  // the headless backend in use, if one is

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend() : machine_(referenceDisplayHardware()) {
    installedHeadless = this;
    for (DriverHardware& driver : machine_.drivers) driver.rowPadding = 32;
    if (runOptions().manualClock) {
      useManualClock(true);
      setManualClock(0);
    }
  }

  ~HeadlessBackend() override {
    if (installedHeadless == this) installedHeadless = nullptr;
  }

  const char* name() const override { return "headless"; }
  bool openWindow(WindowHandle, const std::string&, WindowStyle, int, int) override { return !refuseWindows_; }
  void showWindow(WindowHandle window) override {
    postMessage(window, msg::ActivateApp, 1, 0);
    postMessage(window, msg::SetFocus, 0, 0);
  }
  void resizeWindow(WindowHandle, int, int) override {}
  void closeWindow(WindowHandle) override {}
  void gatherEvents() override {
    if (runOptions().manualClock) advanceManualClock(performanceFrequency() / 30);
    postQuitWhenLimitReached();
  }

  const DisplayHardware& displayHardware() const override { return machine_; }
  void present(WindowHandle window, const FrameView& frame) override {
    std::lock_guard lock(frameMutex_);
    lastFrame_.assign(frame);
    lastWindow_ = window;
  }
  // As a desktop does, the warp brings its own motion message, at the position warped to.
  void setCursorPosition(WindowHandle window, int x, int y) override {
    cursorX_ = x;
    cursorY_ = y;
    if (window) postMessage(window, msg::MouseMove, 0, packPoint(x, y));
  }
  std::string inputMethodDescription() const override { return inputMethod_; }

  DisplayHardware machine_;
  bool refuseWindows_ = false;
  std::mutex frameMutex_;
  Frame lastFrame_;
  WindowHandle lastWindow_ = 0;
  int cursorX_ = 0, cursorY_ = 0;
  std::string inputMethod_;
};

HeadlessBackend& headlessInUse() {
  if (!installedHeadless) headless::install();
  return *installedHeadless;
}

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

namespace headless {

void install() {
  setBackend(std::make_unique<HeadlessBackend>());
  clearDisplayFaults();
}

void inject(WindowHandle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
  postMessage(window, id, wParam, lParam);
}

DisplayHardware& machine() { return headlessInUse().machine_; }

Image lastFrame() {
  std::lock_guard lock(headlessInUse().frameMutex_);
  return frameImage(headlessInUse().lastFrame_.view());
}

FrameLayout lastFrameLayout() {
  std::lock_guard lock(headlessInUse().frameMutex_);
  return headlessInUse().lastFrame_.layout;
}

WindowHandle lastFrameWindow() {
  std::lock_guard lock(headlessInUse().frameMutex_);
  return headlessInUse().lastWindow_;
}

void refuseWindows(bool refuse) { headlessInUse().refuseWindows_ = refuse; }

void lastCursorPosition(int& x, int& y) {
  x = headlessInUse().cursorX_;
  y = headlessInUse().cursorY_;
}

void setInputMethodDescription(const std::string& description) { headlessInUse().inputMethod_ = description; }

}  // namespace headless
}  // namespace platform
