// Headless backend extras for tests: message injection and the shown-window record.
#pragma once

#include "platform/window.h"

namespace platform::headless {

// Makes the headless backend the one in use (the tests' default set-up).
void install();
// Queues a message as if the native system had produced it.
void inject(WindowHandle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace platform::headless
