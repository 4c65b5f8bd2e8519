// The loader's scans: separators, words with their comments, lines, searches and numbers.
// Every forward scan slides the window forward before it starts and every backward scan slides
// it backward, so a word shorter than the margin never straddles a window boundary.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "library/debugcheck.h"
#include "library/floadman_impl.h"

namespace vkt {
namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Separator skips also pass over zero bytes, such as the guard bytes around the window.
bool isSeparatorOrZero(char c) { return c == '\0' || isSeparator(c); }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
// The white space that the C library's number conversions skip.
bool isCWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void CFileLoadManImpl::AddRemarksSymbol(const char* symbol) {
  if (!KRO_CHECK(symbol!=nullptr && symbol[0]!='\0', "floadman")) return;
  remarks_.emplace_back(symbol);
}

// The index of the first remark symbol that starts at the window index, or -1. The window text
// is zero-terminated, so a comparison never reads past it.
int CFileLoadManImpl::RemarkAt(std::int64_t index) const {
  for (std::size_t i = 0; i < remarks_.size(); ++i)
    if (std::strncmp(window() + index, remarks_[i].c_str(), remarks_[i].size()) == 0) return static_cast<int>(i);
  return -1;
}

int CFileLoadManImpl::SkipSeparatorNext() {
  for (;;) {
    if (End()) return -1;
    SlideForward();
    while (pos_ < len_ && isSeparatorOrZero(byteAt(pos_))) ++pos_;
    if (pos_ < len_) return 1;
  }
}

int CFileLoadManImpl::SkipSeparatorPrev() {
  for (;;) {
    if (Begin()) return -1;
    SlideBackward();
    while (pos_ >= 0 && isSeparatorOrZero(byteAt(pos_))) --pos_;
    if (pos_ >= 0) return 1;
  }
}

// One pass of the forward word skip: passes the next word, cut at a remark symbol, and the
// comment after it. True when a word was passed; a comment alone does not count.
bool CFileLoadManImpl::PassWordForward(bool keep, std::int64_t* wordStart) {
  SkipSeparatorNext();
  SlideForward();
  const std::int64_t start = pos_;
  int remark = -1;
  while (pos_ < len_ && !isSeparator(byteAt(pos_)) && (remark = RemarkAt(pos_)) < 0) ++pos_;
  const bool passed = pos_ > start;
  if (passed) {
    if (keep) curWord_.assign(window() + start, static_cast<std::size_t>(pos_ - start));
    if (wordStart) *wordStart = windowStart_ + start;
  }
  if (remark >= 0) SkipLineNext(1);
  return passed;
}

int CFileLoadManImpl::SkipWordNext(int count, bool keep) {
  for (int passed = 0; passed < count && !End();)
    if (PassWordForward(keep, nullptr)) ++passed;
  return End() ? -1 : 1;
}

// Looks from the read position back to the line start for a remark symbol; when there is one,
// the read position goes to the byte before it. A line that begins before the window is seen by
// reloading the window once so that the read position is its last byte.
bool CFileLoadManImpl::CommentBehind() {
  if (remarks_.empty() || pos_ < 0) return false;
  for (bool reloaded = false;; reloaded = true) {
    std::int64_t p = pos_;
    for (; p >= 0 && !isLineEnd(byteAt(p)); --p) {
      if (RemarkAt(p) >= 0) {
        pos_ = p - 1;
        return true;
      }
    }
    if (p >= 0 || first_ || reloaded || pos_ >= size_ - 1) return false;
    ReloadBehind();
  }
}

// One pass of the backward word skip; true when a word was passed. A comment found behind the
// read position is passed and does not count.
bool CFileLoadManImpl::PassWordBackward(bool keep) {
  SkipSeparatorPrev();
  SlideBackward();
  if (CommentBehind()) return false;
  const std::int64_t end = pos_;
  while (pos_ >= 0 && !isSeparator(byteAt(pos_))) --pos_;
  const bool passed = end > pos_;
  if (passed && keep) curWord_.assign(window() + pos_ + 1, static_cast<std::size_t>(end - pos_));
  return passed;
}

int CFileLoadManImpl::SkipWordPrev(int count, bool keep) {
  for (int passed = 0; passed < count && !Begin();)
    if (PassWordBackward(keep)) ++passed;
  return Begin() ? -1 : 1;
}

int CFileLoadManImpl::SkipLineNext(int count) {
  for (int passed = 0; passed < count && !End();) {
    SlideForward();
    while (pos_ < len_ && !isLineEnd(byteAt(pos_))) ++pos_;
    if (pos_ >= len_) continue;
    ++pos_;
    SlideForward();  // a CR LF pair split by the window's end is still one line end
    if (pos_ < len_ && isLineEnd(byteAt(pos_))) ++pos_;
    ++passed;
  }
  return End() ? -1 : 1;
}

// Each pass stops two bytes before the line end it finds: over a CR LF pair onto the last
// character of the line before.
int CFileLoadManImpl::SkipLinePrev(int count) {
  for (int passed = 0; passed < count && !Begin();) {
    SlideBackward();
    --pos_;
    while (pos_ >= 0 && !isLineEnd(byteAt(pos_))) --pos_;
    if (pos_ < 0) continue;
    if (pos_ < 2) ReloadBehind();
    pos_ = std::max<std::int64_t>(pos_ - 2, -1);
    ++passed;
  }
  return Begin() ? -1 : 1;
}

// The copy drops its last two bytes: the CR LF of a line end, or whatever two bytes end it.
int CFileLoadManImpl::GetLine(char* buffer, int len, int count) {
  const std::int64_t p_s = std::max<std::int64_t>(fileOffset(), 0);
  SkipLineNext(count);
  const std::int64_t p_e = fileOffset();
  if (!buffer || len <= 0) return 1;
  buffer[0] = '\0';
  if (!KRO_CHECK(p_e>=p_s, "floadman")) return 1;
  const std::int64_t n = std::min<std::int64_t>(p_e - p_s, len);
  if (n < 2) return 1;
  CopyFileText(p_s, buffer, static_cast<std::size_t>(n));
  buffer[n - 2] = '\0';
  return 1;
}

// Words are cut as the word skip cuts them, at a separator or a remark symbol; the scan of the
// line slides the window as it goes, so a line longer than the window is read whole, and each
// word shorter than the window's margin whole too.
int CFileLoadManImpl::ReadLineWords(std::vector<std::string>& words) {
  words.clear();
  for (;;) {
    if (SkipSeparatorNext() < 0) return 0;
    SlideForward();
    if (RemarkAt(pos_) < 0) break;
    SkipLineNext(1);
  }
  for (;;) {
    SlideForward();
    while (pos_ < len_ && (byteAt(pos_) == ' ' || byteAt(pos_) == '\t')) ++pos_;
    if (pos_ >= len_) {
      if (End()) break;
      continue;
    }
    // Blanks may have brought the read position near the window's end: the window slides
    // before the word, as the word skip's does, so that the word lies whole in it.
    SlideForward();
    if (isLineEnd(byteAt(pos_)) || RemarkAt(pos_) >= 0) {
      SkipLineNext(1);
      break;
    }
    const std::int64_t start = pos_;
    while (pos_ < len_ && !isSeparator(byteAt(pos_)) && RemarkAt(pos_) < 0) ++pos_;
    words.emplace_back(window() + start, static_cast<std::size_t>(pos_ - start));
  }
  return static_cast<int>(words.size());
}

// Looks at the next word and comes back; true when there was one before the file's end.
bool CFileLoadManImpl::PeekWord() {
  PushPtr();
  bool found = false;
  while (!found && !End()) found = PassWordForward(true, nullptr);
  PopPtr();
  return found;
}

const char* CFileLoadManImpl::GetCurWord() {
  PeekWord();
  return curWord_.c_str();
}

const char* CFileLoadManImpl::SeekWordNext(const char* word, const char* stop) {
  if (!word) return nullptr;
  while (!End()) {
    std::int64_t wordStart = 0;
    if (!PassWordForward(true, &wordStart)) continue;
    if (curWord_ == word) {
      MoveTo(wordStart);
      return window() + pos_;
    }
    if (stop && curWord_ == stop) return nullptr;
  }
  return nullptr;
}

const char* CFileLoadManImpl::SeekWordPrev(const char* word, const char* stop) {
  if (!word) return nullptr;
  while (!Begin()) {
    if (!PassWordBackward(true)) continue;
    if (curWord_ == word) {
      SkipSeparatorNext();
      return window() + pos_;
    }
    if (stop && curWord_ == stop) return nullptr;
  }
  return nullptr;
}

// Numbers convert from the read position as the C library's atoi and atof do (leading white
// space, then leading digits, else 0), before the word or any comment after it is passed. The
// white space is looked past in the file, not only in the window, so a number after a long run
// of blanks or near the window's end converts whole; then the read position comes back.
template <typename Convert>
auto CFileLoadManImpl::ConvertAtReadPosition(Convert convert) {
  PushPtr();
  for (;;) {
    SlideForward();
    while (pos_ < len_ && isCWhiteSpace(byteAt(pos_))) ++pos_;
    if (pos_ < len_ || last_ || len_ < bytesRead_) break;  // a zero byte ends the text
  }
  if (pos_ < len_) SlideForward();
  const auto value = convert(window() + pos_);
  PopPtr();
  SkipWordNext(1, false);
  return value;
}

int CFileLoadManImpl::ReadInt() {
  return ConvertAtReadPosition([](const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); });
}

float CFileLoadManImpl::ReadFloat() {
  return ConvertAtReadPosition([](const char* text) { return std::strtof(text, nullptr); });
}

const std::string& CFileLoadManImpl::ReadWord() {
  SkipWordNext(1, true);
  return curWord_;
}

}  // namespace vkt
