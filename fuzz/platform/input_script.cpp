// The input-script parser on arbitrary text: it accepts or names the line it refuses.
#include <cstdint>
#include <string>

#include "platform/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto events = platform::parseInputScript(text, &error);
  if (!events && error.empty()) __builtin_trap();
  if (events && events->size() > size) __builtin_trap();  // every event takes a line of its own
  return 0;
}
