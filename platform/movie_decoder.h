// Movies: AVI and whatever else FFmpeg reads, decoded picture by picture into 16-bit
// 5-6-5 pixels (red in the top bits), with their sound as a stream for the mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

namespace platform {

class MovieDecoder {
 public:
  // Opens a data file through the resolver; null, with the reason in `error`, when it is
  // missing or holds no picture stream that can be decoded.
  static std::unique_ptr<MovieDecoder> open(std::string_view name, std::string* error = nullptr);
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Decodes the next picture into `pixels` (width x height, row after row) and its time
  // from the start in `seconds`; false at the end of the movie or on a decoding error.
  bool nextFrame(std::vector<std::uint16_t>& pixels, double& seconds);
  // Once nextFrame has given false: whether the movie ended short of the pictures its file
  // declares (a file cut short) or on a picture that could not be decoded.
  bool endedShort() const;
  // The movie's sound, filled as pictures are decoded; null when it has none.
  std::shared_ptr<SoundStream> sound() const;

 private:
  struct State;
  MovieDecoder() = default;
  std::unique_ptr<State> state_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
