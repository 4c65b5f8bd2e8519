// The loader's file and window: opening, reading windows, sliding them, saved positions.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "library/debugcheck.h"
#include "library/floadman_impl.h"
#include "platform/files.h"

namespace vkt {

CFileLoadManImpl::CFileLoadManImpl(int size, int margin)
    : buffer_(static_cast<std::size_t>(std::max(size, 1)) + 2, '\0'),
      size_(std::max(size, 1)),
      margin_(std::max(margin, 1)),
      pos_(size_) {}

CFileLoadManImpl::~CFileLoadManImpl() { Close(); }

void CFileLoadManImpl::EmptyWindow() {
  std::fill(buffer_.begin(), buffer_.end(), '\0');
  len_ = 0;
  bytesRead_ = 0;
}

// Reads one window from `offset`. Its text ends at the first zero byte. A failed read leaves
// the window empty and marked as both the file's first and last window, so no scan slides on.
void CFileLoadManImpl::ReadWindowAt(std::int64_t offset) {
  EmptyWindow();
  windowStart_ = std::max<std::int64_t>(offset, 0);
  ssize_t r = 0;
  while (r < size_) {
    const ssize_t got = ::pread(_fp, window() + r, static_cast<std::size_t>(size_ - r), windowStart_ + r);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      r = got;
      break;
    }
    if (got == 0) break;
    r += got;
  }
  if (!KRO_CHECK(r>=0, "floadman")) {
    last_ = first_ = true;
    return;
  }
  bytesRead_ = r;
  len_ = std::find(window(), window() + r, '\0') - window();
  last_ = r < size_;
  first_ = windowStart_ == 0;
}

int CFileLoadManImpl::Open(const char* name) {
  Close();
  const std::optional<std::string> path = name ? platform::resolvePath(name) : std::nullopt;
  _fp = path ? ::open(path->c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (!KRO_CHECK(_fp!=-1, "floadman")) {
    state_ = FileState::OpenFailed;
    EmptyWindow();
    windowStart_ = 0;
    pos_ = 0;
    last_ = first_ = true;
    return 0;
  }
  state_ = FileState::Open;
  ReadWindowAt(0);
  pos_ = 0;
  return 1;
}

void CFileLoadManImpl::Close() {
  if (state_ != FileState::Open) return;
  ::close(_fp);
  _fp = -1;
  state_ = FileState::Closed;
  EmptyWindow();
  windowStart_ = 0;
  pos_ = 0;
  last_ = first_ = true;
}

int CFileLoadManImpl::Reset() {
  if (!IsOpen()) return 0;
  ReadWindowAt(0);
  pos_ = 0;
  return last_ ? 1 : 0;
}

void CFileLoadManImpl::PushPtr() { _lp_stack.push_back({windowStart_, pos_}); }

// The saved entry names its window by the window's file offset, so the window comes back
// whatever was read in between, also when it was the file's short last window.
void CFileLoadManImpl::PopPtr() {
  if (!KRO_CHECK(_lp_stack.size()>0, "floadman")) return;
  const SavedPosition saved = _lp_stack.back();
  _lp_stack.pop_back();
  if (saved.windowStart != windowStart_) ReadWindowAt(saved.windowStart);
  pos_ = std::clamp<std::int64_t>(saved.pos, -1, len_);
}

void CFileLoadManImpl::FilterBuf(int dir) {
  if (dir == 1)
    SlideForward();
  else if (dir == -1)
    SlideBackward();
}

// When fewer than margin bytes are left, the window restarts at the read position's byte; at
// the end of the window's text it restarts after the bytes read, passing over whatever followed
// a zero byte.
void CFileLoadManImpl::SlideForward() {
  if (last_ || remaining() >= margin_) return;
  const std::int64_t next = pos_ >= len_ ? windowStart_ + bytesRead_ : fileOffset();
  ReadWindowAt(next);
  pos_ = 0;
}

void CFileLoadManImpl::SlideBackward() {
  if (first_ || pos_ >= margin_) return;
  ReloadBehind();
}

// The read position's byte becomes the window's last byte, or, when the file's start is
// nearer, the window starts at offset 0. From before the window this is the byte in front of it.
void CFileLoadManImpl::ReloadBehind() {
  if (first_) return;
  const std::int64_t byte = fileOffset();
  ReadWindowAt(std::max<std::int64_t>(0, byte - (size_ - 1)));
  pos_ = std::clamp<std::int64_t>(byte - windowStart_, -1, len_);
}

void CFileLoadManImpl::MoveTo(std::int64_t offset) {
  if (offset < windowStart_ || offset > windowStart_ + len_) ReadWindowAt(offset);
  pos_ = std::clamp<std::int64_t>(offset - windowStart_, -1, len_);
}

// `count` bytes of the file from `offset`, taken from the window when it holds them; bytes that
// cannot be read are zero.
void CFileLoadManImpl::CopyFileText(std::int64_t offset, char* out, std::size_t count) const {
  if (offset >= windowStart_ && offset + static_cast<std::int64_t>(count) <= windowStart_ + bytesRead_) {
    std::memcpy(out, window() + (offset - windowStart_), count);
    return;
  }
  std::size_t copied = 0;
  while (copied < count && _fp >= 0) {
    const ssize_t got = ::pread(_fp, out + copied, count - copied, offset + static_cast<std::int64_t>(copied));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    copied += static_cast<std::size_t>(got);
  }
  std::memset(out + copied, 0, count - copied);
}

}  // namespace vkt
