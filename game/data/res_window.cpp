/*
 * Implements the sliding window over a file: the constructor fills it, Consume moves the position
 * on, and once it passes the half SlideWhenPastHalf shifts the unread bytes to the front and TopUp
 * refills from the file, counting fileLeft_ down.
 */
#include "game/data/res_window.h"

#include <algorithm>
#include <cstring>

namespace game {

ResWindow::ResWindow(std::FILE* file, std::uint64_t bytesInFile) : file_(file), fileLeft_(bytesInFile), bytes_(kSize) {
  TopUp();
}

void ResWindow::TopUp() {
  // Reads only the free space after the filled bytes, and never more than the file still holds.
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kSize - filled_, fileLeft_));
  if (wanted == 0) return;
  const std::size_t got = std::fread(bytes_.data() + filled_, 1, wanted, file_);
  filled_ += got;
  fileLeft_ -= got;
  if (got != wanted) readFailed_ = true;
}

std::span<const std::uint8_t> ResWindow::RecordBytes() const {
  // Clamped to the filled bytes, so near the file's end the span is shorter than kRecordMax.
  return std::span<const std::uint8_t>(bytes_).subspan(position_, std::min(kRecordMax, filled_ - position_));
}

void ResWindow::Consume(std::size_t count) {
  position_ += std::min(count, filled_ - position_);
  SlideWhenPastHalf();
}

void ResWindow::SlideWhenPastHalf() {
  if (position_ <= kRecordMax) return;
  std::memmove(bytes_.data(), bytes_.data() + position_, filled_ - position_);
  filled_ -= position_;
  position_ = 0;
  TopUp();
}

}  // namespace game
