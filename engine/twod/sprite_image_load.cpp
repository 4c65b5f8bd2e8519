// Images made from pictures found by name, blank images and images sharing a surface.
#include <optional>
#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/assets/qx_images.h"
#include "engine/core/display_state.h"
#include "engine/core/qx_unloadable.h"
#include "engine/core/surface_ops.h"
#include "engine/twod/sprite_image.h"
#include "engine/twod/sprite_pixels.h"
#include "engine/twod/sprite_surfaces.h"

namespace {

// A loose picture: an entry of an .LSI list, a .BMP or an .LBI.
std::optional<QxDib> readLoosePicture(const std::string& path) {
  const std::string extension = QxPathSplit(path).extension;
  if (QxExtEquals(extension, ".LSI", 1)) {
    const auto listed = QxListImageOpen(path);
    return listed ? QxImageReadLbi(listed->image) : std::nullopt;
  }
  QxFileHandle file = QxFileOpen(path);
  const auto whole = QxFileSpan::rest(file.get());
  if (whole && QxExtEquals(extension, ".BMP", 1)) return QxBmpRead(*whole);
  if (whole && QxExtEquals(extension, ".LBI", 1)) return QxImageReadLbi(*whole);
  return std::nullopt;
}

// The picture of a name: a ".bmp" member of the image package, else the loose file of the
// image-file search. A picture that is not found or cannot be read is told with the file at fault.
std::optional<QxDib> readBitmap(const std::string& name) {
  const QxPictureSource source = QxPictureFind(name);
  std::optional<QxDib> dib;
  if (source.entry >= 0) {
    const auto member = QxPackageMember(kQxPackageImage, source.entry);
    if (member && QxExtEquals(source.extension, ".BMP", 1)) dib = QxImageReadBmp(*member);
  } else if (source.path.empty()) {
    QxPackageTellFailedLookup(kQxPackageImage, name);
    return std::nullopt;
  } else {
    dib = readLoosePicture(source.path);
  }
  if (!dib) QxTellUnloadableFileOnce(source.file);
  return dib;
}

// Copies a bitmap into a surface of its size, each colour converted to the surface's format.
bool copyBitmap(platform::Surface& surface, const QxDib& dib) {
  platform::Surface::Locked locked;
  if (QxLockWaiting(surface, locked, kQxSurfaceTries) != platform::Result::Ok) return false;
  const platform::PixelFormat& format = surface.format();
  const bool indexed = (format.flags & platform::pixel_flag::PaletteIndexed8) != 0;
  const int bytes = platform::bytesPerPixel(format);
  const int rows = surface.height(), columns = surface.width();
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* from = dib.rowFromTop(y);
    std::uint8_t* to = locked.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.pitch);
    for (int x = 0; x < columns; ++x) {
      const std::uint8_t* bgr = dib.bitsPerPixel == 8 ? &dib.palette[std::size_t{from[x]} * 4] : from + x * 3;
      const platform::Rgb colour{bgr[2], bgr[1], bgr[0]};
      QxPixelWrite(to, x, bytes,
                   indexed ? platform::nearestPaletteIndex(surface.palette(), colour)
                           : platform::packColour(format, colour));
    }
  }
  surface.unlock();
  return true;
}

void releaseSurface(QxImage& image) {
  image.surface.reset();
  if (image.surfaceIndex >= 0) QxSurfaceTableRelease(image.surfaceIndex);
  image.surfaceIndex = -1;
}

// Key black and whole rectangles: the state of a freshly made image.
void settle(QxImage& image) {
  QxImageSetColorKey(image, 0, 0, 0);
  QxImageSetSourceRect(image, nullptr);
  QxImageSetDestRect(image, nullptr);
}

}  // namespace

QxImage::~QxImage() { releaseSurface(*this); }

QxImagePtr QxImageNew() { return std::make_shared<QxImage>(); }

bool QxImageLoad(QxImage& image, const std::string& name, int placementFlags) {
  const auto dib = readBitmap(name);
  if (!dib) return false;
  releaseSurface(image);
  const int width = dib->width, height = dib->height < 0 ? -dib->height : dib->height;
  std::shared_ptr<platform::Surface> twin;
  if (g_display.driverIndex != 0) {
    image.surface = QxSurfaceCreateOwn(width, height);
  } else {
    image.surfaceIndex = QxSurfaceTableCreate(width, height, placementFlags);
    if (const QxSurfaceEntry* entry = QxSurfaceTableAt(image.surfaceIndex)) {
      image.surface = entry->surface;
      twin = entry->twin;
    }
  }
  if (!image.surface) {
    releaseSurface(image);
    return false;
  }
  if (twin) {
    if (copyBitmap(*twin, *dib))
      QxBlitWaiting(*image.surface, image.surface->bounds(), *twin, twin->bounds(), 0, kQxSurfaceTries);
  } else {
    copyBitmap(*image.surface, *dib);
  }
  image.width = width;
  image.height = height;
  settle(image);
  return true;
}

QxImagePtr QxImageCreateBlank(int width, int height) {
  QxImagePtr image = QxImageNew();
  image->surface = QxSurfaceCreateOwn(width, height);
  if (!image->surface) return image;
  image->width = width;
  image->height = height;
  settle(*image);
  return image;
}

QxImagePtr QxImageShare(const QxImage& original) {
  QxImagePtr image = QxImageNew();
  image->surface = original.surface;
  image->surfaceIndex = original.surfaceIndex;
  if (image->surfaceIndex >= 0) QxSurfaceTableAddRef(image->surfaceIndex);
  image->width = original.width;
  image->height = original.height;
  image->colourKey = original.colourKey;
  QxImageSetSourceRect(*image, nullptr);
  QxImageSetDestRect(*image, nullptr);
  return image;
}
