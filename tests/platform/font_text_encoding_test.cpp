#include <gtest/gtest.h>

#include "platform/text_encoding.h"

namespace {

using platform::TextEncoding;

TEST(TextEncoding, CharacterCodesDecodeByTheirCodePage) {
  struct Case {
    std::uint32_t code;
    TextEncoding encoding;
    char32_t expected;
  };
  const Case cases[] = {
      {'A', TextEncoding::Big5, U'A'},           {0xA4A4, TextEncoding::Big5, U'\u4E2D'},  // the character for "middle"
      {0xA440, TextEncoding::Big5, U'\u4E00'},                                        // "one", the first Big5 character
      {0xD6D0, TextEncoding::Gb2312, U'\u4E2D'},                                      // "middle" in GB2312
      {0x80, TextEncoding::Western, U'\u20AC'},                                       // the euro sign of code page 1252
      {0xE9, TextEncoding::Western, U'\u00E9'},  {0xA4A4, TextEncoding::Western, 0},  // no double-byte characters there
      {0x8140, TextEncoding::Gb2312, 0x4E02},  // outside GB2312 proper, inside its code page
      {0xA3FF, TextEncoding::Big5, 0},         // an unassigned trail byte
      {0x123456, TextEncoding::Big5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::characterToUnicode(c.code, c.encoding), c.expected) << std::hex << c.code;
}

TEST(TextEncoding, TextSplitsAtLeadBytesAndMarksWhatItCannotDecode) {
  EXPECT_EQ(platform::textToUnicode("A\xA4\xA4z", TextEncoding::Big5), U"A\u4E2Dz");
  EXPECT_EQ(platform::textToUnicode("\xA4", TextEncoding::Big5), U"\uFFFD");  // a lead byte cut off
  EXPECT_EQ(platform::textToUnicode("\xA4\xA4", TextEncoding::Western), U"\u00A4\u00A4");
  std::size_t length = 0;
  EXPECT_EQ(platform::nextCharacterCode("\xB2\xD3rest", TextEncoding::Big5, length), 0xB2D3u);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(platform::nextCharacterCode("", TextEncoding::Big5, length), 0u);
  EXPECT_EQ(length, 0u);
}

}  // namespace
