/*
 * Parses RIFF WAVE bytes built by the project's writers into a format record and sample bytes, and
 * checks which format records pcmFormatOf turns into mixer formats. Damaged inputs must be refused
 * with a non-empty reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wave_file.h"
#include "tools/formats/riff_writer.h"
#include "tools/formats/wave_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(WaveFile, ReadsTheFormatRecordOfEitherSize) {
  // 16 is the bare PCM record; 18 adds the extra-size field, which must read as 0.
  for (int fmtSize : {16, 18}) {
    formats::WaveLayout layout{2, 11025, 8};
    layout.fmtChunkSize = fmtSize;
    const auto wave = platform::parseWave(formats::writeWave(layout, {1, 2, 3, 4}));
    ASSERT_TRUE(wave) << fmtSize;
    EXPECT_EQ(wave->format.formatTag, 1);
    EXPECT_EQ(wave->format.channels, 2);
    EXPECT_EQ(wave->format.samplesPerSecond, 11025u);
    // Derived from the layout: 11025 samples × 2 channels × 1 byte = 22050 bytes a second, and a
    // block align of 2.
    EXPECT_EQ(wave->format.averageBytesPerSecond, 22050u);
    EXPECT_EQ(wave->format.blockAlign, 2);
    EXPECT_EQ(wave->format.bitsPerSample, 8);
    EXPECT_EQ(wave->format.extraSize, 0);
    EXPECT_EQ(wave->samples, (Bytes{1, 2, 3, 4}));
  }
}

TEST(WaveFile, SkipsOtherChunksIncludingOddSizedOnes) {
  formats::RiffWriter riff;
  // The "junk" chunk and the "LIST" chunk have odd sizes (3 and 1). RIFF pads each to an even
  // length, so the parser must skip the pad byte to find the next chunk.
  riff.begin("RIFF", "WAVE").chunk("junk", {9, 9, 9});
  riff.begin("fmt ");
  // Tag 1, mono, 8000 Hz, 16000 bytes a second, block align 2, 16 bits.
  riff.out().u16(1).u16(1).u32(8000).u32(16000).u16(2).u16(16);
  riff.end().chunk("LIST", {7}).chunk("data", {5, 0, 6, 0}).end();
  const auto wave = platform::parseWave(riff.out().data());
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->samples, (Bytes{5, 0, 6, 0}));
}

TEST(WaveFile, DamagedFilesAreRefusedWithAReason) {
  const Bytes good = formats::writeWave({1, 8000, 16}, {1, 0, 2, 0});
  auto truncated = good;
  truncated.resize(truncated.size() - 1);
  auto notWave = good;
  // Offset 8 holds the RIFF form type that follows the 4-byte tag and the 4-byte size.
  notWave[8] = 'X';
  auto shortFmt = good;
  // 14 is below the 16 bytes a PCM format record needs.
  shortFmt[16] = 14;  // "fmt " size
  formats::RiffWriter dataFirst;
  // The data chunk comes before "fmt ", so its samples cannot be read with a known format.
  dataFirst.begin("RIFF", "WAVE").chunk("data", {1, 0}).begin("fmt ");
  dataFirst.out().u16(1).u16(1).u32(8000).u32(16000).u16(2).u16(16);
  dataFirst.end().end();
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"data runs past the end", truncated},
      {"not a WAVE form", notWave},
      {"format record too short", shortFmt},
      {"data before fmt", dataFirst.out().data()},
  };
  for (const auto& [what, bytes] : cases) {
    std::string error;
    EXPECT_FALSE(platform::parseWave(bytes, &error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

TEST(WaveFile, OnlyConsistentPcmRecordsBecomeMixerFormats) {
  // Consistent: 22050 × 4 = 88200 bytes a second, and 2 channels × 2 bytes give a block align of
  // 4.
  platform::WaveFormatRecord record{1, 2, 22050, 88200, 4, 16, 0};
  const auto format = platform::pcmFormatOf(record);
  ASSERT_TRUE(format);
  EXPECT_EQ(format->channels, 2);
  EXPECT_EQ(format->samplesPerSecond, 22050);
  EXPECT_EQ(format->bitsPerSample, 16);
  auto floatTag = record;
  floatTag.formatTag = 3;
  auto badAlign = record;
  badAlign.blockAlign = 3;
  auto sixChannels = record;
  // Six channels are refused even though the block align (6 × 2 = 12) matches.
  sixChannels.channels = 6;
  sixChannels.blockAlign = 12;
  for (const auto& bad : {floatTag, badAlign, sixChannels}) EXPECT_FALSE(platform::pcmFormatOf(bad));
}

}  // namespace
