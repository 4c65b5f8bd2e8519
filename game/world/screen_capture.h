// The save slot's thumbnail: a rectangle of the screen, shrunk to the capture's size by area
// averaging (rows top first, blue, green, red) and written as a 24-bit BMP file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

constexpr int kScreenCaptureBmpHeaderBytes = 54;

class ScreenCapture {
 public:
  ScreenCapture(int width, int height);

  // Reads that rectangle of the back surface and keeps it at the capture's size. An
  // unsupported display format gives a black picture and the debug text "Not supported pixel
  // format !\n"; a rectangle that cannot be read leaves the capture as it was.
  void Grab(int x, int y, int width, int height);
  // -1 when there is no picture or the file cannot be written (the old file then stays), else 0.
  int SaveBmp(std::string_view path) const;
  // The BMP file of the picture; empty when there is none.
  std::vector<std::uint8_t> BmpFile() const;

  bool HasPicture() const { return !picture_.empty(); }
  const std::vector<std::uint8_t>& Picture() const { return picture_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> picture_;  // width x height x 3 bytes, top row first
};

// A 16-bit screen pixel as blue, green, red bytes for the display's format code (1: 5-6-5,
// 3: 5-5-5); false, with black, for any other code.
bool ScreenPixelToBgr(std::uint16_t pixel, int formatCode, std::uint8_t* bgr);

// The BMP file of a picture given top row first: the 54-byte header (positive height, 10000
// pixels per metre) and the rows from the bottom up, without padding.
std::vector<std::uint8_t> BuildThumbnailBmp(int width, int height, const std::vector<std::uint8_t>& picture);

}  // namespace game
