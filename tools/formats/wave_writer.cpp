#include "tools/formats/wave_writer.h"

#include "tools/formats/riff_writer.h"

namespace formats {

std::vector<std::uint8_t> writeWave(const WaveSpec& spec, const std::vector<std::uint8_t>& samples) {
  const int blockAlign = spec.channels * spec.bitsPerSample / 8;
  RiffWriter riff;
  riff.begin("RIFF", "WAVE").begin("fmt ");
  riff.out()
      .u16(static_cast<std::uint16_t>(spec.formatTag))
      .u16(static_cast<std::uint16_t>(spec.channels))
      .u32(static_cast<std::uint32_t>(spec.samplesPerSecond))
      .u32(static_cast<std::uint32_t>(spec.samplesPerSecond * blockAlign))
      .u16(static_cast<std::uint16_t>(blockAlign))
      .u16(static_cast<std::uint16_t>(spec.bitsPerSample));
  for (int extra = 16; extra < spec.fmtChunkSize; ++extra) riff.out().u8(0);
  riff.end().chunk("data", samples).end();
  return riff.out().data();
}

std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
  BinaryWriter out;
  for (std::int16_t sample : samples) out.u16(static_cast<std::uint16_t>(sample));
  return out.data();
}

}  // namespace formats
