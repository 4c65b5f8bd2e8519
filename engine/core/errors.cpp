/*
 * Shows message boxes for the engine, first flipping to GDI when a display exists; the fatal
 * variant differs in its caption and then shuts the engine down without closing the window.
 */
#include <cstdarg>
#include <cstdio>

#include "engine/core/display.h"
#include "engine/core/world.h"
#include "platform/message_box.h"

int QxMessageBox(const char* caption, const char* text) {
  if (g_world && g_world->display) QxDisplayFlipToGdi();
  return platform::messageBox(caption ? caption : "", text ? text : "");
}

namespace {
// Formats into the engine's 256-byte message buffer, cutting what does not fit, and shows it.
void showFormatted(const char* caption, const char* format, va_list arguments) {
  char buffer[256] = {};
  // Text past 255 characters is cut; a null format shows an empty box because the buffer starts
  // zeroed.
  if (format) std::vsnprintf(buffer, sizeof buffer, format, arguments);
  QxMessageBox(caption, buffer);
}
}  // namespace

void QxErrorBox(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  showFormatted("Error message", format, arguments);
  va_end(arguments);
}

void QxFatalError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  showFormatted("Fatal message", format, arguments);
  va_end(arguments);
  QxEngineShutdown(0);
}
