/*
 * Walks text one character at a time with DbcsCharBytes, either counting characters or copying a
 * range of them chosen by 1-based index.
 */
#include "game/interface/dbcs_text.h"

#include <cstring>

namespace game {
namespace {

// The bytes of the character that starts at text (1 or 2; a lone lead byte is 1).
std::size_t DbcsCharBytes(const unsigned char* text) {
  // Bytes {0xB0, 0x41, 0} form one two-byte character, while {0xB0, 0} form one one-byte
  // character, so no walk ever steps past the terminator.
  return *text > 160 && text[1] != '\0' ? 2 : 1;
}

}  // namespace

int CountDbcsChars(const char* text) {
  if (!text) return 0;
  int count = 0;
  for (auto* next = reinterpret_cast<const unsigned char*>(text); *next; next += DbcsCharBytes(next)) ++count;
  return count;
}

int CopyDbcsCharRange(char* out, std::size_t capacity, const char* text, int first, int last) {
  if (!out || !text || capacity == 0 || first < 1 || (last != -1 && last < first)) return 0;
  if (last == -1) last = first;
  auto* next = reinterpret_cast<const unsigned char*>(text);
  for (int index = 1; index < first; ++index) {
    if (!*next) break;
    next += DbcsCharBytes(next);
  }
  if (!*next) return -1;
  std::size_t written = 0;
  // A last beyond the text simply stops the copy at the text's end.
  for (int index = first; index <= last && *next; ++index) {
    const std::size_t bytes = DbcsCharBytes(next);
    // One byte stays for the terminator: with capacity 4 and two two-byte characters, 2 + 2 + 1
    // exceeds 4, so only the first is copied.
    if (written + bytes + 1 > capacity) break;
    std::memcpy(out + written, next, bytes);
    written += bytes;
    next += bytes;
  }
  out[written] = '\0';
  return 1;
}

}  // namespace game
