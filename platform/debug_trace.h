// Debug texts: what the system reports for developers only (a failed device step, a file
// a decoder refused). Written to standard error; tests capture them instead.
#pragma once

#include <functional>
#include <string>

namespace platform {

void debugTrace(const std::string& text);

// While a sink is set, texts go only to it; an empty function restores standard error.
using DebugTraceSink = std::function<void(const std::string& text)>;
void setDebugTraceSink(DebugTraceSink sink);

}  // namespace platform
