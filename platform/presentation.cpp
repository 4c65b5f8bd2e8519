#include "platform/presentation.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/backend.h"
#include "platform/png_writer.h"
#include "platform/run_options.h"

namespace platform {
namespace {

std::atomic<long> presented{0};
std::mutex captureMutex;

void capture(const Image& image, long frame) {
  std::lock_guard lock(captureMutex);
  const std::string dir = runOptions().captureDir;
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06ld.png", frame);
  if (!writePng((std::filesystem::path(dir) / name).string(), image))
    std::fprintf(stderr, "frame capture: cannot write %s in %s\n", name, dir.c_str());
}

}  // namespace

Image renderArea(const Surface& surface, const Rect& requested) {
  const Rect area{std::max(requested.left, 0), std::max(requested.top, 0), std::min(requested.right, surface.width()),
                  std::min(requested.bottom, surface.height())};
  Image image;
  if (area.empty()) return image;
  image.width = area.width();
  image.height = area.height();
  image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  const GammaControl* gamma = surface.gammaControl();
  const GammaRamp ramp = gamma ? gamma->ramp() : GammaRamp{};
  const bool indexed = (surface.format().flags & pixel_flag::PaletteIndexed8) != 0;
  const ColourUnpacker unpack(surface.format());
  std::uint8_t* out = image.rgb.data();
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const std::uint32_t pixel = surface.pixelAt(x, y);
      Rgb colour = indexed ? surface.palette()[pixel & 0xFF] : unpack(pixel);
      if (gamma) {
        colour.r = static_cast<std::uint8_t>(ramp.red[colour.r] >> 8);
        colour.g = static_cast<std::uint8_t>(ramp.green[colour.g] >> 8);
        colour.b = static_cast<std::uint8_t>(ramp.blue[colour.b] >> 8);
      }
      *out++ = colour.r;
      *out++ = colour.g;
      *out++ = colour.b;
    }
  }
  return image;
}

void presentFrame(WindowHandle window, const Surface& primary, const Rect& area) {
  const Image image = renderArea(primary, area);
  if (image.rgb.empty()) return;
  ++presented;
  if (const long frame = noteFramePresented()) capture(image, frame);
  backend().present(window, image);
}

long presentedFrameCount() { return presented.load(); }

}  // namespace platform
