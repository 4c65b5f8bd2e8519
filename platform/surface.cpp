/*
 * Surfaces are CPU-side byte buffers registered with a shared display core. The constructor sizes
 * the buffer from a padded pitch, then adds the surface to the core's surface set and video-memory
 * total; the destructor undoes both under the same mutex. Most entry points first ask
 * takeDisplayFault whether the call should fail, then refuse lost or locked surfaces, so a lock
 * must be released before drawing succeeds. Blits onto the primary and flips pass the changed
 * rectangle to presentArea, which presents into the clipper's window or else the core's window.
 */
#include "platform/surface.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/display_core.h"
#include "platform/pixel_rows.h"
#include "platform/presentation.h"

namespace platform {
namespace {

// Keeps the larger left/top and the smaller right/bottom, so {0,0,10,10} and {5,5,20,20} give
// {5,5,10,10}; disjoint rectangles give one with right <= left or bottom <= top, which callers
// catch through empty().
Rect intersectSurfaceRects(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

}  // namespace

// Works in 64-bit so that width x bytesPerPixel and pitch x height cannot overflow before the
// INT_MAX checks; a zero or negative size or pixel width is refused outright.
std::optional<int> surfacePitch(int width, int height, int bytesPerPixel, int rowPadding) {
  if (width <= 0 || height <= 0 || bytesPerPixel <= 0) return std::nullopt;
  const std::int64_t row = std::int64_t{width} * bytesPerPixel;
  // Rounds the row up to a multiple of 8 and then adds padding, with negative padding treated as
  // 0; for example, 100 pixels of 3 bytes give 300, which rounds to 304, and padding 16 makes 320.
  const std::int64_t pitch = (row + 7) / 8 * 8 + std::max(rowPadding, 0);
  if (pitch > INT_MAX || pitch * height > INT_MAX) return std::nullopt;
  return static_cast<int>(pitch);
}

GammaRamp GammaRamp::identity() {
  GammaRamp ramp;
  for (int i = 0; i < 256; ++i) {
    // Multiplying by 257 spreads 0..255 over the full 16-bit range: 1 becomes 257 and 255 becomes
    // 65535.
    const auto value = static_cast<std::uint16_t>(i * 257);
    ramp.red[static_cast<std::size_t>(i)] = ramp.green[static_cast<std::size_t>(i)] =
        ramp.blue[static_cast<std::size_t>(i)] = value;
  }
  return ramp;
}

Result GammaControl::getRamp(GammaRamp& ramp) const {
  ramp = ramp_;
  return Result::Ok;
}

Result GammaControl::setRamp(const GammaRamp& ramp, bool calibrate) {
  // A calibrated ramp is refused without calibration support and leaves the stored ramp unchanged;
  // otherwise the ramp is stored as given.
  if (calibrate && !calibration_) return Result::Unsupported;
  ramp_ = ramp;
  return Result::Ok;
}

// The dimensions must satisfy surfacePitch, because .value() on its nullopt throws
// std::bad_optional_access. pixels_ is sized from pitch_, which works only because pitch_ is
// declared, and so initialised, before pixels_.
Surface::Surface(std::shared_ptr<detail::DisplayCore> core, const SurfaceDesc& desc, const PixelFormat& format,
                 int width, int height, int rowPadding)
    : core_(std::move(core)),
      kind_(desc.kind),
      memory_(desc.memory),
      renderTarget3d_(desc.renderTarget3d),
      texture_(desc.texture),
      format_(format),
      width_(width),
      height_(height),
      bytes_(bytesPerPixel(format)),
      pitch_(surfacePitch(width, height, bytesPerPixel(format), rowPadding).value()),
      pixels_(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height)),
      palette_(defaultPalette()) {
  // The surface set, the video-memory total and the primary pointer are shared through the core,
  // so they change only under its mutex.
  std::lock_guard lock(core_->mutex);
  core_->surfaces.insert(this);
  if (memory_ == MemoryPlace::Video) {
    // The amount is recorded so that the destructor subtracts exactly what was added;
    // system-memory surfaces keep 0, which makes the subtraction a no-op.
    videoBytes_ = static_cast<std::int64_t>(pixels_.size());
    core_->videoUsed += videoBytes_;
  }
  if (kind_ == SurfaceKind::Primary) {
    // A newly built primary replaces the core's primary pointer, and it gets gamma control only
    // when the driver reports the capability.
    core_->primary = this;
    if (core_->driver.caps.gamma) gamma_ = std::make_unique<GammaControl>(core_->driver.caps.gammaCalibration);
  }
}

Surface::~Surface() {
  std::lock_guard lock(core_->mutex);
  core_->surfaces.erase(this);
  core_->videoUsed -= videoBytes_;
  // The pointer is cleared only if it still names this surface, so destroying an older primary
  // leaves a newer one registered.
  if (core_->primary == this) core_->primary = nullptr;
}

// The checks run in order (fault, lost, already locked), and out is untouched on failure. A second
// lock answers Busy. flip refuses locked buffers, so the buffer cannot be swapped away while it is
// locked.
Result Surface::lock(Locked& out) {
  if (Result fault = takeDisplayFault(DisplayCall::Lock); fault != Result::Ok) return fault;
  if (lost_) return Result::SurfaceLost;
  if (locked_) return Result::Busy;
  locked_ = true;
  out.pixels = pixels_.data();
  out.pitch = pitch_;
  return Result::Ok;
}

Result Surface::unlock() {
  // Unlocking a surface that is not locked answers InvalidArgument.
  if (!locked_) return Result::InvalidArgument;
  locked_ = false;
  return Result::Ok;
}

Result Surface::fill(const Rect* area, std::uint32_t pixel) {
  if (Result fault = takeDisplayFault(DisplayCall::Fill); fault != Result::Ok) return fault;
  if (lost_) return Result::SurfaceLost;
  if (locked_) return Result::Busy;
  // A null area means the whole surface. An area lying wholly outside clips to empty and succeeds
  // without drawing; a fill never presents, even on the primary.
  const Rect target = area ? intersectSurfaceRects(*area, bounds()) : bounds();
  if (target.empty()) return Result::Ok;
  for (int y = target.top; y < target.bottom; ++y) fillPixelRow(address(target.left, y), target.width(), bytes_, pixel);
  return Result::Ok;
}

// The format must match exactly, and a keyed blit needs a source key. A destination or source area
// that is empty before clipping is InvalidArgument, whereas one that clips to nothing later still
// returns Ok.
Result Surface::blit(const Rect* destination, Surface& source, const Rect* sourceArea, std::uint32_t flags) {
  if (Result fault = takeDisplayFault(DisplayCall::Blit); fault != Result::Ok) return fault;
  if (lost_ || source.lost_) return Result::SurfaceLost;
  if (locked_ || source.locked_) return Result::Busy;
  if (source.format_ != format_) return Result::Unsupported;
  const bool keyed = (flags & blit_flag::KeySource) != 0;
  if (keyed && !source.colourKey_) return Result::InvalidArgument;
  const Rect dst = destination ? *destination : bounds();
  const Rect src = sourceArea ? *sourceArea : source.bounds();
  if (dst.empty() || src.empty()) return Result::InvalidArgument;

  // A blit within one surface reads the source rows as they were before it: those rows are
  // copied first (every source pixel read lies in the source area).
  const Rect readable = intersectSurfaceRects(src, source.bounds());
  std::vector<std::uint8_t> sourceRows;
  const std::uint8_t* sourcePixels = source.pixels_.data();
  int firstSourceRow = 0;  // the row sourcePixels starts with
  // Only the readable rows are copied. For example, if the readable rows are 10..19, sourceRows
  // holds 10 rows, firstSourceRow is 10, and sourceRow(12) points at the third copied row.
  if (&source == this && !readable.empty()) {
    const auto first = pixels_.begin() + static_cast<std::ptrdiff_t>(readable.top) * pitch_;
    sourceRows.assign(first, first + static_cast<std::ptrdiff_t>(readable.height()) * pitch_);
    sourcePixels = sourceRows.data();
    firstSourceRow = readable.top;
  }
  const auto sourceRow = [&](int y) {
    return sourcePixels + static_cast<std::ptrdiff_t>(y - firstSourceRow) * source.pitch_;
  };
  // The zero key is used only when keyed is set, and keyed already requires the source to have a
  // key.
  const ColourKey key = source.colourKey_.value_or(ColourKey{});

  Rect drawn;
  if (dst.width() == src.width() && dst.height() == src.height()) {
    // Same size: the part of the destination whose source lies inside the source surface.
    const int dx = src.left - dst.left, dy = src.top - dst.top;
    // The source surface's bounds moved into destination coordinates. For example, with src.left
    // 5, dst.left 0 and a source width of 20, destination columns 0..14 read source columns 5..19.
    // Because the sizes are equal, clipping the destination this way also clips the source area.
    const Rect sourceInDestination{-dx, -dy, source.width_ - dx, source.height_ - dy};
    drawn = intersectSurfaceRects(intersectSurfaceRects(dst, bounds()), sourceInDestination);
    // The empty() test skips the loop when the intersection is inverted, which would otherwise run
    // rows with a negative width.
    for (int y = drawn.top; !drawn.empty() && y < drawn.bottom; ++y) {
      const std::uint8_t* from = sourceRow(y + dy) + static_cast<std::ptrdiff_t>(drawn.left + dx) * bytes_;
      if (keyed)
        copyPixelRowKeyed(address(drawn.left, y), from, drawn.width(), bytes_, key.low, key.high);
      else
        std::memcpy(address(drawn.left, y), from, static_cast<std::size_t>(drawn.width() * bytes_));
    }
  } else {
    // Stretched: each destination pixel takes the source pixel its position maps to. The
    // mapping only grows, so the pixels whose source lies inside the source surface form one
    // rectangle.
    const Rect visible = intersectSurfaceRects(dst, bounds());
    const auto sourceColumn = [&](int x) {
      // Truncating scale in 64-bit. For example, a destination width of 200 over a source width of
      // 100 maps offset 7 to source column 0 + 700/200 = 3.
      return src.left + static_cast<int>(static_cast<std::int64_t>(x - dst.left) * src.width() / dst.width());
    };
    const auto sourceLine = [&](int y) {
      return src.top + static_cast<int>(static_cast<std::int64_t>(y - dst.top) * src.height() / dst.height());
    };
    std::vector<int> columns;
    int firstColumn = visible.left;
    // Keeps the source column of each visible destination column that lands inside the source. The
    // mapping never decreases, so the kept columns are contiguous, and firstColumn plus their
    // count describes them.
    for (int x = visible.left; x < visible.right; ++x) {
      const int sx = sourceColumn(x);
      if (sx < 0 || sx >= source.width_) continue;
      if (columns.empty()) firstColumn = x;
      columns.push_back(sx);
    }
    const int columnCount = static_cast<int>(columns.size());
    // Rows whose source line falls outside the source are skipped. drawn starts at the first
    // copied row and its bottom follows each copied row.
    for (int y = visible.top; columnCount > 0 && y < visible.bottom; ++y) {
      const int sy = sourceLine(y);
      if (sy < 0 || sy >= source.height_) continue;
      if (drawn.empty()) drawn = Rect{firstColumn, y, firstColumn + columnCount, y};
      drawn.bottom = y + 1;
      copyPixelRowMapped(address(firstColumn, y), sourceRow(sy), columns.data(), columnCount, bytes_, keyed, key.low,
                         key.high);
    }
  }
  // Only the primary presents, and only when something was actually written.
  if (kind_ == SurfaceKind::Primary && !drawn.empty()) presentArea(drawn);
  return Result::Ok;
}

Result Surface::flip() {
  if (Result fault = takeDisplayFault(DisplayCall::Flip); fault != Result::Ok) return fault;
  // This check comes before the lost check, so a surface without a back buffer answers Unsupported
  // even while lost.
  if (!back_) return Result::Unsupported;
  if (lost_ || back_->lost_) return Result::SurfaceLost;
  if (locked_ || back_->locked_) return Result::Busy;
  // Exchanging the vectors swaps the buffers themselves. Each surface keeps its own object, and
  // the toggle records which buffer is now in front.
  std::swap(pixels_, back_->pixels_);
  frontIsOriginal_ = !frontIsOriginal_;
  presentArea(bounds());
  return Result::Ok;
}

Result Surface::restore() {
  if (Result fault = takeDisplayFault(DisplayCall::Restore); fault != Result::Ok) return fault;
  // Only a lost surface is cleared; restoring a surface that is not lost keeps its pixels.
  if (lost_) {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    lost_ = false;
  }
  // Recursing restores the whole flipping chain in one call; the back buffer's restore asks
  // takeDisplayFault again.
  if (back_) return back_->restore();
  return Result::Ok;
}

void Surface::markLost() {
  // System-memory surfaces ignore this, so they never report SurfaceLost.
  if (memory_ == MemoryPlace::Video) lost_ = true;
}

Result Surface::getDcPixel(int x, int y, std::uint32_t& ref) {
  if (Result fault = takeDisplayFault(DisplayCall::DeviceContext); fault != Result::Ok) return fault;
  if (lost_) return Result::SurfaceLost;
  if (locked_) return Result::Busy;
  if (!contains(x, y)) return Result::InvalidArgument;
  ref = colourRef(colourAt(x, y));
  return Result::Ok;
}

Result Surface::setDcPixel(int x, int y, std::uint32_t ref) {
  if (Result fault = takeDisplayFault(DisplayCall::DeviceContext); fault != Result::Ok) return fault;
  if (lost_) return Result::SurfaceLost;
  if (locked_) return Result::Busy;
  if (!contains(x, y)) return Result::InvalidArgument;
  const Rgb colour = fromColourRef(ref);
  // Palette-indexed 8-bit surfaces store the index of the nearest palette colour; other formats
  // pack the colour into the format's bit layout.
  setPixel(x, y,
           (format_.flags & pixel_flag::PaletteIndexed8) ? nearestPaletteIndex(palette_, colour)
                                                          : packColour(format_, colour));
  return Result::Ok;
}

Result Surface::setClipper(std::shared_ptr<Clipper> clipper) {
  if (Result fault = takeDisplayFault(DisplayCall::SetClipper); fault != Result::Ok) return fault;
  // A null clipper is accepted and removes the binding, after which presentArea falls back to the
  // core's window.
  clipper_ = std::move(clipper);
  return Result::Ok;
}

Result Surface::attachZBuffer(std::shared_ptr<Surface> zBuffer) {
  if (Result fault = takeDisplayFault(DisplayCall::AttachZBuffer); fault != Result::Ok) return fault;
  // A null buffer detaches; otherwise it must be a ZBuffer surface of exactly this size, while its
  // format is not compared.
  if (zBuffer && (zBuffer->kind_ != SurfaceKind::ZBuffer || zBuffer->width_ != width_ ||
                  zBuffer->height_ != height_))
    return Result::InvalidArgument;
  zBuffer_ = std::move(zBuffer);
  return Result::Ok;
}

Rgb Surface::colourAt(int x, int y) const {
  const std::uint32_t value = pixelAt(x, y);
  // Only the low byte indexes the 256-entry palette.
  if (format_.flags & pixel_flag::PaletteIndexed8) return palette_[value & 0xFF];
  return unpackColour(format_, value);
}

std::uint32_t Surface::pixelAt(int x, int y) const {
  // Starting from zero leaves the unused high bytes clear for formats under 4 bytes. The copied
  // bytes keep host memory order, and coordinates are not bounds-checked here.
  std::uint32_t value = 0;
  std::memcpy(&value, address(x, y), static_cast<std::size_t>(bytes_));
  return value;
}

void Surface::setPixel(int x, int y, std::uint32_t pixel) {
  std::memcpy(address(x, y), &pixel, static_cast<std::size_t>(bytes_));
}

void Surface::presentArea(const Rect& area) {
  // A window handle of 0 means none, so a surface without a clipper, or with one that returns 0,
  // presents into the core's window, which is read under the mutex.
  WindowHandle window = clipper_ ? clipper_->window() : 0;
  if (!window) {
    std::lock_guard lock(core_->mutex);
    window = core_->window;
  }
  presentFrame(window, *this, area);
}

}  // namespace platform
