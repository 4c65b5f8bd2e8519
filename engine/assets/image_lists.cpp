// Image lists (a count and an offset table in front of the images, addressed by number), and
// where a picture of the 2D image code is read from.
#include "engine/assets/qx_images.h"

namespace {
constexpr std::uint64_t kTableOffset = 8;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a base name ends in the two digits of an image number.
bool endsInNumber(const std::string& base) {
  return base.size() >= 2 && isDigit(base[base.size() - 2]) && isDigit(base[base.size() - 1]);
}
}  // namespace

std::string QxListFileOf(std::string_view path) {
  QxPathParts parts = QxPathSplit(path);
  if (!endsInNumber(parts.base)) return std::string(path);
  parts.base.resize(parts.base.size() - 2);
  return QxPathJoin(parts);
}

// Only what the number needs is checked against the file: its entry of the offset table and
// the start of its image. A count larger than the table is no reason to refuse the images
// the list does hold.
std::optional<QxFileSpan> QxListImageAt(const QxFileSpan& list, int number) {
  std::int32_t count = 0, offset = 0;
  if (!list.readI32(4, count) || number < 0 || number >= count ||
      !list.readI32(kTableOffset + 4 * std::uint64_t(number), offset) || offset < 0 ||
      std::uint64_t(offset) >= list.size())
    return std::nullopt;
  return list.from(static_cast<std::uint64_t>(offset));
}

std::optional<QxOpenImage> QxListImageOpen(std::string_view path) {
  const QxPathParts parts = QxPathSplit(path);
  const std::string& base = parts.base;
  if (!endsInNumber(base)) return std::nullopt;
  const int number = (base[base.size() - 2] - '0') * 10 + (base[base.size() - 1] - '0');
  QxFileHandle file = QxFileOpen(QxListFileOf(path));
  const auto list = QxFileSpan::rest(file.get());
  if (!list) return std::nullopt;
  auto image = QxListImageAt(*list, number);
  if (!image) return std::nullopt;
  return QxOpenImage{std::move(file), *image};
}

QxPictureSource QxPictureFind(std::string_view name) {
  QxPictureSource source;
  source.entry = QxPackageFind(kQxPackageImage, name, source.extension, kQxAssetImage);
  if (source.entry >= 0) {
    source.file = QxPackageFilePath(kQxPackageImage);
  } else if (QxFindImageFile(source.path, name)) {
    const bool listed = QxExtEquals(QxPathSplit(source.path).extension, ".LSI", 1) == 1;
    source.file = listed ? QxListFileOf(source.path) : source.path;
  }
  return source;
}
