// RIFF "WAVE" files for tests and the demo data.
#pragma once

#include <cstdint>
#include <vector>

namespace formats {

struct WaveLayout {
  int channels = 1;
  int samplesPerSecond = 22050;
  int bitsPerSample = 16;
  int formatTag = 1;      // 1 = PCM
  int fmtChunkSize = 18;  // 16 leaves out the extra-size word
};

// A whole .wav file: "RIFF" form "WAVE" with "fmt " and "data" chunks.
std::vector<std::uint8_t> writeWave(const WaveLayout& layout, const std::vector<std::uint8_t>& samples);

// 16-bit samples as little-endian bytes.
std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples);

}  // namespace formats
