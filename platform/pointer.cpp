/*
 * Keeps the last requested system cursor in an atomic that any thread can read, and passes cursor
 * changes and pointer moves on to the backend.
 */
#include "platform/pointer.h"

#include <atomic>

#include "platform/backend.h"

namespace platform {
namespace {
std::atomic<SystemCursor> current{SystemCursor::Arrow};
}

void setSystemCursor(SystemCursor cursor) {
  current = cursor;
  backend().setSystemCursor(cursor);
}

SystemCursor currentSystemCursor() { return current.load(); }

void setCursorPosition(WindowHandle window, int x, int y) { backend().setCursorPosition(window, x, y); }

}  // namespace platform
