#include <gtest/gtest.h>

#include <string>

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

TEST(TextEncoding, TypedCharactersBecomeTheirStoredBytes) {
  struct Case {
    char32_t code;
    TextEncoding encoding;
    std::string expected;
  };
  const Case cases[] = {
      {U'a', TextEncoding::Big5, "a"},
      {U'\u4E2D', TextEncoding::Big5, "\xA4\xA4"},    // lead byte, then trail byte
      {U'\u4F5C', TextEncoding::Big5, "\xA7\x40"},    // a trail byte below 0x80
      {U'\u4E2D', TextEncoding::Gb2312, "\xD6\xD0"},
      {U'\u00E9', TextEncoding::Western, "\xE9"},
      {U'\u00E9', TextEncoding::Big5, ""},             // Big5 has no such character
      {U'\U0001F600', TextEncoding::Big5, ""},
      {0x110000, TextEncoding::Big5, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::unicodeToText(c.code, c.encoding), c.expected) << std::hex << static_cast<std::uint32_t>(c.code);
  // And back again.
  EXPECT_EQ(platform::textToUnicode(platform::unicodeToText(U'\u4F5C', TextEncoding::Big5), TextEncoding::Big5),
            U"\u4F5C");
}

TEST(TextEncoding, Utf8DecodesAndMarksMalformedSequences) {
  EXPECT_EQ(platform::utf8ToUnicode("a\xE4\xB8\xAD\xF0\x9F\x98\x80"), U"a\u4E2D\U0001F600");
  EXPECT_EQ(platform::utf8ToUnicode("\xE4\xB8"), U"\uFFFD\uFFFD");     // cut off
  EXPECT_EQ(platform::utf8ToUnicode("\xC0\x80"), U"\uFFFD\uFFFD");     // an over-long zero
  EXPECT_EQ(platform::utf8ToUnicode("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
  EXPECT_EQ(platform::utf8ToUnicode(""), U"");
}

}  // namespace
