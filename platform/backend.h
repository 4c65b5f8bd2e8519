// The backend interface behind platform/: one instance is chosen at start, SDL2 when it is
// built in and a display is present, headless otherwise. Internal to platform/.
#pragma once

#include <memory>
#include <string>

#include "platform/display_hardware.h"
#include "platform/pointer.h"
#include "platform/presentation.h"
#include "platform/window.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;

  // Window life: the backend's own representation of a window the queue created.
  // False from openWindow means the backend cannot make one.
  virtual bool openWindow(WindowHandle window, const std::string& title, WindowStyle style, int width,
                          int height) = 0;
  virtual void showWindow(WindowHandle window) = 0;
  virtual void resizeWindow(WindowHandle window, int width, int height) = 0;
  virtual void closeWindow(WindowHandle window) = 0;

  // Moves native events into the queue (as posted messages).
  virtual void gatherEvents() = 0;
  // Whether key-downs of printable keys should be translated into characters by the queue;
  // a backend with its own text input answers false and posts those characters itself.
  virtual bool translatesPrintableKeys() const { return true; }
  // Shows a message box for a player; the default writes nothing more.
  virtual void showMessageBox(const std::string& /*caption*/, const std::string& /*text*/) {}
  // The current keyboard layout's input-method description (window.h); none by default.
  virtual std::string inputMethodDescription() const { return {}; }

  // ---- Graphics ----
  // The display drivers and 3D devices of this machine (display.h serves them).
  virtual const DisplayHardware& displayHardware() const = 0;
  // Shows a presented frame in the window, scaled to the window; the frame's pixels are the
  // caller's, so a backend keeps a copy of what it shows later. Any thread may call it.
  virtual void present(WindowHandle /*window*/, const FrameView& /*frame*/) {}
  // Shows the system pointer over the program's windows (None hides it).
  virtual void setSystemCursor(SystemCursor /*cursor*/) {}
  // Moves the pointer to a client position of the window.
  virtual void setCursorPosition(WindowHandle /*window*/, int /*x*/, int /*y*/) {}
};

// The backend in use; chosen on first use.
Backend& backend();
// Replaces the backend (tests use the headless one regardless of the display).
void setBackend(std::unique_ptr<Backend> replacement);

std::unique_ptr<Backend> makeHeadlessBackend();
// Null when SDL is not built in or cannot open a display.
std::unique_ptr<Backend> makeSdlBackend();

}  // namespace platform
