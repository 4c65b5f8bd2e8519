/*
 * Converts between the stored byte encodings and Unicode by splitting text into one- or two-byte
 * character codes and passing each code through iconv to or from UTF-32LE. Converters are opened
 * lazily per encoding and direction, kept in two tables indexed by the enum value, and used only
 * under one mutex. A failure yields 0 or an empty string, which textToUnicode turns into U+FFFD.
 */
#include "platform/text_encoding.h"

#include <iconv.h>

#include <array>
#include <mutex>

namespace platform {
namespace {

const char* codePageName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Big5: return "CP950";
    case TextEncoding::Gb2312: return "CP936";
    case TextEncoding::Western: return "CP1252";
  }
  // A value outside the three enumerators falls back to the Western code page.
  return "CP1252";
}

// One converter per encoding and direction, opened on first use and kept; iconv state is not
// shared between threads, so conversions take the lock.
std::mutex converterMutex;
// The same value iconv_open returns on failure also marks a slot as unopened, so a failed open is
// tried again on the next call.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
std::array<iconv_t, 3> converters{kNoConverter, kNoConverter, kNoConverter};
std::array<iconv_t, 3> encoders{kNoConverter, kNoConverter, kNoConverter};

iconv_t converter(TextEncoding encoding) {
  iconv_t& slot = converters[static_cast<std::size_t>(encoding)];
  if (slot == kNoConverter) slot = iconv_open("UTF-32LE", codePageName(encoding));
  return slot;
}

iconv_t encoder(TextEncoding encoding) {
  iconv_t& slot = encoders[static_cast<std::size_t>(encoding)];
  if (slot == kNoConverter) slot = iconv_open(codePageName(encoding), "UTF-32LE");
  return slot;
}

}  // namespace

char32_t characterToUnicode(std::uint32_t code, TextEncoding encoding) {
  // ASCII passes through without iconv.
  if (code < 0x80) return code;
  char bytes[2];
  std::size_t length = 0;
  // Codes above 0xFF are sent as lead byte then trail byte, so 0xA440 becomes 0xA4, 0x40. The
  // Western code page has no two-byte codes, and nothing above 0xFFFF is a code.
  if (code > 0xFF) {
    if (code > 0xFFFF || encoding == TextEncoding::Western) return 0;
    bytes[length++] = static_cast<char>(code >> 8);
  }
  bytes[length++] = static_cast<char>(code & 0xFF);

  std::lock_guard lock(converterMutex);
  iconv_t cd = converter(encoding);
  if (cd == kNoConverter) return 0;
  // Converters are reused, so their shift state is reset before each character.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  unsigned char out[8] = {};
  char* in = bytes;
  char* to = reinterpret_cast<char*>(out);
  std::size_t inLeft = length, outLeft = sizeof out;
  // Success means all input was taken and exactly one 4-byte UTF-32LE unit came out.
  if (iconv(cd, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
      outLeft != sizeof out - 4)
    return 0;
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
}

std::uint32_t nextCharacterCode(std::string_view text, TextEncoding encoding, std::size_t& length) {
  length = 0;
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80 || encoding == TextEncoding::Western || text.size() < 2) {
    length = 1;
    return lead;
  }
  length = 2;
  // In Big5, the bytes A4 40 give code 0xA440 and length 2. A lead byte at the very end gives
  // length 1, and empty text gives length 0.
  return static_cast<std::uint32_t>(lead) << 8 | static_cast<unsigned char>(text[1]);
}

std::u32string textToUnicode(std::string_view text, TextEncoding encoding) {
  std::u32string result;
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); at += length) {
    const std::uint32_t code = nextCharacterCode(text.substr(at), encoding, length);
    const char32_t unicode = characterToUnicode(code, encoding);
    // A 0 result for code 0 is a real NUL and is kept; a 0 for any other code means failure and
    // becomes U+FFFD.
    result.push_back(unicode || code == 0 ? unicode : U'\uFFFD');
  }
  return result;
}

std::string unicodeToText(char32_t codePoint, TextEncoding encoding) {
  if (codePoint < 0x80) return std::string(1, static_cast<char>(codePoint));
  if (codePoint > 0x10FFFF) return {};
  // The code point as UTF-32LE; the fourth byte is always 0 because anything up to 0x10FFFF fits
  // in 21 bits.
  char in[4] = {static_cast<char>(codePoint & 0xFF), static_cast<char>(codePoint >> 8 & 0xFF),
                static_cast<char>(codePoint >> 16 & 0xFF), 0};
  std::lock_guard lock(converterMutex);
  iconv_t cd = encoder(encoding);
  if (cd == kNoConverter) return {};
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char out[8] = {};
  char* from = in;
  char* to = out;
  std::size_t inLeft = sizeof in, outLeft = sizeof out;
  if (iconv(cd, &from, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return {};
  const std::size_t length = sizeof out - outLeft;
  // Only what the engine splits as one character: a single byte, or a lead byte and one more.
  const bool single = length == 1 && static_cast<unsigned char>(out[0]) >= 0x80 && encoding == TextEncoding::Western;
  const bool pair = length == 2 && static_cast<unsigned char>(out[0]) >= 0x80 && encoding != TextEncoding::Western;
  return single || pair ? std::string(out, length) : std::string{};
}

std::u32string utf8ToUnicode(std::string_view utf8) {
  std::u32string result;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    // Below 0x80 is one byte, 0xF0-0xF4 four, other leads from 0xE0 three, and 0xC2 and up two.
    // 0x80-0xC1 give 0, which rules out stray continuation bytes and overlong two-byte forms.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && at + static_cast<std::size_t>(length) <= utf8.size();
    for (int i = 1; valid && i < length; ++i) {
      const auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]);
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    const char32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
    // Rejects overlong three- and four-byte forms, values beyond 0x10FFFF and surrogates. A
    // failure advances one byte, so a cut-off "E2 82" yields two U+FFFD.
    valid = valid && code >= smallest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) {
      result.push_back(U'\uFFFD');
      ++at;
      continue;
    }
    result.push_back(code);
    at += static_cast<std::size_t>(length);
  }
  return result;
}

}  // namespace platform
