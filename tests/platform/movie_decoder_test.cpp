/*
 * Writes small AVI movies with the formats tool into a temporary folder and reads them back
 * through MovieDecoder. Pictures come out as 16-bit pixels, top row first, each with a
 * presentation time in seconds. Sound at a usable rate is offered as a stream of stereo floats.
 * The tests also cover a truncated file, widths that are not multiples of 4, and files that hold
 * no pictures.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/movie_decoder.h"
#include "temp_folder.h"
#include "tools/formats/avi_writer.h"

namespace {

// Colours are written as 0xRRGGBB and come back packed 5-6-5: red 0xF800, green 0x07E0, blue
// 0x001F, white 0xFFFF.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// An 8 x 4 picture: the first 16 pixels (the top two rows) take one colour and the last 16 take
// the other, so pixel 0 checks the top and pixel 31 the bottom.
std::vector<std::uint32_t> picture(std::uint32_t top, std::uint32_t bottom) {
  std::vector<std::uint32_t> pixels(8 * 4, top);
  std::fill(pixels.begin() + 16, pixels.end(), bottom);
  return pixels;
}

// Sound at a rate the mixer does not play leaves the movie silent; its pictures still decode.
TEST(MovieDecoder, SoundAtARateTheMixerDoesNotPlayIsLeftOut) {
  testing_support::TempFolder folder;
  formats::AviMovie movie;
  movie.width = 8;
  movie.height = 4;
  movie.frames = {picture(kRed, kBlue), picture(kGreen, kGreen)};
  // A rate of 1000000 samples per second is outside what the mixer plays, so sound() is expected
  // to be null.
  movie.sound = {1, 1000000, 16};
  movie.soundSamples = formats::pcm16(std::vector<std::int16_t>(400, 5));
  folder.write("loud.avi", formats::writeAvi(movie));
  auto decoder = platform::MovieDecoder::open(folder.path.string() + "/loud.avi");
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->sound(), nullptr);
  std::vector<std::uint16_t> pixels;
  double seconds = 0;
  EXPECT_TRUE(decoder->nextFrame(pixels, seconds));
  EXPECT_EQ(pixels.front(), 0xF800);
}

TEST(MovieDecoder, DecodesEveryPictureTopRowFirstWithItsSound) {
  testing_support::TempFolder folder;
  formats::AviMovie movie;
  movie.width = 8;
  movie.height = 4;
  movie.framesPerSecond = 15;
  movie.frames = {picture(kRed, kBlue), picture(kGreen, kGreen), picture(kWhite, kRed)};
  movie.sound = {1, 8000, 16};
  std::vector<std::int16_t> samples(1600);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 10);
  movie.soundSamples = formats::pcm16(samples);
  const auto path = folder.write("Opening.AVI", formats::writeAvi(movie));

  std::string error;
  // The file was written as Opening.AVI but is opened as opening.avi, so this open depends on the
  // name being matched regardless of case.
  auto decoder = platform::MovieDecoder::open(folder.path.string() + "/opening.avi", &error);
  ASSERT_TRUE(decoder) << error;
  EXPECT_EQ(decoder->width(), 8);
  EXPECT_EQ(decoder->height(), 4);
  struct Expected {
    std::uint16_t top, bottom;
  };
  const std::vector<Expected> expected = {{0xF800, 0x001F}, {0x07E0, 0x07E0}, {0xFFFF, 0xF800}};
  std::vector<std::uint16_t> pixels;
  double seconds = -1.0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(decoder->nextFrame(pixels, seconds)) << i;
    ASSERT_EQ(pixels.size(), 32u);
    EXPECT_EQ(pixels[0], expected[i].top) << i;
    EXPECT_EQ(pixels[31], expected[i].bottom) << i;
    // At 15 frames per second, picture i is stamped i/15 seconds: 0, then about 0.0667, then about
    // 0.1333.
    EXPECT_NEAR(seconds, static_cast<double>(i) / 15.0, 1e-6);
  }
  EXPECT_FALSE(decoder->nextFrame(pixels, seconds));
  EXPECT_FALSE(decoder->endedShort());

  const auto sound = decoder->sound();
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->rate(), 8000);
  std::vector<float> stereo(2 * 2000);
  // All 1600 mono samples come back, as 1600 stereo frames, even though 2000 were asked for.
  // Sample 1234 held 12340, which reads back as 12340/32768 in both channels.
  ASSERT_EQ(sound->read(stereo.data(), 2000), 1600u);
  EXPECT_FLOAT_EQ(stereo[2 * 1234] * 32768.0f, 12340.0f);
  EXPECT_FLOAT_EQ(stereo[2 * 1234 + 1], stereo[2 * 1234]);
}

// A movie cut short gives the pictures it holds, then ends short of those its header declares.
TEST(MovieDecoder, AMovieCutShortEndsShortAfterThePicturesItHolds) {
  testing_support::TempFolder folder;
  formats::AviMovie movie;
  movie.width = 8;
  movie.height = 4;
  for (int i = 0; i < 8; ++i) movie.frames.push_back(picture(kRed, i % 2 ? kBlue : kGreen));
  std::vector<std::uint8_t> bytes = formats::writeAvi(movie);
  // Halving the bytes cuts the file mid-stream: some but not all of the eight pictures decode, and
  // endedShort tells this early end apart from a normal one.
  bytes.resize(bytes.size() / 2);
  folder.write("cut.avi", bytes);
  auto decoder = platform::MovieDecoder::open(folder.path.string() + "/cut.avi");
  ASSERT_TRUE(decoder);
  std::vector<std::uint16_t> pixels;
  double seconds = 0;
  int pictures = 0;
  while (decoder->nextFrame(pixels, seconds)) ++pictures;
  EXPECT_GT(pictures, 0);
  EXPECT_LT(pictures, 8);
  EXPECT_TRUE(decoder->endedShort());
}

// The converter writes its lines in aligned pieces, past the end of a line whose width is not
// a multiple of 4; pictures of such widths still come out row by row at their own size.
// (Each row is one colour: the converter blends neighbouring columns' colours.)
TEST(MovieDecoder, PicturesOfWidthsNotAMultipleOf4ComeOutRowByRow) {
  testing_support::TempFolder folder;
  const std::uint32_t colours[4] = {kRed, kGreen, kBlue, kWhite};
  const std::uint16_t packed[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  // Row y of frame f takes colour (y + f) mod 4, so every row is one colour and the second frame
  // shifts the rows by one.
  const auto colourOfRow = [](int y, int frame) { return (y + frame) % 4; };
  constexpr int kHeight = 5;
  for (const int width : {1, 2, 3, 5, 7}) {
    formats::AviMovie movie;
    movie.width = width;
    movie.height = kHeight;
    for (int frame = 0; frame < 2; ++frame) {
      std::vector<std::uint32_t> pixels;
      for (int y = 0; y < kHeight; ++y) pixels.insert(pixels.end(), static_cast<std::size_t>(width), colours[colourOfRow(y, frame)]);
      movie.frames.push_back(pixels);
    }
    const std::string name = "w" + std::to_string(width) + ".avi";
    folder.write(name, formats::writeAvi(movie));
    std::string error;
    auto decoder = platform::MovieDecoder::open(folder.path.string() + "/" + name, &error);
    ASSERT_TRUE(decoder) << width << ": " << error;
    ASSERT_EQ(decoder->width(), width);
    std::vector<std::uint16_t> pixels;
    double seconds = 0;
    for (int frame = 0; frame < 2; ++frame) {
      ASSERT_TRUE(decoder->nextFrame(pixels, seconds)) << width;
      // Each row must come out at the movie's own width, with no alignment padding carried into
      // the pixel vector.
      ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width * kHeight)) << width;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x)
          EXPECT_EQ(pixels[static_cast<std::size_t>(y * width + x)], packed[colourOfRow(y, frame)])
              << "width " << width << " frame " << frame << " at " << x << "," << y;
    }
    EXPECT_FALSE(decoder->nextFrame(pixels, seconds)) << width;
  }
}

TEST(MovieDecoder, FilesWithoutPicturesAreRefused) {
  testing_support::TempFolder folder;
  // A WAVE file named .avi, 300 bytes of 0x5A and a file that does not exist must each be refused
  // with a non-empty error.
  folder.write("sound.avi", formats::writeWave({1, 8000, 16}, formats::pcm16({1, 2, 3, 4})));
  folder.write("noise.avi", std::vector<std::uint8_t>(300, 0x5A));
  for (const char* name : {"sound.avi", "noise.avi", "missing.avi"}) {
    std::string error;
    EXPECT_FALSE(platform::MovieDecoder::open(folder.path.string() + "/" + name, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

}  // namespace
