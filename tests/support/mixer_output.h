// What the headless mixer sends out: the loudest sample of the next tenth of a second of
// manual-clock time, for tests that ask whether something is heard.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/clock.h"
#include "platform/sound.h"

namespace testing_support {

// The loudest sample, as its distance from silence; -1 without the headless output.
inline int LoudestMixerOutput() {
  platform::SilentSoundOutput* output = platform::systemSilentOutput();
  if (!output) return -1;
  output->setCapture(true);
  platform::advanceManualClock(platform::performanceFrequency() / 10);
  platform::systemMixer().pump();
  const std::vector<std::uint8_t> bytes = output->takeCaptured();
  output->setCapture(false);
  const bool eightBit = platform::systemMixer().format().bitsPerSample == 8;
  int loudest = 0;
  for (std::size_t at = 0; at + (eightBit ? 0 : 1) < bytes.size(); at += eightBit ? 1 : 2) {
    const int sample = eightBit ? bytes[at] - 128 : static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
    loudest = std::max(loudest, std::abs(sample));
  }
  return loudest;
}

}  // namespace testing_support
