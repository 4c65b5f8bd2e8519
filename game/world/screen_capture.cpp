/*
 * Grab reads a screen rectangle into a buffer sized for 4 bytes a pixel and converts each 16-bit
 * pixel to blue, green and red. It resamples the result to the capture's fixed size and keeps it
 * in picture_ with the top row first. BmpFile and SaveBmp turn that stored picture into a BMP
 * through BuildThumbnailBmp; SaveBmp hands the bytes to ReplaceDataFile. Grab must succeed at
 * least once before either one produces anything.
 */
#include "game/world/screen_capture.h"

#include <algorithm>
#include <memory>

#include "engine/core/qx_core.h"
#include "engine/render/qx_render.h"
#include "game/data/little_endian.h"
#include "game/world/data_file_replace.h"
#include "platform/debug_trace.h"
#include "platform/picture_resample.h"

namespace game {
namespace {

// These are codes that QxDisplayGetPixelFormat returns, as the conversion loop compares them.
constexpr int kCaptureFormat565 = 1;
constexpr int kCaptureFormat555 = 3;
// This value goes into both the horizontal and the vertical resolution fields of the header.
constexpr std::int32_t kCapturePixelsPerMetre = 10000;

}  // namespace

bool ScreenPixelToBgr(std::uint16_t v, int formatCode, std::uint8_t* bgr) {
  if (formatCode == kCaptureFormat565) {
    // The conversion multiplies instead of replicating bits, so a 5-bit channel spans 0..248 and
    // the 6-bit green spans 0..252. For example, 0xFFFF in 5-6-5 gives 248, 252, 248.
    bgr[0] = static_cast<std::uint8_t>((v & 0x1F) * 8);
    bgr[1] = static_cast<std::uint8_t>(((v >> 5) & 0x3F) * 4);
    bgr[2] = static_cast<std::uint8_t>((v >> 11) * 8);
    return true;
  }
  if (formatCode == kCaptureFormat555) {
    bgr[0] = static_cast<std::uint8_t>((v & 0x1F) * 8);
    bgr[1] = static_cast<std::uint8_t>(((v >> 5) & 0x1F) * 8);
    bgr[2] = static_cast<std::uint8_t>(((v >> 10) & 0x1F) * 8);
    return true;
  }
  bgr[0] = bgr[1] = bgr[2] = 0;
  return false;
}

ScreenCapture::ScreenCapture(int width, int height) : width_(width), height_(height) {}

void ScreenCapture::Grab(int x, int y, int width, int height) {
  // An empty or negative size leaves the stored picture untouched.
  if (width <= 0 || height <= 0) return;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Room for the deepest display (4 bytes a pixel), though only 16-bit formats convert.
  std::vector<std::uint8_t> screen(pixels * 4);
  if (!QxWorldReadRect(screen.data(), x, y, width, height)) return;

  const int formatCode = QxDisplayGetPixelFormat();
  // Zero-filled, so an unsupported format still resamples to an all-black picture.
  std::vector<std::uint8_t> rows(pixels * 3, 0);
  if (formatCode == kCaptureFormat565 || formatCode == kCaptureFormat555) {
    for (std::size_t i = 0; i < pixels; ++i)
      ScreenPixelToBgr(static_cast<std::uint16_t>(screen[2 * i] | screen[2 * i + 1] << 8), formatCode, &rows[3 * i]);
  } else {
    platform::debugTrace("Not supported pixel format !\n");
  }
  // The source pitch is width*3 with no padding. An empty resample result keeps the previous
  // picture.
  std::vector<std::uint8_t> picture = platform::resampleBgr24(rows.data(), width, height, width * 3, width_, height_);
  if (!picture.empty()) picture_ = std::move(picture);
}

int ScreenCapture::SaveBmp(std::string_view path) const {
  if (picture_.empty()) return -1;
  return ReplaceDataFile(path, BmpFile()) ? 0 : -1;
}

std::vector<std::uint8_t> ScreenCapture::BmpFile() const {
  if (picture_.empty()) return {};
  return BuildThumbnailBmp(width_, height_, picture_);
}

std::vector<std::uint8_t> BuildThumbnailBmp(int width, int height, const std::vector<std::uint8_t>& picture) {
  const auto pictureBytes = static_cast<std::uint32_t>(picture.size());
  std::vector<std::uint8_t> out{'B', 'M'};
  // The file size field holds the 54 header bytes plus the pixel bytes. The reserved field that
  // follows is 0.
  le::PutU32(out, kScreenCaptureBmpHeaderBytes + pictureBytes);
  le::PutU32(out, 0);
  le::PutU32(out, kScreenCaptureBmpHeaderBytes);
  // This is the size of the info header, followed by width and height, 1 plane, 24 bits a pixel,
  // no compression, the image size, the resolutions, and 0 for both colour counts.
  le::PutU32(out, 40);
  le::PutI32(out, width);
  le::PutI32(out, height);
  le::PutU16(out, 1);
  le::PutU16(out, 24);
  le::PutU32(out, 0);
  le::PutU32(out, pictureBytes);
  le::PutI32(out, kCapturePixelsPerMetre);
  le::PutI32(out, kCapturePixelsPerMetre);
  le::PutU32(out, 0);
  le::PutU32(out, 0);
  // A positive height keeps the rows from the bottom up: the picture's last row is stored
  // first, so that the record window and every other reader show the screen upright.
  const std::size_t rowBytes = static_cast<std::size_t>(std::max(width, 0)) * 3;
  // With width 2 and height 2, rowBytes is 6 and picture holds 12 bytes: end=12 copies bytes 6..11
  // (the bottom row), then end=6 copies bytes 0..5. A width of 0 or less gives the header alone.
  for (std::size_t end = picture.size(); rowBytes > 0 && end >= rowBytes; end -= rowBytes)
    out.insert(out.end(), picture.begin() + static_cast<std::ptrdiff_t>(end - rowBytes),
               picture.begin() + static_cast<std::ptrdiff_t>(end));
  return out;
}

}  // namespace game
