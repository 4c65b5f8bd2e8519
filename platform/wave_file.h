// RIFF "WAVE" files: the format record of the "fmt " chunk and the samples of the
// "data" chunk that follows it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

namespace platform {

struct WaveFormatRecord {
  std::uint16_t formatTag = 0;  // 1 = PCM
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSecond = 0;
  std::uint32_t averageBytesPerSecond = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;  // 0 when the chunk holds only the 16-byte PCM record
};

struct WaveFile {
  WaveFormatRecord format;
  std::vector<std::uint8_t> samples;
};

// Where a RIFF "WAVE" file keeps what it holds: the end of its RIFF form (its size, or the
// file's end when that comes first), the data of its "fmt " chunk (16 bytes or more) and that of
// the "data" chunk after it, each whole within the form.
struct WaveChunks {
  std::size_t formEnd = 0;
  std::size_t formatAt = 0, formatSize = 0;
  std::size_t samplesAt = 0, samplesSize = 0;
};
// Nullopt, with the reason in `error`, when a chunk is missing, too short or runs past the form.
std::optional<WaveChunks> locateWaveChunks(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Reads the "WAVE" form of a RIFF file: its "fmt " chunk (16 bytes or more) and the "data"
// chunk after it. Nullopt, with the reason in `error`, when a chunk is missing or runs past
// the bytes given.
std::optional<WaveFile> parseWave(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// The same for a data file opened through the resolver.
std::optional<WaveFile> readWaveFile(std::string_view name, std::string* error = nullptr);

// The mixer format of a PCM record; nullopt for another format tag, an unplayable format,
// or a block alignment or byte rate that does not match the rest.
std::optional<PcmFormat> pcmFormatOf(const WaveFormatRecord& record);

}  // namespace platform
