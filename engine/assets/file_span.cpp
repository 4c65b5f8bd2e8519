/*
 * Reads little-endian fields from a window of an open file. rest makes a span that runs from a
 * start offset to the end of the file, and from and part narrow a span to a sub-window over the
 * same FILE. Every read checks its offset and count against the span before seeking, so a span
 * never reads past its own end. Each read moves the file position that all spans over that file
 * share.
 */
#include "engine/assets/qx_assets.h"
#include "platform/files.h"

QxFileHandle QxFileOpen(std::string_view name) { return QxFileHandle(platform::openFile(name, "rb")); }

std::optional<QxFileSpan> QxFileSpan::rest(std::FILE* file, std::uint64_t start) {
  if (!file) return std::nullopt;
  const long position = std::ftell(file);
  // The caller's position is saved here and restored after the end is measured.
  if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
  const long end = std::ftell(file);
  if (std::fseek(file, position, SEEK_SET) != 0 || end < 0 || start > static_cast<std::uint64_t>(end))
    return std::nullopt;
  return QxFileSpan(file, start, static_cast<std::uint64_t>(end) - start);
}

bool QxFileSpan::read(std::uint64_t offset, void* out, std::size_t count) const {
  // Written as count > size_ - offset so that the sum cannot overflow; with size 10 and offset 8,
  // a count of 4 fails.
  if (offset > size_ || count > size_ - offset) return false;
  if (count == 0) return true;
  if (std::fseek(file_, static_cast<long>(start_ + offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, count, file_) == count;
}

bool QxFileSpan::readU32(std::uint64_t offset, std::uint32_t& value) const {
  unsigned char bytes[4];
  if (!read(offset, bytes, sizeof bytes)) return false;
  // Bytes are combined little-endian whatever the host order is.
  value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return true;
}

bool QxFileSpan::readI32(std::uint64_t offset, std::int32_t& value) const {
  std::uint32_t word;
  if (!readU32(offset, word)) return false;
  value = static_cast<std::int32_t>(word);
  return true;
}

std::optional<QxFileSpan> QxFileSpan::from(std::uint64_t offset) const {
  if (offset > size_) return std::nullopt;
  return QxFileSpan(file_, start_ + offset, size_ - offset);
}

std::optional<QxFileSpan> QxFileSpan::part(std::uint64_t offset, std::uint64_t size) const {
  if (offset > size_ || size > size_ - offset) return std::nullopt;
  return QxFileSpan(file_, start_ + offset, size);
}
