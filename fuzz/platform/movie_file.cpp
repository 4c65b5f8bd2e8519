// A movie file decoded as the movie player decodes it: every picture (up to a budget) into
// 5-6-5 pixels of the movie's size, and its sound read out as the mixer reads it.
#include <cstdint>
#include <vector>

#include "platform/movie_decoder.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  const std::string path = folder.write("movie.avi", data, size);
  auto movie = platform::MovieDecoder::open(path);
  if (!movie) return 0;
  std::vector<std::uint16_t> pixels;
  std::vector<float> sound(2 * 1024);
  double seconds = 0;
  for (int picture = 0; picture < 64 && movie->nextFrame(pixels, seconds); ++picture) {
    if (pixels.size() != static_cast<std::size_t>(movie->width()) * static_cast<std::size_t>(movie->height()))
      __builtin_trap();
    if (const auto stream = movie->sound())
      while (stream->read(sound.data(), 1024) == 1024) {
      }
  }
  return 0;
}
