// The RIFF "WAVE" reader on arbitrary bytes: whatever it accepts holds samples that lay
// inside the input, and a format the mixer accepts has frames of at least one byte.
#include <cstdint>
#include <span>

#include "platform/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto wave = platform::parseWave(std::span<const std::uint8_t>(data, size), &error);
  if (!wave) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (wave->samples.size() > size) __builtin_trap();
  if (const auto format = platform::pcmFormatOf(wave->format))
    if (format->bytesPerFrame() <= 0) __builtin_trap();
  return 0;
}
