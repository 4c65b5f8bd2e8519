// A small 16- or 32-bit canvas over memory, with a guard border around it that must stay
// untouched, for pixel tests of the 2D routines.
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/twod/canvas.h"

namespace twod_test {

constexpr std::uint32_t kBackground = 0x1111;
constexpr int kGuard = 8;

class TestCanvas {
 public:
  TestCanvas(int width, int height, int bitsPerPixel = 16)
      : bytes_(bitsPerPixel == 16 ? 2 : 4),
        pitch_((width + 2 * kGuard) * bytes_),
        memory_(static_cast<std::size_t>(pitch_ * (height + 2 * kGuard))) {
    for (int y = 0; y < height + 2 * kGuard; ++y)
      for (int x = 0; x < width + 2 * kGuard; ++x) put(x, y, kBackground);
    canvas.pixels = memory_.data() + kGuard * pitch_ + kGuard * bytes_;
    canvas.pitch = pitch_;
    canvas.bitsPerPixel = bitsPerPixel;
    canvas.width = width;
    canvas.height = height;
  }

  std::uint32_t at(int x, int y) const { return get(x + kGuard, y + kGuard); }
  // Pixels that differ from the background, inside the surface.
  std::set<std::pair<int, int>> drawn() const {
    std::set<std::pair<int, int>> result;
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x)
        if (at(x, y) != kBackground) result.insert({x, y});
    return result;
  }
  // True while nothing was written outside the surface.
  bool guardIntact() const {
    for (int y = 0; y < canvas.height + 2 * kGuard; ++y)
      for (int x = 0; x < canvas.width + 2 * kGuard; ++x) {
        const bool inside = x >= kGuard && y >= kGuard && x < kGuard + canvas.width && y < kGuard + canvas.height;
        if (!inside && get(x, y) != kBackground) return false;
      }
    return true;
  }
  // Row y as text: '#' for the colour, '.' for the background, '?' for anything else.
  std::string row(int y, std::uint32_t colour) const {
    std::string text;
    for (int x = 0; x < canvas.width; ++x) text += at(x, y) == colour ? '#' : at(x, y) == kBackground ? '.' : '?';
    return text;
  }
  void clear() {
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x) put(x + kGuard, y + kGuard, kBackground);
  }

  QxCanvas canvas;

 private:
  std::uint32_t get(int x, int y) const {
    std::uint32_t value = 0;
    std::memcpy(&value, memory_.data() + y * pitch_ + x * bytes_, static_cast<std::size_t>(bytes_));
    return value;
  }
  void put(int x, int y, std::uint32_t value) {
    std::memcpy(memory_.data() + y * pitch_ + x * bytes_, &value, static_cast<std::size_t>(bytes_));
  }

  int bytes_;
  int pitch_;
  std::vector<std::uint8_t> memory_;
};

}  // namespace twod_test
