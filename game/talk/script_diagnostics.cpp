/*
 * Routes printf-style diagnostics to the newest live capture and drops them when none exists; each
 * capture restores the one it replaced when destroyed, so captures must end in reverse order of
 * creation.
 */
#include "game/talk/script_diagnostics.h"

#include <cstdarg>

#include "game/talk/format_text.h"

namespace game {
namespace {
ScriptDiagnosticCapture* g_capture = nullptr;
}  // namespace

void ReportScriptDiagnostic(const char* format, ...) {
  if (!g_capture) return;
  va_list arguments;
  va_start(arguments, format);
  g_capture->messages.push_back(FormatTextList(format, arguments));
  va_end(arguments);
}

ScriptDiagnosticCapture::ScriptDiagnosticCapture() : previous_(g_capture) { g_capture = this; }

ScriptDiagnosticCapture::~ScriptDiagnosticCapture() { g_capture = previous_; }

}  // namespace game
