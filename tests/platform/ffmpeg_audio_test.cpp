// The FFmpeg audio path shared by CD tracks and movie sound: decoded frames whose sample
// format, rate or channel layout changes within a stream.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ffmpeg_media.h"
#include "temp_folder.h"
#include "tools/formats/wave_writer.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace {

using platform::ffmpeg::AudioDecoder;
using platform::ffmpeg::Container;

AVChannelLayout nativeLayout(int channels, std::uint64_t mask) {
  AVChannelLayout layout{};
  layout.order = AV_CHANNEL_ORDER_NATIVE;
  layout.nb_channels = channels;
  layout.u.mask = mask;
  return layout;
}
const AVChannelLayout kMono = nativeLayout(1, AV_CH_LAYOUT_MONO);
const AVChannelLayout kStereo = nativeLayout(2, AV_CH_LAYOUT_STEREO);

// A frame over caller-owned interleaved samples (one plane), as a decoder hands it over.
struct PackedFrame {
  PackedFrame(AVSampleFormat format, int rate, AVChannelLayout layout, void* samples, int count) {
    frame.format = format;
    frame.sample_rate = rate;
    frame.ch_layout = layout;
    frame.nb_samples = count;
    frame.data[0] = static_cast<std::uint8_t*>(samples);
    frame.extended_data = frame.data;
  }
  AVFrame frame{};
};

class FfmpegAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stream says mono, 16-bit, 8000 samples a second.
    const auto path = folder.write("sound.wav", formats::writeWave({1, 8000, 16}, formats::pcm16({0, 0, 0, 0})));
    container = Container::open(path, nullptr);
    ASSERT_TRUE(container);
    const int stream = container->bestStream(AVMEDIA_TYPE_AUDIO);
    ASSERT_GE(stream, 0);
    audio = AudioDecoder::open(container->context()->streams[stream], nullptr);
    ASSERT_TRUE(audio);
    ASSERT_EQ(audio->rate(), 8000);
  }

  testing_support::TempFolder folder;
  std::unique_ptr<Container> container;
  std::unique_ptr<AudioDecoder> audio;
};

TEST_F(FfmpegAudio, FramesOfAnotherFormatRateOrLayoutAreConvertedToTheStreamsRate) {
  std::vector<float> stereo;
  std::vector<std::int16_t> mono16(800, 16384);
  PackedFrame first(AV_SAMPLE_FMT_S16, 8000, kMono, mono16.data(), 800);
  ASSERT_TRUE(audio->convert(&first.frame, stereo));
  ASSERT_EQ(stereo.size(), 1600u);
  EXPECT_FLOAT_EQ(stereo[0], 0.5f);
  EXPECT_FLOAT_EQ(stereo[1599], 0.5f);

  // Float stereo at twice the rate: a tenth of a second still gives about 800 frames, each
  // the same on both sides and near the level of the input rather than noise made of bit patterns.
  stereo.clear();
  std::vector<float> stereoFloat(2 * 1600, 0.25f);
  PackedFrame second(AV_SAMPLE_FMT_FLT, 16000, kStereo, stereoFloat.data(), 1600);
  ASSERT_TRUE(audio->convert(&second.frame, stereo));
  const std::size_t frames = stereo.size() / 2;
  EXPECT_GE(frames, 700u);
  EXPECT_LE(frames, 800u);
  for (std::size_t i = frames / 4; i < frames; ++i) {
    ASSERT_EQ(stereo[2 * i], stereo[2 * i + 1]) << i;
    ASSERT_GT(stereo[2 * i], 0.1f) << i;
    ASSERT_LT(stereo[2 * i], 0.5f) << i;
  }

  // Back to the first form.
  stereo.clear();
  ASSERT_TRUE(audio->convert(&first.frame, stereo));
  EXPECT_FLOAT_EQ(stereo.back(), 0.5f);
}

TEST_F(FfmpegAudio, AFrameWithoutChannelsIsRefusedAndAddsNothing) {
  std::vector<float> stereo(4, 1.0f);
  std::int16_t samples[8] = {};
  AVChannelLayout none{};
  PackedFrame empty(AV_SAMPLE_FMT_S16, 8000, none, samples, 8);
  EXPECT_FALSE(audio->convert(&empty.frame, stereo));
  EXPECT_EQ(stereo.size(), 4u);
  // The stream's own form converts again afterwards.
  PackedFrame good(AV_SAMPLE_FMT_S16, 8000, kMono, samples, 8);
  EXPECT_TRUE(audio->convert(&good.frame, stereo));
  EXPECT_EQ(stereo.size(), 4u + 16u);
}

}  // namespace
