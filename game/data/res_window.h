// The resource reader's window over a file: 61,440 bytes, read record by record. Once the
// position has passed the window's half, the unread rest moves to the start and the window
// is topped up from the file, so a record of at most half the window always lies inside it;
// longer records are refused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace game {

class ResWindow {
 public:
  static constexpr std::size_t kSize = 61440;
  static constexpr std::size_t kRecordMax = kSize / 2;

  // `file` stands at the first byte to read; `bytesInFile` bytes follow it.
  ResWindow(std::FILE* file, std::uint64_t bytesInFile);

  // The bytes a record may take from the current position: at most kRecordMax.
  std::span<const std::uint8_t> RecordBytes() const;
  // Moves past a record of `count` bytes, then slides when past the half.
  void Consume(std::size_t count);
  void SlideWhenPastHalf();
  // Unread bytes in the window and in the file.
  std::uint64_t BytesLeft() const { return filled_ - position_ + fileLeft_; }
  // True once a read of the file failed; the window's bytes are then no longer the file's.
  bool ReadFailed() const { return readFailed_; }

 private:
  void TopUp();

  std::FILE* file_;
  std::uint64_t fileLeft_;
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool readFailed_ = false;
};

}  // namespace game
