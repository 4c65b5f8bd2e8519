// The talk-script diagnostic sink: scanners and parsers of talk scripts report here with
// printf-style messages. Nothing is printed; a load that met any is not whole (the talk player
// counts them); a capture collects the messages while it exists (tests use it to see what a
// parse complained about).
#pragma once

#include <string>
#include <vector>

namespace game {

// Formats a diagnostic and hands it to the active capture, if any.
void ReportScriptDiagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The diagnostics reported so far, captured or not: a load compares it before and after.
int ScriptDiagnosticCount();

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
