/*
 * Encodes an AviMovie as a RIFF AVI file. An hdrl list holds the avih main header and one strl per
 * stream: video always, audio only when samples exist. A movi list follows, with one 00db picture
 * chunk per frame, each followed by a 01wb sound chunk when that frame got sound. An idx1 index
 * comes last. RiffWriter begin/end calls must pair up in nesting order. Index offsets are captured
 * just before each chunk is written.
 */
#include "tools/formats/avi_writer.h"

#include "tools/formats/riff_writer.h"

namespace formats {
namespace {

std::uint32_t u(int value) { return static_cast<std::uint32_t>(value); }

// Bottom-up BGR rows, each padded to four bytes, as an uncompressed bitmap stores them.
std::vector<std::uint8_t> bitmapRows(const AviMovie& movie, const std::vector<std::uint32_t>& frame) {
  // Row bytes rounded up to a multiple of four; for example, width 5 gives 15 bytes, padded to 16.
  const std::size_t pitch = (static_cast<std::size_t>(movie.width) * 3 + 3) & ~std::size_t{3};
  std::vector<std::uint8_t> rows(pitch * static_cast<std::size_t>(movie.height), 0);
  for (int y = 0; y < movie.height; ++y) {
    // Picture row y goes to stored row height-1-y, so the top picture row is stored last.
    std::uint8_t* row = rows.data() + pitch * static_cast<std::size_t>(movie.height - 1 - y);
    for (int x = 0; x < movie.width; ++x) {
      // Each frame must hold at least width*height colours.
      const std::uint32_t colour = frame[static_cast<std::size_t>(y * movie.width + x)];
      // The low byte of 0xRRGGBB is blue, so the stored order is B, G, R.
      row[x * 3] = static_cast<std::uint8_t>(colour);
      row[x * 3 + 1] = static_cast<std::uint8_t>(colour >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(colour >> 16);
    }
  }
  return rows;
}

void streamHeader(RiffWriter& riff, const char* type, std::uint32_t scale, std::uint32_t rate, std::uint32_t length,
                  std::uint32_t bufferSize, std::uint32_t sampleSize, int width, int height) {
  riff.begin("strh");
  // AVI stream header fields in order: type, handler, flags, priority, language, initial frames,
  // scale, rate, start, length. Rate divided by scale gives units per second.
  riff.out().bytes(type).u32(0).u32(0).u16(0).u16(0).u32(0).u32(scale).u32(rate).u32(0).u32(length);
  // Suggested buffer size, quality -1 (default), then sample size.
  riff.out().u32(bufferSize).u32(0xFFFFFFFF).u32(sampleSize);
  // Frame rectangle: left, top, right, bottom.
  riff.out().u16(0).u16(0).u16(static_cast<std::uint16_t>(width)).u16(static_cast<std::uint16_t>(height));
  riff.end();
}

}  // namespace

std::vector<std::uint8_t> writeAvi(const AviMovie& movie) {
  const bool hasSound = !movie.soundSamples.empty();
  // For example, 2 channels of 16 bits give 4 bytes per block.
  const int blockAlign = movie.sound.channels * movie.sound.bitsPerSample / 8;
  const auto frameCount = movie.frames.size();
  // Same padded-row size as bitmapRows, times the height.
  const std::uint32_t frameBytes = u(((movie.width * 3 + 3) & ~3) * movie.height);

  // Sound chunks: whole blocks, spread over the pictures.
  std::vector<std::vector<std::uint8_t>> soundChunks(frameCount);
  if (hasSound && frameCount > 0) {
    // Bytes beyond the last whole block are dropped.
    const std::size_t blocks = movie.soundSamples.size() / static_cast<std::size_t>(blockAlign);
    std::size_t start = 0;
    for (std::size_t i = 0; i < frameCount; ++i) {
      // Cumulative split keeps chunks whole blocks. For example, 10 blocks of 4 bytes over 3
      // frames give ends 12, 24 and 40, so the chunks are 12, 12 and 16 bytes. With fewer blocks
      // than frames, some chunks are empty.
      const std::size_t end = blocks * (i + 1) / frameCount * static_cast<std::size_t>(blockAlign);
      soundChunks[i].assign(movie.soundSamples.begin() + static_cast<std::ptrdiff_t>(start),
                            movie.soundSamples.begin() + static_cast<std::ptrdiff_t>(end));
      start = end;
    }
  }

  RiffWriter riff;
  riff.begin("RIFF", "AVI ").begin("LIST", "hdrl").begin("avih");
  // AVI main header fields: microseconds per frame, maximum bytes per second, padding, flags,
  // frame count, initial frames, stream count, suggested buffer, width, height, then four reserved
  // words. framesPerSecond must be nonzero; for example, 15 gives 66666 microseconds.
  riff.out()
      .u32(u(1000000 / movie.framesPerSecond))
      .u32(frameBytes * u(movie.framesPerSecond))
      .u32(0)
      .u32(0x10)  // has an index
      .u32(u(static_cast<int>(frameCount)))
      .u32(0)
      .u32(hasSound ? 2 : 1)
      .u32(frameBytes)
      .u32(u(movie.width))
      .u32(u(movie.height))
      .u32(0).u32(0).u32(0).u32(0);
  riff.end();

  riff.begin("LIST", "strl");
  streamHeader(riff, "vids", 1, u(movie.framesPerSecond), u(static_cast<int>(frameCount)), frameBytes, 0,
               movie.width, movie.height);
  riff.begin("strf");
  // Bitmap info header: size 40, width, and a positive height meaning bottom-up rows. Then 1
  // plane, 24 bits, no compression and the image size, followed by four zero resolution and colour
  // fields.
  riff.out().u32(40).u32(u(movie.width)).u32(u(movie.height)).u16(1).u16(24).u32(0).u32(frameBytes);
  riff.out().u32(0).u32(0).u32(0).u32(0);
  riff.end().end();

  if (hasSound) {
    const std::uint32_t blocks = u(static_cast<int>(movie.soundSamples.size()) / blockAlign);
    riff.begin("LIST", "strl");
    // The audio stream counts in blocks: scale blockAlign over rate bytes per second gives
    // samplesPerSecond. The length is the number of whole blocks.
    streamHeader(riff, "auds", u(blockAlign), u(movie.sound.samplesPerSecond * blockAlign), blocks,
                 u(static_cast<int>(movie.soundSamples.size())), u(blockAlign), 0, 0);
    riff.begin("strf");
    // PCM wave format: tag 1, channels, sample rate, bytes per second, block align, bits per
    // sample.
    riff.out()
        .u16(1)
        .u16(static_cast<std::uint16_t>(movie.sound.channels))
        .u32(u(movie.sound.samplesPerSecond))
        .u32(u(movie.sound.samplesPerSecond * blockAlign))
        .u16(static_cast<std::uint16_t>(blockAlign))
        .u16(static_cast<std::uint16_t>(movie.sound.bitsPerSample));
    riff.end().end();
  }
  riff.end();  // hdrl

  struct IndexEntry {
    const char* id;
    std::uint32_t offset;
    std::uint32_t size;
  };
  std::vector<IndexEntry> index;
  riff.begin("LIST", "movi");
  const std::size_t moviStart = riff.out().size() - 4;  // index offsets count from the form type
  for (std::size_t i = 0; i < frameCount; ++i) {
    index.push_back({"00db", u(static_cast<int>(riff.out().size() - moviStart)), frameBytes});
    riff.chunk("00db", bitmapRows(movie, movie.frames[i]));
    // Empty sound chunks are neither written nor indexed.
    if (hasSound && !soundChunks[i].empty()) {
      index.push_back({"01wb", u(static_cast<int>(riff.out().size() - moviStart)), u(static_cast<int>(soundChunks[i].size()))});
      riff.chunk("01wb", soundChunks[i]);
    }
  }
  riff.end();

  riff.begin("idx1");
  // Each index entry holds the chunk id, flag 0x10 marking a key frame, its offset and its size.
  for (const IndexEntry& entry : index) riff.out().bytes(entry.id).u32(0x10).u32(entry.offset).u32(entry.size);
  // Closes idx1 and then the RIFF form.
  riff.end().end();
  return riff.out().data();
}

}  // namespace formats
