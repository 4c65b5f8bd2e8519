// Surfaces: pixel buffers of a display (display.h) in any pixel format of pixel_format.h,
// with a row pitch that may be wider than a row of pixels. Every operation answers a Result
// (display_result.h); a lost surface answers SurfaceLost until it is restored. The primary
// surface is what the player sees: a flip, or a blit onto it, presents it in the window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/display_hardware.h"
#include "platform/display_result.h"
#include "platform/pixel_format.h"
#include "platform/window.h"

namespace platform {

namespace detail {
struct DisplayCore;
struct SurfacePixels;
}

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect&) const = default;
};

enum class SurfaceKind { Primary, Offscreen, ZBuffer };
enum class MemoryPlace { Video, System };

struct SurfaceDesc {
  SurfaceKind kind = SurfaceKind::Offscreen;
  int width = 0, height = 0;          // ignored for the primary, which has the display's size
  std::optional<PixelFormat> format;  // default: the display's current format
  MemoryPlace memory = MemoryPlace::Video;
  bool renderTarget3d = false;        // a 3D device may draw into it
  bool texture = false;               // a 3D device may sample it (texture3d.h)
  bool withBackBuffer = false;        // primary only: a flipping chain with one back buffer
};

// Source colour key: pixels from low to high (inclusive) are not copied.
struct ColourKey {
  std::uint32_t low = 0, high = 0;
  bool operator==(const ColourKey&) const = default;
};

namespace blit_flag {
constexpr std::uint32_t KeySource = 1;  // honour the source surface's colour key
}

struct GammaRamp {
  std::array<std::uint16_t, 256> red{}, green{}, blue{};
  static GammaRamp identity();
  bool operator==(const GammaRamp&) const = default;
};

// Gamma control of a primary surface (when the driver offers it): the ramp applies to
// everything presented.
class GammaControl {
 public:
  explicit GammaControl(bool calibration) : calibration_(calibration) {}
  bool canCalibrate() const { return calibration_; }
  Result getRamp(GammaRamp& ramp) const;
  // With calibrate the ramp is first corrected for the screen (identity here).
  Result setRamp(const GammaRamp& ramp, bool calibrate);
  const GammaRamp& ramp() const { return ramp_; }

 private:
  bool calibration_;
  GammaRamp ramp_ = GammaRamp::identity();
};

// Binds a primary surface to the window it presents into.
class Clipper : public DisplayObject {
 public:
  explicit Clipper(WindowHandle window) : window_(window) {}
  WindowHandle window() const { return window_; }

 private:
  WindowHandle window_;
};

// The row pitch of a surface: rows start on 8-byte boundaries, plus the driver's padding.
// Nullopt for an empty size, or one whose pitch or whole size (pitch x height bytes) does not
// fit a signed 32-bit int: such a surface is never made.
std::optional<int> surfacePitch(int width, int height, int bytesPerPixel, int rowPadding);

class Surface : public DisplayObject {
 public:
  struct Locked {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
  };

  Surface(std::shared_ptr<detail::DisplayCore> core, const SurfaceDesc& desc, const PixelFormat& format, int width,
          int height, int rowPadding);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return pitch_; }
  const PixelFormat& format() const { return format_; }
  SurfaceKind kind() const { return kind_; }
  bool inVideoMemory() const { return memory_ == MemoryPlace::Video; }
  bool renderTarget3d() const { return renderTarget3d_; }
  bool texture() const { return texture_; }
  Rect bounds() const { return Rect{0, 0, width_, height_}; }

  // The back buffer of a flipping primary, else null.
  const std::shared_ptr<Surface>& backBuffer() const { return back_; }

  // Locks the whole surface for direct access until unlock; Busy when already locked.
  Result lock(Locked& out);
  Result unlock();
  bool isLocked() const { return locked_; }

  // Colour-fill blit of the area (null: the whole surface) clipped to the surface; `pixel`
  // is a value of the surface's format (a depth value on a depth buffer).
  Result fill(const Rect* area, std::uint32_t pixel);
  // Copies source area (null: whole source) to the destination area (null: whole surface).
  // Areas of different sizes stretch (nearest pixel); both are clipped to their surfaces.
  // Both surfaces must have the same format. A blit onto the primary presents the area.
  Result blit(const Rect* destination, Surface& source, const Rect* sourceArea, std::uint32_t flags);
  // Flipping primary: exchanges the front and back buffers and presents the new front.
  Result flip();

  bool isLost() const { return lost_; }
  // Makes a lost surface usable again; its contents are undefined (cleared to 0).
  Result restore();
  // Marks the surface lost (video memory only; system-memory surfaces are never lost).
  void markLost();

  // Device-context access in colour references (0x00BBGGRR): the pixel's colour, or the
  // nearest colour the format holds when setting. Refused while locked.
  Result getDcPixel(int x, int y, std::uint32_t& colourRef);
  Result setDcPixel(int x, int y, std::uint32_t colourRef);

  void setColourKey(std::optional<ColourKey> key) { colourKey_ = key; }
  const std::optional<ColourKey>& colourKey() const { return colourKey_; }

  Result setClipper(std::shared_ptr<Clipper> clipper);
  const std::shared_ptr<Clipper>& clipper() const { return clipper_; }

  // A depth buffer of the same size, used by a 3D device drawing into this surface.
  Result attachZBuffer(std::shared_ptr<Surface> zBuffer);
  const std::shared_ptr<Surface>& zBuffer() const { return zBuffer_; }

  // Null when the driver has no gamma control or this is not the primary.
  GammaControl* gammaControl() { return gamma_.get(); }
  const GammaControl* gammaControl() const { return gamma_.get(); }

  void setPalette(const Palette& palette) { palette_ = palette; }
  const Palette& palette() const { return palette_; }

  // The pixel rows for reading, pitch() bytes apart.
  const std::uint8_t* rows() const { return pixels_.data(); }
  // The colour of a pixel for presentation and capture (palette and gamma not applied).
  Rgb colourAt(int x, int y) const;
  std::uint32_t pixelAt(int x, int y) const;
  void setPixel(int x, int y, std::uint32_t pixel);

 private:
  friend class Display;
  friend struct detail::SurfacePixels;
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::uint8_t* address(int x, int y) { return pixels_.data() + static_cast<std::size_t>(y) * pitch_ + x * bytes_; }
  const std::uint8_t* address(int x, int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * pitch_ + x * bytes_;
  }
  void presentArea(const Rect& area);

  std::shared_ptr<detail::DisplayCore> core_;
  SurfaceKind kind_;
  MemoryPlace memory_;
  bool renderTarget3d_;
  bool texture_;
  PixelFormat format_;
  int width_, height_, bytes_, pitch_;
  std::vector<std::uint8_t> pixels_;
  std::int64_t videoBytes_ = 0;
  bool lost_ = false;
  bool locked_ = false;
  bool frontIsOriginal_ = true;  // flipping primary: the desktop's own buffer is in front
  std::optional<ColourKey> colourKey_;
  std::shared_ptr<Clipper> clipper_;
  std::shared_ptr<Surface> back_;
  std::shared_ptr<Surface> zBuffer_;
  std::unique_ptr<GammaControl> gamma_;
  Palette palette_;
};

}  // namespace platform
