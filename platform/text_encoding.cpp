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
  return "CP1252";
}

// One converter per encoding, opened on first use and kept; iconv state is not shared
// between threads, so conversions take the lock.
std::mutex converterMutex;
std::array<iconv_t, 3> converters{reinterpret_cast<iconv_t>(-1), reinterpret_cast<iconv_t>(-1),
                                  reinterpret_cast<iconv_t>(-1)};

iconv_t converter(TextEncoding encoding) {
  iconv_t& slot = converters[static_cast<std::size_t>(encoding)];
  if (slot == reinterpret_cast<iconv_t>(-1)) slot = iconv_open("UTF-32LE", codePageName(encoding));
  return slot;
}

}  // namespace

char32_t characterToUnicode(std::uint32_t code, TextEncoding encoding) {
  if (code < 0x80) return code;
  char bytes[2];
  std::size_t length = 0;
  if (code > 0xFF) {
    if (code > 0xFFFF || encoding == TextEncoding::Western) return 0;
    bytes[length++] = static_cast<char>(code >> 8);
  }
  bytes[length++] = static_cast<char>(code & 0xFF);

  std::lock_guard lock(converterMutex);
  iconv_t cd = converter(encoding);
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  unsigned char out[8] = {};
  char* in = bytes;
  char* to = reinterpret_cast<char*>(out);
  std::size_t inLeft = length, outLeft = sizeof out;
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
  return static_cast<std::uint32_t>(lead) << 8 | static_cast<unsigned char>(text[1]);
}

std::u32string textToUnicode(std::string_view text, TextEncoding encoding) {
  std::u32string result;
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); at += length) {
    const std::uint32_t code = nextCharacterCode(text.substr(at), encoding, length);
    const char32_t unicode = characterToUnicode(code, encoding);
    result.push_back(unicode || code == 0 ? unicode : U'\uFFFD');
  }
  return result;
}

}  // namespace platform
