// Tiny AVI movies for tests and the demo data: uncompressed 24-bit pictures and,
// optionally, PCM sound interleaved picture by picture.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/wave_writer.h"

namespace formats {

struct AviMovie {
  int width = 0;   // a multiple of 4 keeps rows unpadded
  int height = 0;
  int framesPerSecond = 15;
  // Each picture: width x height colours 0xRRGGBB, top row first.
  std::vector<std::vector<std::uint32_t>> frames;
  // Sound: empty for a silent movie; split evenly over the pictures.
  WaveLayout sound;
  std::vector<std::uint8_t> soundSamples;
};

std::vector<std::uint8_t> writeAvi(const AviMovie& movie);

}  // namespace formats
