// The talk-script diagnostic sink: scanners and parsers of talk scripts report here with
// printf-style messages. Nothing is printed and nothing stops a load; a capture collects the
// messages while it exists (tests use it to see what a parse complained about).
#pragma once

#include <string>
#include <vector>

namespace game {

// Formats a diagnostic and hands it to the active capture, if any.
void ReportScriptDiagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Collects every diagnostic reported during its lifetime (the latest capture wins).
class ScriptDiagnosticCapture {
 public:
  ScriptDiagnosticCapture();
  ~ScriptDiagnosticCapture();
  ScriptDiagnosticCapture(const ScriptDiagnosticCapture&) = delete;
  ScriptDiagnosticCapture& operator=(const ScriptDiagnosticCapture&) = delete;

  std::vector<std::string> messages;

 private:
  ScriptDiagnosticCapture* previous_;
};

}  // namespace game
