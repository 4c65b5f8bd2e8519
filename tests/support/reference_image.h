// Compares a rendered image with a reference PNG under tests/fixtures/images/. The references
// are our own renderings, checked by eye: when one is missing or differs, the rendering is
// written beside the test's temporary files so that it can be looked at (and, once right,
// copied into the fixtures).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/png_reader.h"
#include "platform/png_writer.h"
#include "platform/presentation.h"

namespace testing_support {

// The number of pixels that differ by more than `tolerance` in some channel; -1 when the
// images differ in size.
inline int CountDifferingPixels(const platform::Image& a, const platform::Image& b, int tolerance) {
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return -1;
  int differing = 0;
  for (std::size_t pixel = 0; pixel + 2 < a.rgb.size(); pixel += 3) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      if (std::abs(a.rgb[pixel + channel] - b.rgb[pixel + channel]) > tolerance) {
        ++differing;
        break;
      }
    }
  }
  return differing;
}

// Passes when both images have one size and at most `allowedPixels` pixels differ by more than
// `tolerance` in some channel.
inline ::testing::AssertionResult MatchesReference(const platform::Image& actual, const std::string& name,
                                                   int tolerance, int allowedPixels) {
  const std::string written = ::testing::TempDir() + name;
  platform::Image reference;
  if (!platform::readPng(std::string(CALVADRINE_FIXTURES) + "/images/" + name, reference)) {
    platform::writePng(written, actual);
    return ::testing::AssertionFailure() << "no reference " << name << "; the rendering is in " << written;
  }
  if (reference.width != actual.width || reference.height != actual.height) {
    platform::writePng(written, actual);
    return ::testing::AssertionFailure() << name << " is " << reference.width << " x " << reference.height
                                         << ", the rendering " << actual.width << " x " << actual.height;
  }
  const int differing = CountDifferingPixels(actual, reference, tolerance);
  if (differing <= allowedPixels) return ::testing::AssertionSuccess();
  platform::writePng(written, actual);
  return ::testing::AssertionFailure() << differing << " pixels differ from " << name << "; the rendering is in "
                                       << written;
}

}  // namespace testing_support
