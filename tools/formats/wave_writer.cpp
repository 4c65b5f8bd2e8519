/*
 * Writes a RIFF WAVE image with RiffWriter: the "fmt " chunk is opened, filled and closed, then
 * the "data" chunk is added and the form closed.
 */
#include "tools/formats/wave_writer.h"

#include "tools/formats/riff_writer.h"

namespace formats {

std::vector<std::uint8_t> writeWave(const WaveLayout& layout, const std::vector<std::uint8_t>& samples) {
  // Mono 16-bit gives a block of 2 bytes and, at 22050 Hz, a byte rate of 44100.
  const int blockAlign = layout.channels * layout.bitsPerSample / 8;
  RiffWriter riff;
  riff.begin("RIFF", "WAVE").begin("fmt ");
  riff.out()
      .u16(static_cast<std::uint16_t>(layout.formatTag))
      .u16(static_cast<std::uint16_t>(layout.channels))
      .u32(static_cast<std::uint32_t>(layout.samplesPerSecond))
      .u32(static_cast<std::uint32_t>(layout.samplesPerSecond) * static_cast<std::uint32_t>(blockAlign))
      .u16(static_cast<std::uint16_t>(blockAlign))
      .u16(static_cast<std::uint16_t>(layout.bitsPerSample));
  // Zero bytes pad the 16-byte core up to fmtChunkSize: 18 adds a zero extra-size word, and 16 or
  // less adds nothing.
  for (int extra = 16; extra < layout.fmtChunkSize; ++extra) riff.out().u8(0);
  riff.end().chunk("data", samples).end();
  return riff.out().data();
}

std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
  BinaryWriter out;
  // The cast keeps each sample's bit pattern, so -1 is written as FF FF.
  for (std::int16_t sample : samples) out.u16(static_cast<std::uint16_t>(sample));
  return out.data();
}

}  // namespace formats
