// Headless backend extras for tests: message injection, the machine the display describes,
// the frames it was shown and the window-creation refusal.
#pragma once

#include <string>

#include "platform/display_hardware.h"
#include "platform/presentation.h"
#include "platform/window.h"

namespace platform::headless {

// Makes a fresh headless backend the one in use (the tests' default set-up): the reference
// machine with surface rows padded by 32 bytes, no injected display faults.
void install();
// Queues a message as if the native system had produced it.
void inject(WindowHandle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);

// The machine the display layer serves; change it before the display is opened.
DisplayHardware& machine();
// The last frame presented as 8-bit RGB, the layout the backend was handed it in, and its
// window (an empty image before the first).
Image lastFrame();
FrameLayout lastFrameLayout();
WindowHandle lastFrameWindow();
// While set, creating a window fails.
void refuseWindows(bool refuse);
// The last pointer position set through platform::setCursorPosition.
void lastCursorPosition(int& x, int& y);
// The input-method description the backend reports (empty at install).
void setInputMethodDescription(const std::string& description);

}  // namespace platform::headless
