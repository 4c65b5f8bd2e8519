/*
 * Reads RIFF WAVE data. locateWaveChunks checks the header and walks the chunks to find "fmt " and
 * then a "data" chunk after it, bounding both by the effective RIFF end. parseWave decodes the
 * little-endian format fields and copies the samples, readWaveFile loads a whole file before
 * parsing, and pcmFormatOf accepts only self-consistent plain PCM. A failure returns nullopt and,
 * when asked, a reason.
 */
#include "platform/wave_file.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace platform {
namespace {

// These readers do no bounds checks, so callers keep offsets inside the span.
std::uint16_t u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(u16(bytes, at)) | static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16;
}
bool idAt(std::span<const std::uint8_t> bytes, std::size_t at, const char* id) {
  return std::memcmp(bytes.data() + at, id, 4) == 0;
}

struct Chunk {
  std::size_t data = 0;  // offset of the chunk's data
  std::size_t size = 0;
  std::size_t next = 0;  // offset of the following chunk (sizes are padded to even)
};

// Finds the chunk `id` among the chunks from `from` up to `end`; a chunk whose header does
// not fit ends the search.
std::optional<Chunk> findChunk(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t end, const char* id) {
  std::size_t at = from;
  // Each step needs the 8-byte id-and-size header to fit before end; the payload itself is checked
  // by the caller.
  while (at + 8 <= end) {
    const std::size_t size = u32(bytes, at + 4);
    // Odd sizes carry one pad byte, so a 5-byte chunk at offset 12 is followed by one at 12 + 8 +
    // 6 = 26.
    const Chunk chunk{at + 8, size, at + 8 + size + (size & 1)};
    if (idAt(bytes, at, id)) return chunk;
    at = chunk.next;
  }
  return std::nullopt;
}

std::nullopt_t fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return std::nullopt;
}

}  // namespace

std::optional<WaveChunks> locateWaveChunks(std::span<const std::uint8_t> bytes, std::string* error) {
  // Twelve bytes are the minimum for "RIFF", the size field and "WAVE".
  if (bytes.size() < 12 || !idAt(bytes, 0, "RIFF") || !idAt(bytes, 8, "WAVE")) return fail(error, "not a RIFF WAVE file");
  // A RIFF size beyond the file is taken as far as the file goes.
  const std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t{8} + u32(bytes, 4));
  const auto fmt = findChunk(bytes, 12, end, "fmt ");
  if (!fmt) return fail(error, "no \"fmt \" chunk");
  if (fmt->size < 16 || fmt->data + fmt->size > end) return fail(error, "\"fmt \" chunk too short");
  // The search starts after "fmt ", so a "data" chunk placed before it is not found.
  const auto data = findChunk(bytes, fmt->next, end, "data");
  if (!data) return fail(error, "no \"data\" chunk after \"fmt \"");
  if (data->data + data->size > end) return fail(error, "\"data\" chunk runs past the end of the file");
  return WaveChunks{end, fmt->data, fmt->size, data->data, data->size};
}

std::optional<WaveFile> parseWave(std::span<const std::uint8_t> bytes, std::string* error) {
  const auto chunks = locateWaveChunks(bytes, error);
  if (!chunks) return std::nullopt;
  const std::size_t at = chunks->formatAt;
  WaveFile wave;
  WaveFormatRecord& f = wave.format;
  f.formatTag = u16(bytes, at);
  f.channels = u16(bytes, at + 2);
  f.samplesPerSecond = u32(bytes, at + 4);
  f.averageBytesPerSecond = u32(bytes, at + 8);
  f.blockAlign = u16(bytes, at + 12);
  f.bitsPerSample = u16(bytes, at + 14);
  // The extra-size field exists only when the fmt chunk holds at least 18 bytes.
  f.extraSize = chunks->formatSize >= 18 ? u16(bytes, at + 16) : 0;
  wave.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(chunks->samplesAt),
                      bytes.begin() + static_cast<std::ptrdiff_t>(chunks->samplesAt + chunks->samplesSize));
  return wave;
}

std::optional<WaveFile> readWaveFile(std::string_view name, std::string* error) {
  std::FILE* file = openFile(name, "rb");
  if (!file) return fail(error, "file not found");
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[65536];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
  std::fclose(file);
  return parseWave(bytes, error);
}

std::optional<PcmFormat> pcmFormatOf(const WaveFormatRecord& record) {
  const PcmFormat format{record.channels, static_cast<int>(record.samplesPerSecond), record.bitsPerSample};
  // The rate bound is tested before isPlayablePcm sees the rate converted to int. The average rate
  // must equal rate x blockAlign exactly: blockAlign 4 at 44100 Hz needs 176400.
  if (record.formatTag != 1 || record.samplesPerSecond > kMaxSampleRate || !isPlayablePcm(format) ||
      record.blockAlign != format.bytesPerFrame() ||
      record.averageBytesPerSecond != record.samplesPerSecond * record.blockAlign)
    return std::nullopt;
  return format;
}

}  // namespace platform
