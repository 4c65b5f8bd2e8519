/*
 * Turns an area of a primary surface into what a backend is handed. presentFrame clamps the
 * requested rectangle to the surface. When the backend can take the rows' 16-bit layout as they
 * stand, it passes the surface's own rows. Otherwise it converts them through RgbRowConverter into
 * one shared 8-bit RGB buffer. Each frame is counted, written as PNG when noteFramePresented
 * returns a number, and only then handed to the backend, all under one lock. frameImage and
 * renderArea reuse the same conversion to build Image values.
 */
#include "platform/presentation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/backend.h"
#include "platform/png_writer.h"
#include "platform/run_options.h"

namespace platform {
namespace {

// noteFramePresented keeps its own count, which setRunOptions resets; this one is never reset.
std::atomic<long> presentedFrames{0};
// Guards the conversion buffer from the moment a frame is converted until its backend has it.
std::mutex presentMutex;

// Rows of a surface format to 8-bit RGB. Each channel's bits (its top eight when it has more)
// index a table of the channel's widened value through the gamma ramp, placed at the
// channel's byte of the output; an indexed format's three tables are its palette through the
// ramp. Built once per conversion, used per row.
class RgbRowConverter {
 public:
  // For Rgb565's red mask 0xF800, placeChannel gives shift 11 and mask 0x1F, so only the first 32
  // red entries are filled, each the widened 5-bit value through the ramp.
  RgbRowConverter(const PixelFormat& format, const Palette& palette, const GammaRamp& ramp)
      : bytes_(bytesPerPixel(format)) {
    // An indexed pixel is one byte used unchanged as the index into all three tables (shift 0,
    // mask 0xFF), so each entry holds one palette component through the ramp.
    if (format.flags & pixel_flag::PaletteIndexed8) {
      for (Channel* channel : {&red_, &green_, &blue_}) channel->mask = 0xFF;
      for (std::size_t i = 0; i < 256; ++i) {
        red_.value[i] = gammaOf(ramp.red, palette[i].r);
        green_.value[i] = gammaOf(ramp.green, palette[i].g) << 8;
        blue_.value[i] = gammaOf(ramp.blue, palette[i].b) << 16;
      }
      return;
    }
    placeChannel(red_, format.redMask);
    placeChannel(green_, format.greenMask);
    placeChannel(blue_, format.blueMask);
    // Entries above a channel's mask stay zero and are never read, because rgbOf masks the shifted
    // pixel before indexing.
    for (std::uint32_t i = 0; i <= 0xFF; ++i) {
      const std::size_t at = i;
      if (i <= red_.mask) red_.value[at] = gammaOf(ramp.red, unpackColour(format, i << red_.shift).r);
      if (i <= green_.mask) green_.value[at] = gammaOf(ramp.green, unpackColour(format, i << green_.shift).g) << 8;
      if (i <= blue_.mask) blue_.value[at] = gammaOf(ramp.blue, unpackColour(format, i << blue_.shift).b) << 16;
    }
  }

  void convert(const std::uint8_t* row, int count, std::uint8_t* rgb) const {
    switch (bytes_) {
      case 1: convertRow<1>(row, count, rgb); break;
      case 2: convertRow<2>(row, count, rgb); break;
      case 3: convertRow<3>(row, count, rgb); break;
      default: convertRow<4>(row, count, rgb); break;
    }
  }

 private:
  struct Channel {
    int shift = 0;
    std::uint32_t mask = 0;  // after the shift; at most 0xFF
    std::array<std::uint32_t, 256> value{};  // red in the low byte, green in the next, blue above
  };

  static std::uint32_t gammaOf(const std::array<std::uint16_t, 256>& ramp, std::uint8_t component) {
    // Only the top byte of the 16-bit ramp entry is kept, e.g. 0xABCD becomes 0xAB.
    return static_cast<std::uint32_t>(ramp[component] >> 8);
  }

  // A channel's table index: its top eight bits at most.
  static void placeChannel(Channel& channel, std::uint32_t mask) {
    // A format without this channel keeps shift 0 and mask 0, so every pixel reads entry 0 of its
    // table, the channel's value for a zero pixel.
    if (!mask) return;
    // At most eight bits are kept: a 10-bit mask 0x3FF00000 gives extra 2, shift 22 and mask 0xFF,
    // while a 5-bit mask keeps all five bits.
    const int extra = std::max(std::popcount(mask) - 8, 0);
    channel.shift = std::countr_zero(mask) + extra;
    channel.mask = mask >> channel.shift;
  }

  template <int Bytes>
  std::uint32_t rgbOf(const std::uint8_t* at) const {
    std::uint32_t pixel = 0;
    // Only the pixel's own Bytes bytes are copied into the zeroed word, so a 2-byte pixel never
    // picks up its neighbour.
    std::memcpy(&pixel, at, Bytes);
    return red_.value[pixel >> red_.shift & red_.mask] | green_.value[pixel >> green_.shift & green_.mask] |
           blue_.value[pixel >> blue_.shift & blue_.mask];
  }

  // Each pixel but the last is stored as four bytes, the fourth overwritten by the next pixel.
  template <int Bytes>
  void convertRow(const std::uint8_t* row, int count, std::uint8_t* rgb) const {
    // Ending with a three-byte store keeps the output within count * 3 bytes: two pixels write
    // bytes 0 to 3, then 3 to 5.
    if (count <= 0) return;
    for (int x = 0; x + 1 < count; ++x, row += Bytes, rgb += 3) {
      const std::uint32_t colour = rgbOf<Bytes>(row);
      std::memcpy(rgb, &colour, 4);
    }
    const std::uint32_t last = rgbOf<Bytes>(row);
    std::memcpy(rgb, &last, 3);
  }

  int bytes_;
  Channel red_, green_, blue_;
};

const GammaRamp& identityGammaRamp() {
  static const GammaRamp identity = GammaRamp::identity();
  return identity;
}

// The layout a backend takes a surface in as it stands, when there is one.
bool presentedAsItStands(const Surface& surface, FrameLayout& layout) {
  const GammaControl* gamma = surface.gammaControl();
  // A ramp other than identity has to be applied to the colours, so such surfaces always go
  // through conversion.
  if (gamma && gamma->ramp() != identityGammaRamp()) return false;
  // Only exactly 565 or 555 surfaces pass through unconverted; every other format becomes Rgb24.
  if (surface.format() == formats::Rgb565) {
    layout = FrameLayout::Rgb565;
    return true;
  }
  if (surface.format() == formats::Rgb555) {
    layout = FrameLayout::Rgb555;
    return true;
  }
  return false;
}

Rect presentedArea(const Surface& surface, const Rect& requested) {
  // Clamps to the surface: requested (-10, 0, 700, 480) on a 640x480 surface gives (0, 0, 640,
  // 480); callers test empty() before use.
  return Rect{std::max(requested.left, 0), std::max(requested.top, 0), std::min(requested.right, surface.width()),
              std::min(requested.bottom, surface.height())};
}

const std::uint8_t* firstPresentedPixel(const Surface& surface, const Rect& area) {
  // Byte offset of the area's top-left pixel, computed in size_t so that large pitches times rows
  // do not overflow int.
  return surface.rows() + static_cast<std::size_t>(area.top) * static_cast<std::size_t>(surface.pitch()) +
         static_cast<std::size_t>(area.left) * static_cast<std::size_t>(bytesPerPixel(surface.format()));
}

// Converts the area into packed 8-bit RGB rows.
void convertPresentedArea(const Surface& surface, const Rect& area, std::vector<std::uint8_t>& rgb) {
  const GammaControl* gamma = surface.gammaControl();
  // Surfaces without gamma control get the identity ramp, so only format and palette shape their
  // colours.
  const RgbRowConverter converter(surface.format(), surface.palette(), gamma ? gamma->ramp() : identityGammaRamp());
  const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 3;
  rgb.resize(rowBytes * static_cast<std::size_t>(area.height()));
  const std::uint8_t* row = firstPresentedPixel(surface, area);
  for (int y = 0; y < area.height(); ++y, row += surface.pitch())
    converter.convert(row, area.width(), rgb.data() + rowBytes * static_cast<std::size_t>(y));
}

void captureFrame(const FrameView& frame, long number) {
  const std::string dir = runOptions().captureDir;
  std::error_code ignored;
  // A failure to create the folder is not reported here; only a failed write is reported below.
  std::filesystem::create_directories(dir, ignored);
  char name[32];
  // Frame 7 becomes frame_000007.png; longer numbers widen the name, which 32 bytes still hold for
  // any long.
  std::snprintf(name, sizeof name, "frame_%06ld.png", number);
  if (!writePng((std::filesystem::path(dir) / name).string(), frameImage(frame)))
    std::fprintf(stderr, "frame capture: cannot write %s in %s\n", name, dir.c_str());
}

}  // namespace

int frameBytesPerPixel(FrameLayout layout) { return layout == FrameLayout::Rgb24 ? 3 : 2; }

void Frame::assign(const FrameView& source) {
  width = source.width;
  height = source.height;
  layout = source.layout;
  // Rows are packed at width times bytes per pixel, dropping any padding in the source pitch,
  // which is why view() reports that packed width as its pitch.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(frameBytesPerPixel(layout));
  pixels.resize(rowBytes * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.data() + rowBytes * static_cast<std::size_t>(y),
                source.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(source.pitch), rowBytes);
}

FrameView Frame::view() const {
  return FrameView{width, height, layout, pixels.data(), width * frameBytesPerPixel(layout)};
}

Image frameImage(const FrameView& frame) {
  Image image;
  // A frame without area gives an Image of size zero with no pixels.
  if (frame.width <= 0 || frame.height <= 0) return image;
  image.width = frame.width;
  image.height = frame.height;
  const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 3;
  image.rgb.resize(rowBytes * static_cast<std::size_t>(frame.height));
  const auto sourceRow = [&](int y) {
    return frame.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.pitch);
  };
  // Rgb24 rows already match Image's layout, so they are copied row by row, skipping the source
  // pitch's padding.
  if (frame.layout == FrameLayout::Rgb24) {
    for (int y = 0; y < frame.height; ++y)
      std::memcpy(image.rgb.data() + rowBytes * static_cast<std::size_t>(y), sourceRow(y), rowBytes);
    return image;
  }
  const PixelFormat& format = frame.layout == FrameLayout::Rgb565 ? formats::Rgb565 : formats::Rgb555;
  // A 16-bit frame reaches the backend unconverted only at identity gamma, so the identity ramp
  // reproduces what was shown.
  const RgbRowConverter converter(format, defaultPalette(), identityGammaRamp());
  for (int y = 0; y < frame.height; ++y)
    converter.convert(sourceRow(y), frame.width, image.rgb.data() + rowBytes * static_cast<std::size_t>(y));
  return image;
}

Image renderArea(const Surface& surface, const Rect& requested) {
  const Rect area = presentedArea(surface, requested);
  Image image;
  if (area.empty()) return image;
  image.width = area.width();
  image.height = area.height();
  convertPresentedArea(surface, area, image.rgb);
  return image;
}

void presentFrame(WindowHandle window, const Surface& primary, const Rect& requested) {
  const Rect area = presentedArea(primary, requested);
  if (area.empty()) return;
  // The lock covers conversion, capture and the backend call, so no other thread can refill the
  // static buffer while the backend still reads it.
  std::lock_guard lock(presentMutex);
  // Reused from frame to frame so its capacity is kept; it is touched only under presentMutex.
  static std::vector<std::uint8_t> converted;
  FrameView frame{area.width(), area.height(), FrameLayout::Rgb24, nullptr, 0};
  // Either the frame points straight into the surface at the surface's pitch, or into the packed
  // converted buffer at width * 3.
  if (presentedAsItStands(primary, frame.layout)) {
    frame.pixels = firstPresentedPixel(primary, area);
    frame.pitch = primary.pitch();
  } else {
    convertPresentedArea(primary, area, converted);
    frame.pixels = converted.data();
    frame.pitch = area.width() * 3;
  }
  ++presentedFrames;
  // A returned number of 0 means no capture; any capture is written before the backend receives
  // the frame.
  if (const long number = noteFramePresented()) captureFrame(frame, number);
  backend().present(window, frame);
}

long presentedFrameCount() { return presentedFrames.load(); }

}  // namespace platform
