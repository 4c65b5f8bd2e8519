/*
 * Tests the token reader against small temporary files: words, integers, floats and arrays read
 * under the cursor modes, '#' and ';' comments, keyword searches, long-token cutting, end of data,
 * missing files and files longer than the read buffer. Each test hands its text to the fixture's
 * Open, which writes a freshly numbered file in the temp folder and reopens the one shared reader
 * on it, so a test may move through several files in turn. The Word, Int and Float helpers each do
 * one read in the given mode and return what it stored.
 */
#include "game/components/text_token_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

using game::TextTokenReader;

class TextTokenReaderTest : public ::testing::Test {
 protected:
  // A reader on a file holding exactly the given bytes.
  TextTokenReader& Open(const std::string& text) {
    // The running counter gives every call a new file name, so a reopen never overwrites a file
    // the reader may still hold; the bytes go in unchanged, with no terminator added.
    const std::string path = folder.write("text" + std::to_string(files++) + ".txt",
                                          std::vector<std::uint8_t>(text.begin(), text.end()));
    // A failed open fails the test but still returns the reader, so the checks that follow run
    // against whatever state a failed open leaves.
    EXPECT_GE(reader.Open(path.c_str()), 0);
    return reader;
  }
  std::string Word(int mode) {
    char word[TextTokenReader::kWordSize];
    reader.ReadWord(word, mode);
    return word;
  }
  std::int32_t Int(int mode) {
    // The -12345 preset shows whether the read wrote anything: the end-of-data test expects 0 from
    // here, so a read with nothing left stores zero rather than leaving the value alone.
    std::int32_t value = -12345;
    reader.ReadInt(&value, mode);
    return value;
  }
  float Float(int mode) {
    float value = -12345.0f;
    reader.ReadFloat(&value, mode);
    return value;
  }

  testing_support::TempFolder folder;
  int files = 0;
  TextTokenReader reader;
};

TEST_F(TextTokenReaderTest, WordThenNumberToTheNextLinePastTheComment) {
  // After 12, kSkipToNextLine drops the rest of the line, comment included, so the next word read
  // is Faces.
  Open("Vertices   12 ; twelve of them\nFaces 4\n");
  EXPECT_EQ(Word(game::kSkipToNextToken), "Vertices");
  EXPECT_EQ(Int(game::kSkipToNextLine), 12);
  EXPECT_EQ(Word(game::kSkipToNextToken), "Faces");
  EXPECT_EQ(Int(game::kSkipToNextLine), 4);
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(TextTokenReaderTest, NextLineSkipsBlankAndCommentLines) {
  // Blank lines, '#' lines and ';' lines are all passed, a CR before the LF still ends a line, and
  // leading tabs and spaces are skipped, so the second line read is the one starting with 4.
  Open("1 2 3\n\n# hash comment\r\n   ; semicolon comment\n\t  4 5\n");
  EXPECT_EQ(Int(game::kSkipToNextLine), 1);
  EXPECT_EQ(Int(game::kSkipToNextLine), 4);
}

TEST_F(TextTokenReaderTest, CommentMarksOpenACommentOnlyAtATokenStart) {
  // A mark in the middle of a token belongs to it; ";x" and "#y" begin tokens, so each is a
  // comment running to the line end.
  Open("a#b ;x\nc;d #y\ne");
  EXPECT_EQ(Word(game::kSkipToNextToken), "a#b");
  EXPECT_EQ(Word(game::kSkipToNextToken), "c;d");
  EXPECT_EQ(Word(game::kSkipToNextToken), "e");
}

TEST_F(TextTokenReaderTest, PeekAndControlModesLeaveTheCursorInPlace) {
  Open("name  42\n7");
  EXPECT_EQ(Word(game::kPeek), "name");
  EXPECT_EQ(Word(game::kSkipToNextToken), "name");
  // The numeric reads in kSkipControls and kPeek leave the cursor on the 4, so the word read below
  // sees 42 again; that word read then passes the token and the line end, which leaves 7 next.
  EXPECT_EQ(Int(game::kSkipControls), 42);
  EXPECT_EQ(Int(game::kPeek), 42);
  EXPECT_FLOAT_EQ(Float(game::kSkipControls), 42.0f);
  EXPECT_EQ(Word(game::kSkipControls), "42") << "the cursor stayed on the digit 4";
  EXPECT_EQ(Int(game::kSkipControls), 7) << "the line end was a control byte";
}

TEST_F(TextTokenReaderTest, SkipModesReportWhatTheyPassed) {
  Open("ab  cd\n\x01\x02  ef");
  // Skip returns the bytes it passed: "ab" and two spaces make 4, while kPeek and an unknown mode
  // pass nothing.
  EXPECT_EQ(reader.Skip(game::kSkipToNextToken), 4);
  EXPECT_EQ(reader.Skip(game::kPeek), 0);
  EXPECT_EQ(reader.Skip(99), 0);
  EXPECT_EQ(Word(game::kSkipControls), "cd");
  EXPECT_EQ(reader.FileOffset(), 9) << "the line end and the two control bytes, not the spaces";
  // The offset of 9 counts the six bytes of "ab  cd", the LF and the two control bytes; the two
  // spaces after them are left for SkipBlanks, which reports them.
  EXPECT_EQ(reader.SkipBlanks(1), 2);
  EXPECT_EQ(Word(game::kSkipToNextLine), "ef");
}

TEST_F(TextTokenReaderTest, KeywordSearchLooksAtTheFirstWordOfEachLineCaseBlind) {
  // In mode 0 the search's own read skips the rest of the matching line.
  Open("Begin\n1\nitem BeginObject\n2\nbeginobject rest\n3\nBeginObjects\n4\nBeginObject\n");
  // The reads after each search show where it stopped: the first at "beginobject rest" (3
  // follows), the second at "BeginObjects" (4 follows), the third at the last line, while "Begin"
  // and the keyword as a second word were passed.
  EXPECT_GT(reader.FindKeyword("BeginObject", game::kSkipToNextLine), 0);
  EXPECT_EQ(Int(game::kSkipToNextLine), 3);
  EXPECT_GT(reader.FindKeyword("BeginObject", game::kSkipToNextLine), 0);
  EXPECT_EQ(Int(game::kSkipToNextLine), 4);
  EXPECT_GT(reader.FindKeyword("BeginObject", game::kSkipToNextLine), 0);
  EXPECT_EQ(reader.FindKeyword("BeginObject", game::kSkipToNextLine), -1) << "the data ended";
}

TEST_F(TextTokenReaderTest, KeywordSearchInOtherModesPassesOverTheCursorLine) {
  // kSkipToNextToken passes the cursor line and stops at the second BeginPose with "b" next; kPeek
  // then passes "BeginMove c" and leaves the cursor on the second BeginMove itself.
  Open("BeginPose a\nBeginPose b\nBeginMove c\nBeginMove d\n");
  EXPECT_GT(reader.FindKeyword("beginpose", game::kSkipToNextToken), 0);
  EXPECT_EQ(Word(game::kSkipToNextLine), "b");
  EXPECT_GT(reader.FindKeyword("BeginMove", game::kPeek), 0);
  EXPECT_EQ(Word(game::kSkipToNextToken), "BeginMove");
  EXPECT_EQ(Word(game::kSkipToNextToken), "d");
  EXPECT_EQ(reader.FindKeyword("Nowhere", game::kSkipControls), -1);
}

TEST_F(TextTokenReaderTest, LongTokensAreCutAfterSixtyThreeBytes) {
  const std::string token(70, 'x');
  // Each 70-byte token is cut at 63, leaving 7 bytes: after kSkipControls the remainder is read
  // next, while after kSkipToNextToken it is passed and "z" follows.
  Open(token + " y " + token + " z");
  EXPECT_EQ(Word(game::kSkipControls), std::string(63, 'x'));
  EXPECT_EQ(Word(game::kSkipToNextToken), std::string(7, 'x')) << "the rest stayed at the cursor";
  EXPECT_EQ(Word(game::kSkipToNextToken), "y");
  EXPECT_EQ(Word(game::kSkipToNextToken), std::string(63, 'x'));
  EXPECT_EQ(Word(game::kSkipToNextToken), "z") << "a token skip passes the rest";
}

TEST_F(TextTokenReaderTest, ArrayReadsTakeValuesSeparatedByBlanks) {
  // ReadFloats takes three values from one line and the line skip comes only after the last,
  // dropping the comment; 3e2 gives 300.
  Open("1.5 -2 3e2 ; a vector\n 4\n10 20 30 40\n");
  float vector[3] = {};
  reader.ReadFloats(vector, game::kSkipToNextLine, 3);
  EXPECT_FLOAT_EQ(vector[0], 1.5f);
  EXPECT_FLOAT_EQ(vector[1], -2.0f);
  EXPECT_FLOAT_EQ(vector[2], 300.0f);
  EXPECT_EQ(Int(game::kSkipToNextLine), 4);
  std::int32_t values[4] = {};
  reader.ReadInts(values, game::kSkipToNextLine, 4);
  EXPECT_EQ(values[3], 40);
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(TextTokenReaderTest, NumbersConvertAsTheRuntimeDoesIndependentOfLocale) {
  struct Case {
    const char* text;
    std::int32_t integer;
    float real;
  };
  // Each text is read in kPeek mode, first as an integer and then as a float from the same place:
  // integers stop at the first non-digit (-7.75 gives -7, 2.5E+1 gives 2) and saturate at the
  // 32-bit limits, while floats take exponents and hex, drop a bare 'e' and underflow to 0.
  const Case cases[] = {
      {"+5", 5, 5.0f},          {"-7.75", -7, -7.75f},       {" \t 9", 9, 9.0f},
      {"\n\n3", 3, 3.0f},       {".5", 0, 0.5f},              {"-.25", 0, -0.25f},
      {"12abc", 12, 12.0f},     {"abc", 0, 0.0f},             {"+-3", 0, 0.0f},
      {"1e", 1, 1.0f},          {"2.5E+1", 2, 25.0f},         {"0x10", 0, 16.0f},
      {"1e-400", 1, 0.0f},      {"99999999999", 2147483647, 99999999999.0f},
      {"-99999999999", -2147483647 - 1, -99999999999.0f},
  };
  for (const Case& c : cases) {
    Open(c.text);
    EXPECT_EQ(Int(game::kPeek), c.integer) << c.text;
    EXPECT_FLOAT_EQ(Float(game::kPeek), c.real) << c.text;
  }
  // Floats past the range become infinities and keep their sign.
  Open("1e400 -1e400");
  EXPECT_TRUE(std::isinf(Float(game::kSkipToNextToken)));
  EXPECT_LT(Float(game::kSkipToNextToken), 0.0f);

  Open("70000");
  std::int16_t narrow = 0;
  reader.ReadShort(&narrow, game::kPeek);
  EXPECT_EQ(narrow, static_cast<std::int16_t>(70000)) << "kept in 16 bits";
}

TEST_F(TextTokenReaderTest, EndOfDataGivesEmptyWordsZerosAndAFailedSearch) {
  // Three rounds of a word read and a line skip exhaust each text, an unterminated comment and
  // trailing blank lines included; after that the reads below give an empty word or zeros, and
  // searches fail, even for an empty keyword.
  for (const char* text : {"", "abc", "x # comment without end", "12", "  \n\n"}) {
    Open(text);
    for (int round = 0; round < 3; ++round) {
      Word(game::kSkipToNextToken);
      reader.Skip(game::kSkipToNextLine);
    }
    EXPECT_TRUE(reader.AtEnd()) << text;
    EXPECT_EQ(Word(game::kSkipToNextToken), "") << text;
    EXPECT_EQ(Int(game::kSkipToNextLine), 0) << text;
    float three[3] = {1, 1, 1};
    reader.ReadFloats(three, game::kSkipToNextToken, 3);
    // The preset 1 in the last element is overwritten with 0, so an array read past the end still
    // stores into every element it was asked for.
    EXPECT_EQ(three[2], 0.0f) << text;
    EXPECT_EQ(reader.FindKeyword("abc", game::kSkipToNextLine), -1) << text;
    EXPECT_EQ(reader.FindKeyword("", game::kSkipToNextToken), -1) << text;
  }
}

TEST_F(TextTokenReaderTest, NulAndControlBytesAreBlanks) {
  // The length is given explicitly so the leading and trailing NULs stay in the string; SkipBlanks
  // passes the NUL and the \x01 in front of "a".
  Open(std::string("\0\x01" "a\x02\x1f" "b\0", 7));
  reader.SkipBlanks(1);
  EXPECT_EQ(Word(game::kSkipToNextToken), "a");
  EXPECT_EQ(Word(game::kSkipToNextToken), "b");
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(TextTokenReaderTest, MissingFileLeavesNothingToRead) {
  // The constructor that takes a path opens it itself; IsOpen reports the failure.
  TextTokenReader missing((folder.path / "missing.sb").c_str());
  EXPECT_FALSE(missing.IsOpen());
  Open("word");
  // Reopening on a missing file returns -1 and drops the earlier file, so reads and searches find
  // nothing, and Close may then be called twice.
  EXPECT_EQ(reader.Open((folder.path / "missing.sb").c_str()), -1);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(Word(game::kSkipToNextToken), "") << "nothing of the previous file is left";
  EXPECT_EQ(reader.FindKeyword("word", game::kSkipToNextLine), -1);
  reader.Close();
  reader.Close();
  EXPECT_EQ(Word(game::kSkipToNextLine), "");
}

TEST_F(TextTokenReaderTest, OpensNamesThroughTheCaseBlindResolver) {
  // The file is stored as Scenes/Room.SB but opened by a lower-case name with a backslash
  // separator, so the open succeeds only through the case-blind resolver.
  folder.write("Scenes/Room.SB", {'o', 'k'});
  const std::string name = (folder.path / "scenes\\room.sb").string();
  EXPECT_GE(reader.Open(name.c_str()), 0);
  EXPECT_EQ(Word(game::kSkipToNextLine), "ok");
}

// A scene-like file several buffers long: every value comes back through the refills,
// tokens that straddle the refill mark included.
TEST_F(TextTokenReaderTest, ReadsAFileLongerThanTheBufferWhole) {
  // Every line holds a word and three floats with a trailing comment; 1500 lines run past three
  // buffers, so some tokens are split by a refill.
  std::string text = "# generated\nBeginVertices\n";
  constexpr int kLines = 1500;
  for (int i = 0; i < kLines; ++i) {
    text += "v" + std::to_string(i) + "  " + std::to_string(i) + ".5 " + std::to_string(-i) + " " +
            std::to_string(i * 2) + ".25 ; vertex\n";
  }
  text += "EndVertices\n";
  ASSERT_GT(text.size(), 3u * TextTokenReader::kBufferSize);
  Open(text);
  ASSERT_GT(reader.FindKeyword("BeginVertices", game::kSkipToNextLine), 0);
  for (int i = 0; i < kLines; ++i) {
    ASSERT_EQ(Word(game::kSkipToNextToken), "v" + std::to_string(i));
    float xyz[3] = {};
    reader.ReadFloats(xyz, game::kSkipToNextLine, 3);
    ASSERT_FLOAT_EQ(xyz[0], static_cast<float>(i) + 0.5f) << i;
    ASSERT_FLOAT_EQ(xyz[1], static_cast<float>(-i)) << i;
    ASSERT_FLOAT_EQ(xyz[2], static_cast<float>(i * 2) + 0.25f) << i;
  }
  EXPECT_EQ(Word(game::kSkipToNextLine), "EndVertices");
  EXPECT_TRUE(reader.AtEnd());
  // The final offset equals the file size, so the refills lost and repeated no bytes.
  EXPECT_EQ(reader.FileOffset(), static_cast<long>(text.size()));
}

TEST_F(TextTokenReaderTest, TokenSkipsCrossBlankRunsLongerThanTheBuffer) {
  // Both blank runs outgrow the buffer, so a single token skip must keep refilling until it
  // reaches "b" and then "c".
  Open("a" + std::string(3 * TextTokenReader::kBufferSize, ' ') + "b " + std::string(20000, '\x01') + "c");
  EXPECT_EQ(Word(game::kSkipToNextToken), "a");
  EXPECT_EQ(Word(game::kSkipToNextToken), "b");
  EXPECT_EQ(Word(game::kSkipToNextToken), "c");
}

}  // namespace
