// Finding a texture's bytes by name and decoding them into plain rows.
#include <cstring>

#include "engine/assets/texture_image.h"

// listed reports whether the package has an entry for the name, and is set even when the member
// cannot be got. The source carries no file handle; its bytes are the package member's.
std::optional<QxTextureSource> QxTextureSourcePackaged(int slot, std::string_view name, int kind, bool* listed) {
  std::string extension;
  const int entry = QxPackageFind(slot, name, extension, kind);
  if (listed) *listed = entry >= 0;
  if (entry < 0) return std::nullopt;
  auto member = QxPackageMember(slot, entry);
  if (!member) return std::nullopt;
  return QxTextureSource{nullptr, *member, extension};
}

// probe fills path and returns nonzero when found. The extension is lowercased so ".BMP" matches
// ".bmp". found is set before any opening, to the list file for .lst or to the path otherwise, so
// callers can name a file that was found but fails.
std::optional<QxTextureSource> QxTextureSourceLoose(std::string_view name,
                                                    int (*probe)(std::string&, std::string_view),
                                                    std::string* found) {
  std::string path;
  if (!probe(path, name)) return std::nullopt;
  std::string extension = QxPathSplit(path).extension;
  QxNameToLower(extension);
  if (found) *found = extension == ".lst" ? QxListFileOf(path) : path;
  if (extension == ".lst") {
    auto listed = QxListImageOpen(path);
    if (!listed) return std::nullopt;
    return QxTextureSource{std::move(listed->file), listed->image, extension};
  }
  QxFileHandle file = QxFileOpen(path);
  auto whole = QxFileSpan::rest(file.get());
  if (!whole) return std::nullopt;
  return QxTextureSource{std::move(file), *whole, extension};
}

namespace {

// A negative height is made positive. Rows are copied in stored order, without flipping, and any
// stride padding is dropped. At 24 bits, a width of 10 copies 30 bytes of each row.
QxTextureImage fromDib(const QxDib& dib) {
  QxTextureImage image;
  image.width = dib.width;
  image.height = dib.height < 0 ? -dib.height : dib.height;
  image.bitsPerPixel = dib.bitsPerPixel;
  image.paletteCount = dib.bitsPerPixel == 8 ? dib.paletteCount : 0;
  image.palette = dib.palette;
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(dib.bitsPerPixel / 8);
  image.rows.resize(rowBytes * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&image.rows[rowBytes * static_cast<std::size_t>(y)], &dib.bits[dib.stride * static_cast<std::size_t>(y)],
                rowBytes);
  return image;
}

// Only level 0 is decoded. An 8-bit image takes all 256 palette entries.
std::optional<QxTextureImage> fromLbm(const QxFileSpan& span) {
  const auto header = QxLbmReadHeader(span);
  if (!header) return std::nullopt;
  auto level = QxLbmReadLevel(span, *header, 0);
  if (!level) return std::nullopt;
  QxTextureImage image;
  image.width = header->width;
  image.height = header->height;
  image.bitsPerPixel = header->bitsPerPixel;
  image.paletteCount = header->bitsPerPixel == 8 ? 256 : 0;
  image.palette = header->palette;
  image.rows = std::move(*level);
  return image;
}

std::optional<QxTextureImage> fromDibResult(const std::optional<QxDib>& dib) {
  if (!dib) return std::nullopt;
  return fromDib(*dib);
}

}  // namespace

// A listed entry is decoded by the format found in its bytes. An LBM entry in a list gives nothing
// here; only the mip-mapped loader reads those. Extensions are matched exactly as given.
std::optional<QxTextureImage> QxTextureDecode(const QxTextureSource& source) {
  if (source.extension == ".lst") {
    const QxImageFormat format = QxImageFormatAt(source.image);
    if (format == QxImageFormat::Bmp) return fromDibResult(QxBmpRead(source.image));
    if (format == QxImageFormat::Lbt) return fromDibResult(QxImageReadLbi(source.image));
    return std::nullopt;
  }
  if (source.extension == ".bmp") return fromDibResult(QxBmpRead(source.image));
  if (source.extension == ".lbt") return fromDibResult(QxImageReadLbi(source.image));
  if (source.extension == ".lbm") return fromLbm(source.image);
  return std::nullopt;
}
