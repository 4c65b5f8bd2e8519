#include <cstdarg>
#include <cstdio>

#include "engine/core/display.h"
#include "engine/core/world.h"
#include "platform/message_box.h"

int QxMessageBox(const char* caption, const char* text) {
  if (g_world && g_world->display4) QxDisplayFlipToGdi();
  return platform::messageBox(caption ? caption : "", text ? text : "");
}

namespace {
// Formats into the engine's 256-byte message buffer, cutting what does not fit.
void formatMessage(char (&buffer)[256], const char* format, va_list arguments) {
  if (!format) {
    buffer[0] = '\0';
    return;
  }
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
}
}  // namespace

void QxErrorBox(const char* format, ...) {
  char buffer[256];
  va_list arguments;
  va_start(arguments, format);
  formatMessage(buffer, format, arguments);
  va_end(arguments);
  QxMessageBox("Error message", buffer);
}

void QxFatalError(const char* format, ...) {
  char buffer[256];
  va_list arguments;
  va_start(arguments, format);
  formatMessage(buffer, format, arguments);
  va_end(arguments);
  QxMessageBox("Fatal message", buffer);
  QxEngineShutdown(0);
}
