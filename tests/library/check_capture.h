// Records the kro library's debug-check reports while a test runs.
#pragma once

#include <string>
#include <vector>

#include "library/debugcheck.h"

class CheckCapture {
 public:
  CheckCapture() {
    vkt::SetDebugCheckSink([this](const char* expression, const char* source, int) {
      reports.push_back(std::string(source) + ": " + expression);
    });
  }
  ~CheckCapture() { vkt::SetDebugCheckSink({}); }
  CheckCapture(const CheckCapture&) = delete;
  CheckCapture& operator=(const CheckCapture&) = delete;

  // Each report as "source: expression".
  std::vector<std::string> reports;
};
