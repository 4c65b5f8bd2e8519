#include <gtest/gtest.h>

#include <vector>

#include "platform/cd_audio.h"
#include "temp_folder.h"
#include "tools/formats/wave_writer.h"

using platform::CdAudio;
using platform::CdMode;

namespace {

// Tracks as .wav files at 7500 samples per second: 100 samples are one CD frame.
class Cd : public ::testing::Test {
 protected:
  void SetUp() override {
    auto silent = std::make_unique<platform::SilentSoundOutput>(false);
    output = silent.get();
    ASSERT_TRUE(mixer.attachOutput(std::move(silent)));
    ASSERT_TRUE(mixer.setFormat({1, 7500, 16}));
    output->setCapture(true);
  }

  // A track of `frames` CD frames whose sample i is i + 1.
  void writeTrack(const std::string& name, int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 100);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i + 1);
    folder.write("MUSIC/" + name, formats::writeWave({1, 7500, 16}, formats::pcm16(samples)));
  }

  std::vector<int> mixed(std::size_t frames) {
    output->render(frames);
    const auto bytes = output->takeCaptured();
    std::vector<int> values;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) values.push_back(static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8));
    return values;
  }

  testing_support::TempFolder folder;
  platform::SoundMixer mixer;
  platform::SilentSoundOutput* output = nullptr;
  std::string music() const { return (folder.path / "music").string(); }
};

TEST_F(Cd, TrackFilesAreFoundByTheEmulatorNamesInOrder) {
  writeTrack("Track02.WAV", 3);
  writeTrack("track03.wav", 3);
  folder.write("MUSIC/track03.flac", {0});  // an earlier extension wins, readable or not
  CdAudio cd(mixer, music());
  EXPECT_EQ(cd.trackFile(1), std::nullopt);  // the data track
  ASSERT_TRUE(cd.trackFile(2));
  EXPECT_NE(cd.trackFile(2)->find("track02.wav"), std::string::npos);
  EXPECT_NE(cd.trackFile(3)->find("track03.flac"), std::string::npos);
  EXPECT_EQ(cd.trackFile(4), std::nullopt);
  EXPECT_EQ(cd.trackLength(2), 3);
  EXPECT_EQ(cd.trackLength(3), std::nullopt);  // the damaged file cannot be decoded
  EXPECT_FALSE(cd.play(3, 0, 3));
  EXPECT_FALSE(cd.play(4, 0, 3));
}


// A track whose file states a sample rate the mixer does not play (the fuzzing campaign's
// 1.17 GHz wave) is refused before anything is decoded or mixed for it.
TEST_F(Cd, ATrackAtARateTheMixerDoesNotPlayIsRefused) {
  for (int rate : {1174415121, 250000, 50}) {
    folder.write("MUSIC/track02.wav", formats::writeWave({2, rate, 8}, std::vector<std::uint8_t>(600, 0x80)));
    CdAudio cd(mixer, music());
    EXPECT_FALSE(cd.play(2, 0, 10)) << rate;
    EXPECT_EQ(cd.mode(), CdMode::Stopped) << rate;
    EXPECT_EQ(mixed(4096), std::vector<int>(4096, 0)) << rate;
  }
}
TEST_F(Cd, PlaysFromToThroughTheCdLineAndStopsAtTheEnd) {
  writeTrack("track02.wav", 4);
  CdAudio cd(mixer, music());
  ASSERT_TRUE(cd.play(2, 1, 3));  // samples 101..300
  EXPECT_EQ(cd.mode(), CdMode::Playing);
  const auto first = mixed(150);
  EXPECT_EQ(first.front(), 101);
  EXPECT_EQ(first.back(), 250);
  EXPECT_EQ(cd.position().track, 2);
  const auto rest = mixed(100);
  EXPECT_EQ(rest[49], 300);
  EXPECT_EQ(rest[50], 0);
  EXPECT_EQ(cd.mode(), CdMode::Stopped);
  EXPECT_EQ(cd.position().frame, 3);
}

TEST_F(Cd, PauseHoldsThePositionAndResumePlaysOn) {
  writeTrack("track02.wav", 2);
  CdAudio cd(mixer, music());
  ASSERT_TRUE(cd.play(2, 0, 2));
  mixed(50);
  ASSERT_TRUE(cd.pause());
  EXPECT_EQ(cd.mode(), CdMode::Paused);
  EXPECT_FALSE(cd.pause());
  EXPECT_EQ(mixed(10), std::vector<int>(10, 0));
  ASSERT_TRUE(cd.resume(2));
  EXPECT_EQ(mixed(3), (std::vector<int>{51, 52, 53}));
  cd.stop();
  EXPECT_EQ(cd.mode(), CdMode::Stopped);
  mixer.setLineValue(platform::MixerLine::Cd, 0);
  ASSERT_TRUE(cd.play(2, 0, 2));
  EXPECT_EQ(mixed(2), (std::vector<int>{0, 0}));
  mixer.setLineValue(platform::MixerLine::Cd, platform::kMixerLineMaximum);
}

}  // namespace
