#include <memory>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace platform {
namespace {

// No display: windows exist only as records of the queue. Showing a window hands it the
// focus and activates the application, as a desktop does for a newly shown window, so the
// engine's timer slots run.
class HeadlessBackend final : public Backend {
 public:
  const char* name() const override { return "headless"; }
  bool openWindow(WindowHandle, const std::string&, WindowStyle, int, int) override { return true; }
  void showWindow(WindowHandle window) override {
    postMessage(window, msg::ActivateApp, 1, 0);
    postMessage(window, msg::SetFocus, 0, 0);
  }
  void resizeWindow(WindowHandle, int, int) override {}
  void closeWindow(WindowHandle) override {}
  void gatherEvents() override {}
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

namespace headless {
void install() { setBackend(makeHeadlessBackend()); }
void inject(WindowHandle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
  postMessage(window, id, wParam, lParam);
}
}  // namespace headless

}  // namespace platform
