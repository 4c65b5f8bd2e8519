/*
 * Drives the engine's wave sound API against a silent mixer output that records what is mixed,
 * under a manual clock, so each test decides exactly how many frames play. The fixture starts an
 * engine session on a temporary folder, points the wave and extra directories into it, and sets
 * the primary format to the waves' own mono 8 kHz 16-bit layout. Tests write wave files with the
 * format writer, load them by name or path, play them, and compare the captured samples, the mixer
 * buffer status, the slot table's high-water count and the message boxes and debug traces the
 * engine reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/audio/wave.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "platform/clock.h"
#include "platform/debug_trace.h"
#include "temp_folder.h"
#include "tools/formats/wave_writer.h"

using testing_support::EngineSession;
using testing_support::TempFolder;

namespace {

// Mono, 8000 samples a second, 16 bits: the same layout SetUp gives the primary output, so one
// captured value is one sample of a file.
constexpr formats::WaveLayout kMono8k{1, 8000, 16};
// 10,000,000 / 8000 = 1250 counter ticks per frame, so play(7) moves the clock on by 8750 ticks.
constexpr std::int64_t kCountsPerFrame = 10'000'000 / 8000;  // the counter runs at 10 MHz

class Waves : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    // Mix at the waves' own rate so that the silent output's samples are the waves' own.
    ASSERT_EQ(QxSoundSetPrimaryFormat(1, 8000, 16), 1);
    // Both search directories lie inside the temporary folder, so each test controls exactly which
    // files a load can find.
    QxDirSetWaves((folder.path / "waves").string().c_str());
    QxDirSetExtra((folder.path / "Extra").string().c_str());
  }

  // Writes a complete wave file of 16-bit samples at `name`, relative to the temporary folder;
  // passing another layout lets a test make files the mixer refuses.
  void writeWave(const std::string& name, const std::vector<std::int16_t>& samples, formats::WaveLayout layout = kMono8k) {
    folder.write(name, formats::writeWave(layout, formats::pcm16(samples)));
  }

  // Dereferences both the lookup and the returned status, so it is only for handles that are
  // loaded and not yet freed.
  static platform::SoundBufferStatus status(QxHandle wave) {
    return *platform::systemMixer().status(QxWaveLookup(wave)->buffer);
  }

  // Lets `frames` frames of sound play by the clock and returns what was mixed.
  static std::vector<int> play(std::size_t frames) {
    platform::SilentSoundOutput* output = platform::systemSilentOutput();
    // Capture is on only around this pump, so the result holds just the frames this call lets
    // play.
    output->setCapture(true);
    // Moving the clock on before pumping is what lets the mixer see `frames` frames of elapsed
    // time.
    platform::advanceManualClock(static_cast<std::int64_t>(frames) * kCountsPerFrame);
    platform::systemMixer().pump();
    const auto bytes = output->takeCaptured();
    output->setCapture(false);
    std::vector<int> values;
    // Rebuilds each little-endian 16-bit sample from its byte pair; the cast to int16_t restores
    // the sign, and the loop bound drops a trailing odd byte.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) values.push_back(static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8));
    return values;
  }

  // Declared before the engine, so it is destroyed after it: the engine shuts down while its wave
  // folders still exist.
  TempFolder folder;
  EngineSession engine;
};

TEST_F(Waves, ALoopingAndAOneShotWaveMixAsTheyPlay) {
  writeWave("waves/loop.wav", {1000, 2000, 3000});
  writeWave("waves/once.wav", {100, 200});
  const QxHandle loop = QxWaveLoad("loop");
  const QxHandle once = QxWaveLoad("once");
  ASSERT_NE(loop, 0u);
  ASSERT_NE(once, 0u);
  // The top byte of a handle marks its kind; the free test shows a handle with another top byte
  // being refused.
  EXPECT_EQ(loop & 0xFF000000, 0x0E000000u);
  EXPECT_EQ(QxWavePlay(loop, 1), 1);
  EXPECT_EQ(QxWavePlay(once, 0), 1);
  // Frame by frame: 1000+100 and 2000+200, then the one-shot has ended and the loop alone gives
  // 3000, wraps to 1000, 2000, 3000 and 1000 again.
  EXPECT_EQ(play(7), (std::vector<int>{1100, 2200, 3000, 1000, 2000, 3000, 1000}));
  EXPECT_EQ(QxWaveIsPlaying(loop), 1);
  EXPECT_EQ(QxWaveIsPlaying(once), 0);
}

TEST_F(Waves, TheSameNameSharesTheDataWithAnIndependentCursor) {
  writeWave("waves/step.wav", {10, 20, 30, 40, 50, 60});
  const QxHandle first = QxWaveLoad("step");
  const QxHandle second = QxWaveLoad("step");
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  QxWavePlay(first, 0);
  // Two frames leave the first wave's cursor at 30 when the second starts from 10, which gives the
  // sums checked next.
  play(2);
  QxWavePlay(second, 0);
  EXPECT_EQ(play(2), (std::vector<int>{30 + 10, 40 + 20}));
  EXPECT_EQ(QxWavePause(first), 1);
  // Four samples have played from the first wave: two alone and two mixed with the second.
  EXPECT_EQ(status(first).position, 4u);
  // Only the second wave plays now, going on from its third sample.
  EXPECT_EQ(play(2), (std::vector<int>{30, 40}));
  // Freeing the first leaves the clone's data alive.
  EXPECT_EQ(QxWaveFree(first), 1);
  QxWavePlay(second, 0x1000000);  // rewound first
  EXPECT_EQ(play(1), std::vector<int>{10});
}

TEST_F(Waves, NamesFindTheirFileWithWavAddedOverrideFirst) {
  writeWave("waves/Hit.WAV", {1});
  writeWave("waves/both.wav", {2});
  writeWave("extra/both.wav", {3});
  writeWave("elsewhere/own.wav", {4});
  writeWave("waves/odd.snd", {5});
  // The file is named Hit.WAV, so the name is matched without regard to case, with .wav added.
  EXPECT_NE(QxWaveLoad("hit"), 0u);
  const QxHandle both = QxWaveLoad("both");
  QxWavePlay(both, 0);
  // The extra folder's copy (3) is played, not the waves folder's (2).
  EXPECT_EQ(play(1), std::vector<int>{3});
  // A name that carries its own folder is loaded from that folder.
  EXPECT_NE(QxWaveLoad((folder.path / "elsewhere").string().append("\\own").c_str()), 0u);
  EXPECT_EQ(QxWaveLoad((folder.path / "missing").string().append("\\own").c_str()), 0u);  // only its own folder
  // A name that already has an extension is used as given.
  EXPECT_NE(QxWaveLoad("odd.snd"), 0u);
  EXPECT_EQ(QxWaveLoad("absent"), 0u);
}

TEST_F(Waves, PlayFlagsRewindAndChooseLooping) {
  writeWave("waves/tone.wav", {1, 2, 3, 4});
  const QxHandle tone = QxWaveLoad("tone");
  QxWavePlay(tone, 0);
  play(2);
  ASSERT_EQ(status(tone).position, 2u);
  // 0x1000001 rewinds to sample 0 and turns looping on; 0x1000002 rewinds and turns it off, as the
  // checks after each show.
  QxWavePlay(tone, 0x1000001);
  EXPECT_EQ(status(tone).position, 0u);
  EXPECT_TRUE(status(tone).looping);
  play(2);
  QxWavePlay(tone, 0x1000002);
  EXPECT_EQ(status(tone).position, 0u);
  EXPECT_FALSE(status(tone).looping);
  play(1);
  // Stopping also rewinds, unlike the pause in the sharing test, which kept the position.
  EXPECT_EQ(QxWaveStop(tone), 1);
  EXPECT_EQ(status(tone).position, 0u);
  EXPECT_EQ(QxWaveIsPlaying(tone), 0);
}

TEST_F(Waves, FreeingLowersTheHighWaterCountAndFailedLoadsChangeNothing) {
  writeWave("waves/a.wav", {1});
  auto damaged = formats::writeWave(kMono8k, formats::pcm16({1, 2}));
  // Dropping the last byte leaves the data chunk claiming a byte more than the file holds.
  damaged.resize(damaged.size() - 1);
  folder.write("waves/damaged.wav", damaged);
  formats::WaveLayout floats = kMono8k;
  // Format tag 3 marks floating-point samples, which the load rejects.
  floats.formatTag = 3;
  writeWave("waves/float.wav", {1, 2}, floats);
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&](const std::string& text) { traces.push_back(text); });

  const QxHandle one = QxWaveLoad("a");
  const QxHandle two = QxWaveClone(one);
  const QxHandle three = QxWaveClone(two);
  // Each clone takes the next slot, so the third handle's low 24 bits hold slot 3.
  ASSERT_EQ(three & 0xFFFFFF, 3u);
  EXPECT_EQ(QxWaveHighWater(), 3);
  EXPECT_EQ(QxWaveLoad("damaged"), 0u);
  EXPECT_EQ(QxWaveLoad("float"), 0u);
  EXPECT_EQ(QxWaveLoad("absent"), 0u);
  // None of the three failed loads took a slot.
  EXPECT_EQ(QxWaveHighWater(), 3);
  // Across the three failed loads exactly one debug trace is written.
  EXPECT_EQ(traces, std::vector<std::string>{"CreateSoundBuffer error"});
  // A wave cut short or of a format that cannot be played is told, once a run; one that is not
  // there is not: the game plays on without the sound.
  EXPECT_EQ(QxWaveLoad("damaged"), 0u);
  // Two boxes although the damaged file has now been loaded twice, and none for the absent file.
  ASSERT_EQ(engine.boxes.boxes.size(), 2u);
  EXPECT_NE(engine.boxes.boxes[0].text.find("damaged.wav!"), std::string::npos);
  EXPECT_NE(engine.boxes.boxes[1].text.find("float.wav!"), std::string::npos);
  platform::setDebugTraceSink({});

  EXPECT_EQ(QxWaveFree(two), 1);
  EXPECT_EQ(QxWaveHighWater(), 3);
  EXPECT_EQ(QxWaveFree(three), 1);
  EXPECT_EQ(QxWaveHighWater(), 1);  // past the empty slot 2
  // The freed handle is dead: playing or freeing it again returns 0.
  EXPECT_EQ(QxWavePlay(three, 0), 0);
  EXPECT_EQ(QxWaveFree(three), 0);
  EXPECT_EQ(QxWaveLoad("a") & 0xFFFFFF, 2u);  // the lowest free slot
  EXPECT_EQ(QxWavePlay(0x0D000001, 0), 0);    // another kind
}

// Waves whose header reads and whose sound the mixer cannot play, each loaded twice as a plain
// and once as a positional wave: none loads, the table stays as it was, and each is told once a
// run by its file.
TEST_F(Waves, AWaveThatCannotBePlayedIsToldOnceARunAndStaysSilent) {
  const auto wave = [](formats::WaveLayout layout, std::vector<std::int16_t> samples = {1, 2}) {
    return formats::writeWave(layout, formats::pcm16(samples));
  };
  const auto layout = [](int channels, int rate, int bits, int tag = 1) {
    return formats::WaveLayout{channels, rate, bits, tag};
  };
  // The format record's fields as stored: byte rate at 28, block align at 32.
  const auto patched = [&wave](std::size_t at, std::uint32_t value, std::size_t bytes) {
    std::vector<std::uint8_t> file = wave(kMono8k);
    // Writes `value` little-endian over `bytes` bytes at offset `at` of an otherwise valid file.
    for (std::size_t i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return file;
  };
  std::vector<std::uint8_t> cut = wave(kMono8k);
  // Without its last byte the data chunk runs past the end of the file.
  cut.pop_back();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
  } cases[] = {
      {"floats", wave(layout(1, 8000, 32, 3))},
      {"adpcm", wave(layout(1, 8000, 4, 2))},
      {"three_channels", wave(layout(3, 8000, 16))},
      {"twelve_bits", wave(layout(1, 8000, 12))},
      {"rate_50", wave(layout(1, 50, 16))},
      {"rate_400000", wave(layout(1, 400000, 16))},
      {"block_align_4", patched(32, 4, 2)},
      {"byte_rate_doubled", patched(28, 32000, 4)},
      {"data_past_the_end", cut},
  };
  for (const Case& c : cases) folder.write(std::string("waves/") + c.name + ".wav", c.file);
  writeWave("waves/whole.wav", {1, 2});
  const QxHandle whole = QxWaveLoad("whole");
  ASSERT_NE(whole, 0u);
  QxNodeBegin(1);  // a sound node
  const QxHandle node = QxNodeCreate(0);
  // Two rounds: the second must add no boxes, since each file is told only once a run.
  for (int read = 0; read < 2; ++read)
    for (const Case& c : cases) {
      EXPECT_EQ(QxWaveLoad(c.name), 0u) << c.name;
      // The load through a sound node shares the once-a-run record with plain loads, so it adds no
      // second box either.
      EXPECT_EQ(QxSoundNodeLoadWave(node, c.name), 0) << c.name;
    }
  EXPECT_EQ(QxWaveLoad("absent"), 0u);
  // Only the whole wave holds a slot.
  EXPECT_EQ(QxWaveHighWater(), 1);
  std::vector<std::string> told;
  for (const auto& box : engine.boxes.boxes) told.push_back(box.text);
  std::vector<std::string> expected;
  for (const Case& c : cases)
    expected.push_back("Error to load " + (folder.path / "waves").string() + "\\" + c.name + ".wav!");
  EXPECT_EQ(told, expected);
}

// A data chunk that ends in part of a sample plays its whole samples, the part dropped; one that
// holds no whole sample makes no wave, only traced. Neither is told.
TEST_F(Waves, ADataChunkPlaysItsWholeSamplesAndOneWithoutAnyIsOnlyTraced) {
  // Appends `extra` padding bytes after the encoded samples, so the data chunk's length is not a
  // whole number of samples or frames.
  const auto withBytes = [](formats::WaveLayout layout, std::vector<std::uint8_t> data, std::size_t extra) {
    data.insert(data.end(), extra, 0x7F);
    return formats::writeWave(layout, data);
  };
  const formats::WaveLayout stereo{2, 8000, 16};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    std::vector<int> played;  // nothing: no wave
  } cases[] = {
      {"half_a_sample_more", withBytes(kMono8k, formats::pcm16({7, 8}), 1), {7, 8}},
      {"three_bytes_of_a_frame_more", withBytes(stereo, formats::pcm16({7, 7, 8, 8}), 3), {7, 8}},
      {"half_a_sample", withBytes(kMono8k, {}, 1), {}},
      {"no_data", withBytes(kMono8k, {}, 0), {}},
  };
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&](const std::string& text) { traces.push_back(text); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so each case's traces are judged alone.
    traces.clear();
    folder.write(std::string("waves/") + c.name + ".wav", c.file);
    const QxHandle wave = QxWaveLoad(c.name);
    // A wave is made exactly when the case expects samples to play.
    EXPECT_EQ(wave != 0, !c.played.empty());
    if (wave) {
      EXPECT_EQ(QxWavePlay(wave, 0), 1);
      // The third frame must be silence, so the leftover bytes are not played as a sample; the
      // stereo case's frames of two equal samples show as 7 then 8 on the mono output.
      EXPECT_EQ(play(3), (std::vector<int>{c.played[0], c.played[1], 0}));
      EXPECT_EQ(QxWaveFree(wave), 1);
      EXPECT_TRUE(traces.empty());
    } else {
      EXPECT_EQ(traces, std::vector<std::string>{"CreateSoundBuffer error"});
    }
  }
  platform::setDebugTraceSink({});
  // No case shows a message box, unlike the unplayable formats.
  EXPECT_TRUE(engine.boxes.boxes.empty());
}

TEST_F(Waves, ASixteenByteFormatChunkLoads) {
  formats::WaveLayout shortFmt = kMono8k;
  // The shortest format record must still be read.
  shortFmt.fmtChunkSize = 16;
  writeWave("waves/short.wav", {7, 8}, shortFmt);
  const QxHandle wave = QxWaveLoad("short");
  ASSERT_NE(wave, 0u);
  QxWavePlay(wave, 0);
  EXPECT_EQ(play(2), (std::vector<int>{7, 8}));
}

TEST_F(Waves, WaveVolumeIsClampedOntoTheWaveLine) {
  QxSoundSetWaveVolume(1.5f);
  EXPECT_FLOAT_EQ(QxSoundGetWaveVolume(), 1.0f);
  QxSoundSetWaveVolume(-0.2f);
  EXPECT_FLOAT_EQ(QxSoundGetWaveVolume(), 0.0f);
  QxSoundSetWaveVolume(0.5f);
  EXPECT_EQ(platform::systemMixer().lineValue(platform::MixerLine::Wave), 32767);  // trunc(65535 x 0.5)
  float value = 0.0f;
  // A null out pointer gives -1, and line index 2 gives -3 for both reading and setting.
  EXPECT_EQ(QxMixerGetVolume(nullptr, 1), -1);
  EXPECT_EQ(QxMixerGetVolume(&value, 2), -3);
  EXPECT_EQ(QxMixerSetVolume(0.5f, 2), -3);
}

TEST(SoundShutdown, RestoresTheMixerVolumesAlsoWithCdAudioDisabled) {
  auto& mixer = platform::systemMixer();
  // The mixer is process-wide, so these values are what the session reads at start and must put
  // back.
  mixer.setLineValue(platform::MixerLine::Wave, 40000);
  mixer.setLineValue(platform::MixerLine::Cd, 30000);
  // With CD audio disabled, shutdown must still restore the CD line.
  QxCdSetEnabled(0);
  {
    EngineSession engine;
    ASSERT_TRUE(engine.started);
    ASSERT_NE(platform::systemSilentOutput(), nullptr);
    QxSoundSetWaveVolume(0.1f);
    QxCdSetVolume(0.9f);
  }
  QxCdSetEnabled(1);
  // Restored through the 0..1 volume read at start, which may round down by one step.
  EXPECT_NEAR(mixer.lineValue(platform::MixerLine::Wave), 40000, 1);
  EXPECT_NEAR(mixer.lineValue(platform::MixerLine::Cd), 30000, 1);
  EXPECT_EQ(mixer.output(), nullptr);  // the output was released
  // Back to full scale so later tests start from the mixer's maximum.
  mixer.setLineValue(platform::MixerLine::Wave, platform::kMixerLineMaximum);
  mixer.setLineValue(platform::MixerLine::Cd, platform::kMixerLineMaximum);
}

}  // namespace
