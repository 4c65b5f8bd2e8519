#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/sound.h"
#include "tools/formats/wave_writer.h"

using platform::MixerLine;
using platform::PcmFormat;
using platform::SilentSoundOutput;
using platform::SoundMixer;

namespace {

constexpr PcmFormat kMono8k{1, 8000, 16};

// A mixer sending 16-bit frames at 8000 per second to a silent output that mixes only
// when told, and keeps what it mixed.
class Mixer : public ::testing::Test {
 protected:
  void SetUp() override { start({2, 8000, 16}); }

  void start(const PcmFormat& format) {
    auto silent = std::make_unique<SilentSoundOutput>(false);
    output = silent.get();
    ASSERT_TRUE(mixer.attachOutput(std::move(silent)));
    ASSERT_TRUE(mixer.setFormat(format));
    output->setCapture(true);
  }

  platform::SoundBufferId buffer(const std::vector<std::int16_t>& samples, PcmFormat format = kMono8k,
                                 bool positional = false) {
    const auto id = mixer.createBuffer(format, formats::pcm16(samples), positional);
    EXPECT_NE(id, 0u);
    return id;
  }

  // Mixes `frames` frames and returns the left channel of 16-bit stereo output (or the
  // only channel of mono output).
  std::vector<int> left(std::size_t frames) { return channel(frames, 0); }
  std::vector<int> channel(std::size_t frames, int which) {
    output->render(frames);
    const auto bytes = output->takeCaptured();
    const int channels = mixer.format().channels;
    std::vector<int> values;
    for (std::size_t at = static_cast<std::size_t>(which) * 2; at + 1 < bytes.size(); at += 2u * static_cast<std::size_t>(channels))
      values.push_back(static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8));
    return values;
  }

  SoundMixer mixer;
  SilentSoundOutput* output = nullptr;
};

TEST_F(Mixer, LoopingAndOneShotBuffersAddUp) {
  const auto loop = buffer({1000, 2000, 3000});
  const auto once = buffer({100, 200});
  ASSERT_TRUE(mixer.play(loop, true));
  ASSERT_TRUE(mixer.play(once, false));
  EXPECT_EQ(left(7), (std::vector<int>{1100, 2200, 3000, 1000, 2000, 3000, 1000}));
  // The one-shot stopped at its end and rewound; the loop goes on from frame 1.
  const auto onceStatus = mixer.status(once);
  EXPECT_FALSE(onceStatus->playing);
  EXPECT_EQ(onceStatus->position, 0u);
  const auto loopStatus = mixer.status(loop);
  EXPECT_TRUE(loopStatus->playing && loopStatus->looping);
  EXPECT_EQ(loopStatus->position, 1u);
}

TEST_F(Mixer, DuplicatesShareSamplesButKeepTheirOwnCursor) {
  const auto original = buffer({10, 20, 30, 40});
  ASSERT_TRUE(mixer.play(original, true));
  EXPECT_EQ(left(2), (std::vector<int>{10, 20}));
  const auto copy = mixer.duplicateBuffer(original);
  ASSERT_NE(copy, 0u);
  EXPECT_FALSE(mixer.status(copy)->playing);  // a duplicate starts stopped at 0
  ASSERT_TRUE(mixer.play(copy, false));
  EXPECT_EQ(left(2), (std::vector<int>{30 + 10, 40 + 20}));
  // Releasing the original leaves the duplicate's samples alive.
  ASSERT_TRUE(mixer.releaseBuffer(original));
  EXPECT_FALSE(mixer.status(original).has_value());
  EXPECT_EQ(left(3), (std::vector<int>{30, 40, 0}));
  EXPECT_EQ(mixer.duplicateBuffer(original), 0u);
}

TEST_F(Mixer, StopKeepsThePositionAndPlayResumesThere) {
  const auto id = buffer({1, 2, 3, 4});
  mixer.play(id, false);
  left(2);
  mixer.stop(id);
  EXPECT_EQ(left(2), (std::vector<int>{0, 0}));
  EXPECT_EQ(mixer.status(id)->position, 2u);
  mixer.play(id, false);
  EXPECT_EQ(left(3), (std::vector<int>{3, 4, 0}));
  EXPECT_FALSE(mixer.setPosition(id, 4));  // beyond the last frame
}

TEST_F(Mixer, SampleFormatsConvertToTheOutputFormat) {
  struct Case {
    PcmFormat source;
    std::vector<std::uint8_t> bytes;
    PcmFormat output;
    std::vector<std::uint8_t> expected;
  };
  const std::vector<Case> cases = {
      // 8-bit unsigned source, 16-bit output: 192 is +0.5, 64 is -0.5.
      {{1, 8000, 8}, {192, 64}, {1, 8000, 16}, formats::pcm16({16384, -16384})},
      // Stereo source to mono output averages the two sides.
      {{2, 8000, 16}, formats::pcm16({1000, 3000}), {1, 8000, 16}, formats::pcm16({2000})},
      // Mono source to 8-bit stereo output.
      {{1, 8000, 16}, formats::pcm16({-16384}), {2, 8000, 8}, {64, 64}},
  };
  for (const Case& c : cases) {
    SoundMixer own;
    auto silent = std::make_unique<SilentSoundOutput>(false);
    SilentSoundOutput* out = silent.get();
    ASSERT_TRUE(own.attachOutput(std::move(silent)));
    ASSERT_TRUE(own.setFormat(c.output));
    out->setCapture(true);
    const auto id = own.createBuffer(c.source, c.bytes, false);
    ASSERT_NE(id, 0u);
    own.play(id, false);
    out->render(c.expected.size() / static_cast<std::size_t>(c.output.bytesPerFrame()));
    EXPECT_EQ(out->takeCaptured(), c.expected) << c.source.bitsPerSample << "-bit " << c.source.channels << " channel(s)";
  }
}

TEST_F(Mixer, UnplayableBuffersAndFormatsAreRefused) {
  EXPECT_EQ(mixer.createBuffer({3, 8000, 16}, formats::pcm16({1, 2, 3}), false), 0u);
  EXPECT_EQ(mixer.createBuffer({1, 8000, 24}, {1, 2, 3}, false), 0u);
  EXPECT_EQ(mixer.createBuffer(kMono8k, {}, false), 0u);
  EXPECT_EQ(mixer.createBuffer(kMono8k, {1, 2, 3}, false), 0u);  // half a frame left over
  EXPECT_FALSE(mixer.setFormat({2, 50, 16}));
  EXPECT_EQ(mixer.format().samplesPerSecond, 8000);
}

TEST_F(Mixer, VolumePanAndTheWaveLineScale) {
  const auto id = buffer({16000, 16000, 16000});
  mixer.play(id, true);
  mixer.setVolume(id, 0.5f);
  mixer.setPan(id, 0.5f);  // right of centre: the left side fades by half
  EXPECT_EQ(channel(1, 0), std::vector<int>{4000});
  EXPECT_EQ(channel(1, 1), std::vector<int>{8000});
  mixer.setPan(id, 0.0f);
  mixer.setLineValue(MixerLine::Wave, platform::kMixerLineMaximum / 2 + 1);
  EXPECT_NEAR(left(1)[0], 4000, 1);
  mixer.setLineValue(MixerLine::Wave, 99999);
  EXPECT_EQ(mixer.lineValue(MixerLine::Wave), platform::kMixerLineMaximum);
}

TEST_F(Mixer, FrequencyChangesTheStepThroughTheSamples) {
  const auto slow = buffer({0, 1000});
  mixer.setFrequency(slow, 4000);  // half the output rate: every step is half a frame
  mixer.play(slow, false);
  EXPECT_EQ(left(5), (std::vector<int>{0, 500, 1000, 1000, 0}));
  const auto fast = buffer({1, 2, 3, 4, 5, 6});
  mixer.setFrequency(fast, 16000);
  mixer.play(fast, false);
  EXPECT_EQ(left(4), (std::vector<int>{1, 3, 5, 0}));
  EXPECT_FALSE(mixer.setFrequency(fast, 50));
}

TEST_F(Mixer, PlacementWaitsForCommitThenAttenuatesAndPans) {
  const auto id = buffer({16000, 16000, 16000, 16000}, kMono8k, true);
  mixer.play(id, true);
  ASSERT_TRUE(mixer.setDistances(id, 1.0f, 10.0f));
  ASSERT_TRUE(mixer.setPosition3D(id, {4.0f, 0.0f, 0.0f}));  // 4 units to the listener's right
  EXPECT_EQ(channel(1, 0), std::vector<int>{16000});   // not committed yet
  EXPECT_FLOAT_EQ(mixer.placement(id)->position.x, 0.0f);
  mixer.commit3D();
  EXPECT_FLOAT_EQ(mixer.placement(id)->position.x, 4.0f);
  output->render(1);
  const auto bytes = output->takeCaptured();
  EXPECT_EQ(static_cast<std::int16_t>(bytes[0] | bytes[1] << 8), 0);     // left: fully to the right
  EXPECT_EQ(static_cast<std::int16_t>(bytes[2] | bytes[3] << 8), 4000);  // right: min / distance
  // Beyond the maximum distance the sound fades no further.
  mixer.setPosition3D(id, {0.0f, 0.0f, 40.0f});
  mixer.commit3D();
  EXPECT_EQ(channel(1, 1), std::vector<int>{1600});
  // A listener facing -z has -x on its right.
  mixer.setListenerOrientation({0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
  mixer.setPosition3D(id, {-2.0f, 0.0f, 0.0f});
  mixer.commit3D();
  EXPECT_EQ(channel(1, 0), std::vector<int>{0});
  EXPECT_EQ(channel(1, 1), std::vector<int>{8000});
  EXPECT_FALSE(mixer.setPosition3D(buffer({1}), {1.0f, 2.0f, 3.0f}));  // a plain buffer has no placement
  EXPECT_FALSE(mixer.setDistances(id, 0.0f, 1.0f));
}

// A stream counting up from 1, one value per frame on both sides.
class Counter final : public platform::SoundStream {
 public:
  Counter(int rate, std::size_t length) : rate_(rate), length_(length) {}
  int rate() const override { return rate_; }
  std::size_t read(float* stereo, std::size_t frames) override {
    std::size_t n = 0;
    for (; n < frames && next_ < length_; ++n, ++next_)
      stereo[2 * n] = stereo[2 * n + 1] = static_cast<float>(next_ + 1) * 100.0f / 32768.0f;
    return n;
  }

 private:
  int rate_;
  std::size_t length_;
  std::size_t next_ = 0;
};

TEST_F(Mixer, StreamsPlayOnTheirLineAtTheirOwnRate) {
  const auto same = mixer.addStream(std::make_shared<Counter>(8000, 4), MixerLine::Cd);
  ASSERT_NE(same, 0u);
  EXPECT_EQ(left(6), (std::vector<int>{100, 200, 300, 400, 0, 0}));
  mixer.removeStream(same);
  mixer.addStream(std::make_shared<Counter>(4000, 3), MixerLine::Cd);
  EXPECT_EQ(left(6), (std::vector<int>{100, 150, 200, 250, 300, 300}));
  mixer.setLineValue(MixerLine::Cd, 0);
  mixer.addStream(std::make_shared<Counter>(8000, 4), MixerLine::Cd);
  EXPECT_EQ(left(2), (std::vector<int>{0, 0}));
  mixer.setLineValue(MixerLine::Cd, platform::kMixerLineMaximum);
}

TEST(SilentOutput, FollowingTheClockMixesWhatHasPlayed) {
  platform::useManualClock(true);
  platform::setManualClock(5'000'000);
  {
    SoundMixer mixer;
    auto silent = std::make_unique<SilentSoundOutput>(true);
    SilentSoundOutput* output = silent.get();
    ASSERT_TRUE(mixer.attachOutput(std::move(silent)));
    ASSERT_TRUE(mixer.setFormat(kMono8k));
    const auto id = mixer.createBuffer(kMono8k, formats::pcm16(std::vector<std::int16_t>(2000, 5)), false);
    platform::advanceManualClock(platform::performanceFrequency() * 60);
    mixer.pump();
    EXPECT_EQ(output->framesMixed(), 0u);  // a quiet minute passes without mixing
    mixer.play(id, false);
    platform::advanceManualClock(platform::performanceFrequency() / 8);  // 1000 frames
    EXPECT_EQ(mixer.status(id)->position, 1000u);
    EXPECT_EQ(output->framesMixed(), 1000u);
    platform::advanceManualClock(platform::performanceFrequency());
    EXPECT_FALSE(mixer.status(id)->playing);
  }
  platform::useManualClock(false);
}

}  // namespace
