// The library's debug checks: a failed check reports its expression text, the source name
// and the line, then the code goes on as designed. Checks never return error codes.
#pragma once

#include <functional>

#include "library/kro_export.h"

namespace vkt {

using DebugCheckSink = std::function<void(const char* expression, const char* source, int line)>;

// Reports one failed check to the current sink (standard error by default).
KRO_API void ReportDebugCheck(const char* expression, const char* source, int line);
// Replaces the sink; an empty function restores the default. Tests capture reports here.
KRO_API void SetDebugCheckSink(DebugCheckSink sink);

}  // namespace vkt

// Evaluates to the truth of the expression; reports it when false. `source` is the library
// source name ("floadman", "keyinput", "evaluator", "kroapi", "latcamera", "matrix").
#define KRO_CHECK(expression, source) \
  ((expression) ? true : (::vkt::ReportDebugCheck(#expression, source, __LINE__), false))
