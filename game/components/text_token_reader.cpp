/*
 * Reads blank-separated tokens and numbers from a file through one fixed buffer. Open fills it,
 * and Refill moves the unread tail to the front and tops it up once fewer than kRefillBelow bytes
 * remain, keeping baseOffset_ as the file offset of the buffer's start. The value readers parse at
 * consumed_ without moving it, and the Skip modes then advance past the token, control bytes or
 * the rest of a line. '#' and ';' start comments that run to the line end.
 */
#include "game/components/text_token_reader.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "platform/files.h"

namespace game {

namespace {

constexpr unsigned char kTokenSpaceByte = 32;

bool IsTokenCommentStart(unsigned char c) { return c == '#' || c == ';'; }
bool IsTokenLineEnd(unsigned char c) { return c == '\r' || c == '\n'; }
// The blanks that the C runtime's number conversions pass over before a number.
bool IsTokenNumberLeadBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char TokenKeywordAsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

const char* SkipTokenNumberLeadBlanks(const char* text, const char* end) {
  while (text < end && IsTokenNumberLeadBlank(static_cast<unsigned char>(*text))) ++text;
  return text;
}

// Text that the exact, locale-free conversion does not take (hexadecimal, or beyond the
// range of a double) goes through the C runtime's own conversion in the C locale.
double ConvertTokenWithCLocale(const char* text, const char* end) {
  // Made once per process, so strtod_l reads with '.' as the decimal point whatever the global
  // locale is.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char copy[128];
  std::size_t n = 0;
  // The token is copied up to its first blank and at most 127 bytes, giving strtod_l a terminated
  // string; a longer token is cut there.
  while (n + 1 < sizeof copy && text + n < end && static_cast<unsigned char>(text[n]) > kTokenSpaceByte) {
    copy[n] = text[n];
    ++n;
  }
  copy[n] = '\0';
  return strtod_l(copy, nullptr, cLocale);
}

}  // namespace

bool WordMatchesKeyword(const char* word, const char* keyword) {
  for (; *keyword; ++word, ++keyword) {
    // A word longer than the keyword still matches once the keyword ends, so "sizes" matches
    // "size".
    if (TokenKeywordAsciiLower(*word) != TokenKeywordAsciiLower(*keyword)) return false;  // also at the word's end
  }
  return true;
}

TextTokenReader::TextTokenReader(const char* fileName) {
  if (!fileName) return;
  buffer_ = std::make_unique<unsigned char[]>(kBufferSize);
  Open(fileName);
}

TextTokenReader::~TextTokenReader() { Close(); }

int TextTokenReader::Open(const char* fileName) {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  baseOffset_ = 0;
  consumed_ = 0;
  length_ = 0;
  if (!fileName) return -1;
  file_ = platform::openFile(fileName, "rb");
  if (!file_) return -1;
  if (!buffer_) buffer_ = std::make_unique<unsigned char[]>(kBufferSize);
  // A read shorter than kBufferSize means the whole file is now buffered, which Refill takes as
  // the end.
  length_ = static_cast<int>(std::fread(buffer_.get(), 1, kBufferSize, file_));
  return fileno(file_);
}

void TextTokenReader::Close() {
  buffer_.reset();
  if (file_) std::fclose(file_);
  file_ = nullptr;
  baseOffset_ = 0;
  consumed_ = 0;
  length_ = 0;
}

int TextTokenReader::Refill() {
  const int remaining = length_ - consumed_;
  if (remaining >= kRefillBelow) return length_;
  // A short read marks the end of the file: nothing more is read.
  if (length_ < kBufferSize || !file_) return remaining;
  unsigned char* data = buffer_.get();
  if (remaining > 0) std::memmove(data, data + consumed_, static_cast<std::size_t>(remaining));
  const std::size_t got = std::fread(data + remaining, 1, static_cast<std::size_t>(kBufferSize - remaining), file_);
  // baseOffset_ grows by the bytes dropped from the front, staying the file offset of data[0].
  baseOffset_ += consumed_;
  consumed_ = 0;
  length_ = remaining + static_cast<int>(got);
  return length_;
}

bool TextTokenReader::RefillAtEnd() {
  if (consumed_ >= length_) Refill();
  return consumed_ < length_;
}

int TextTokenReader::SkipBlanks(int startState) {
  // startState 0 begins inside a comment, so the rest of the current line is dropped before any
  // blanks and comment lines that follow.
  bool inComment = startState == 0;
  int skipped = 0;
  while (consumed_ < length_) {
    const unsigned char c = buffer_[consumed_];
    if (inComment) {
      if (IsTokenLineEnd(c)) inComment = false;
    } else if (IsTokenCommentStart(c)) {
      inComment = true;
    } else if (c > kTokenSpaceByte) {
      break;
    }
    ++consumed_;
    ++skipped;
    // Refilling after each byte keeps the scan from stopping at the buffer's end while the file
    // has more.
    Refill();
  }
  return skipped > 0 ? skipped : Refill();
}

int TextTokenReader::SkipControls() {
  int skipped = 0;
  while (RefillAtEnd() && buffer_[consumed_] < kTokenSpaceByte) {
    ++consumed_;
    ++skipped;
  }
  return skipped;
}

int TextTokenReader::SkipToken() {
  int skipped = 0;
  bool blankSeen = false;
  while (RefillAtEnd()) {
    const unsigned char c = buffer_[consumed_];
    // A token and the blanks after it are passed, stopping on the next token's first byte;
    // starting on blanks only moves past them.
    if (c <= kTokenSpaceByte) {
      blankSeen = true;
    } else if (blankSeen) {
      break;
    }
    ++consumed_;
    ++skipped;
  }
  // A comment right after the token is dropped to its line end, together with the blanks after it.
  if (consumed_ < length_ && IsTokenCommentStart(buffer_[consumed_])) skipped += SkipBlanks(0);
  return skipped;
}

int TextTokenReader::Skip(int mode) {
  switch (mode) {
    case kSkipToNextLine:
      return SkipBlanks(0);
    case kSkipControls:
      return SkipControls();
    case kSkipToNextToken:
      return SkipToken();
    default:
      return 0;
  }
}

int TextTokenReader::ReadWord(char (&word)[kWordSize], int mode) {
  Refill();
  int copied = 0;
  // At most kMaxWordLength bytes are copied; a longer token leaves its tail for the next read.
  while (copied < kMaxWordLength && consumed_ + copied < length_ && buffer_[consumed_ + copied] > kTokenSpaceByte) {
    word[copied] = static_cast<char>(buffer_[consumed_ + copied]);
    ++copied;
  }
  word[copied] = '\0';
  if (mode == kPeek) return copied;
  consumed_ += copied;
  return copied + Skip(mode);
}

std::int32_t TextTokenReader::ParseInt() const {
  if (!buffer_) return 0;
  const char* end = reinterpret_cast<const char*>(buffer_.get()) + length_;
  const char* text = SkipTokenNumberLeadBlanks(reinterpret_cast<const char*>(buffer_.get()) + consumed_, end);
  bool negative = false;
  if (text < end && (*text == '+' || *text == '-')) negative = *text++ == '-';
  // Saturates at the int range instead of overflowing.
  constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT_MAX) + 1;
  std::int64_t magnitude = 0;
  for (; text < end && *text >= '0' && *text <= '9'; ++text) {
    // Digits stop adding once the magnitude reaches INT_MAX + 1, keeping it within int64. The
    // clamp and the cap below turn "-2147483648" into INT_MIN and "99999999999" into INT_MAX.
    if (magnitude < kLimit) magnitude = magnitude * 10 + (*text - '0');
  }
  if (magnitude > kLimit) magnitude = kLimit;
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(value > INT_MAX ? INT_MAX : value);
}

float TextTokenReader::ParseFloat() const {
  if (!buffer_) return 0.0f;
  const char* end = reinterpret_cast<const char*>(buffer_.get()) + length_;
  const char* text = SkipTokenNumberLeadBlanks(reinterpret_cast<const char*>(buffer_.get()) + consumed_, end);
  const char* number = text;
  bool negative = false;
  if (text < end && (*text == '+' || *text == '-')) negative = *text++ == '-';
  // from_chars takes no leading '+', so the sign is stripped here; a second sign or nothing after
  // a sign reads as 0.
  if (text == end || *text == '+' || *text == '-') return 0.0f;
  if (end - text >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return static_cast<float>(ConvertTokenWithCLocale(number, end));
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(text, end, value);
  // number still holds the sign, so strtod_l applies it and gives its own overflow or underflow
  // result.
  if (result.ec == std::errc::result_out_of_range) return static_cast<float>(ConvertTokenWithCLocale(number, end));
  if (result.ec != std::errc()) return 0.0f;
  return static_cast<float>(negative ? -value : value);
}

int TextTokenReader::ReadShort(std::int16_t* value, int mode) {
  Refill();
  *value = static_cast<std::int16_t>(ParseInt());
  return Skip(mode);
}

int TextTokenReader::ReadInt(std::int32_t* value, int mode) {
  Refill();
  *value = ParseInt();
  return Skip(mode);
}

int TextTokenReader::ReadFloat(float* value, int mode) {
  Refill();
  *value = ParseFloat();
  return Skip(mode);
}

template <typename Value>
int TextTokenReader::ReadValues(Value* values, int mode, int count, Value (TextTokenReader::*parse)() const) {
  // Array reads top the buffer up every this many values, so that long runs of numbers
  // never cross the end of the buffer.
  constexpr int kValuesPerRefill = 13;
  Refill();
  // The first value is parsed where reading stands, and each later one after SkipToken. For count
  // 3 on "1 2 3", it parses 1, skips to 2, then to 3, and Skip(mode) finally passes the 3.
  if (count > 0) values[0] = (this->*parse)();
  for (int i = 1, sinceRefill = 0; i < count; ++i) {
    SkipToken();
    values[i] = (this->*parse)();
    if (++sinceRefill == kValuesPerRefill) {
      Refill();
      sinceRefill = 0;
    }
  }
  return Skip(mode);
}

int TextTokenReader::ReadInts(std::int32_t* values, int mode, int count) {
  return ReadValues(values, mode, count, &TextTokenReader::ParseInt);
}

int TextTokenReader::ReadFloats(float* values, int mode, int count) {
  return ReadValues(values, mode, count, &TextTokenReader::ParseFloat);
}

int TextTokenReader::FindKeyword(const char* keyword, int mode) {
  if (!keyword) return -1;
  int total = 0;
  char word[kWordSize];
  for (;;) {
    // SkipBlanks(0) starts inside a comment, so for these modes the rest of the current line is
    // dropped first. Each loop therefore reads a line's first word, and with kSkipToNextLine
    // ReadWord's own skip does the same.
    if (mode != kSkipToNextLine) total += SkipBlanks(0);
    if (!RefillAtEnd()) return -1;
    total += ReadWord(word, mode);
    if (WordMatchesKeyword(word, keyword)) return total;
  }
}

}  // namespace game
