// The desktop's mouse pointer over the engine window.
#pragma once

#include "platform/window.h"

namespace platform {

enum class SystemCursor { Arrow, Wait, Cross, None };

// Shows the given system pointer over the program's windows (None hides it).
void setSystemCursor(SystemCursor cursor);
SystemCursor currentSystemCursor();
// Moves the pointer to a client position of the window.
void setCursorPosition(WindowHandle window, int x, int y);

}  // namespace platform
