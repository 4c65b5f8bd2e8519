/*
 * Exercises the CFileLoadMan text loader on small files written into a temporary folder. It covers
 * word splitting and comment cutting, number conversion, line skipping and reading, searches,
 * backward moves, saved positions, opening and closing, and the Flip walk through registered begin
 * and end words. The fixture owns a TempTextFiles object and one loader. open() writes the text,
 * opens it and registers "#" and "//" as comment symbols. flipCodes drives Flip to the end and
 * consumes the first word of each record as an int, as a caller reading records would;
 * CheckCapture records the debug checks the loader reports.
 */
#include "library/floadman.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "check_capture.h"
#include "floadman_test_files.h"

namespace {

using floadman_test::TempTextFiles;
using vkt::CFileLoadMan;
using vkt::kFlipBegin;
using vkt::kFlipEnd;

class Loader : public ::testing::Test {
 protected:
  // Opens a loader with "#" and "//" as comment symbols on the given text.
  void open(const std::string& text) {
    ASSERT_EQ(loader.Open(files.write("data.txt", text).c_str()), 1);
    // Comment symbols are added after Open here; the loader accepts them on a file that is already
    // open.
    loader.AddRemarksSymbol("#");
    loader.AddRemarksSymbol("//");
  }
  // Reads `count` words, then checks that no word is left.
  std::vector<std::string> readWords(std::size_t count) {
    std::vector<std::string> words(count);
    for (auto& word : words) loader >> word;
    // A return of -1 from SkipWordNext means no word was left to skip.
    EXPECT_EQ(loader.SkipWordNext(1, 1), -1);
    return words;
  }
  void registerCameraBlocks() {
    // All three pairs share group 1 with the values 100, 101 and 102; GetFlipValue gives these
    // values back, with kFlipBegin or kFlipEnd added at the begin and end words.
    loader.AddFileBlockItem(1, "BeginCamera", "EndCamera", 100);
    loader.AddFileBlockItem(1, "BeginKeyCamera", "EndKeyCamera", 101);
    loader.AddFileBlockItem(1, "BeginKeyTarget", "EndKeyTarget", 102);
  }
  // Flips to the end, recording each step's code; a record's first word is read as an int.
  std::vector<int> flipCodes() {
    std::vector<int> codes;
    // The guard caps the walk at 10,000 steps, so a loader that never reaches the end cannot hang
    // the test.
    for (int guard = 0; guard < 10000 && loader.Flip(); ++guard) {
      codes.push_back(loader.GetFlipValue());
      // Zero and the codes that carry kFlipBegin or kFlipEnd get nothing read; any other code
      // marks a record, and its first word is consumed.
      if (codes.back() != 0 && (codes.back() & (kFlipBegin | kFlipEnd)) == 0) {
        int ignored;
        loader >> ignored;
      }
    }
    return codes;
  }

  TempTextFiles files;
  CFileLoadMan loader;
};

TEST_F(Loader, WordsSplitOnlyAtBlanksAndLineEndsAndCommentsCutThem) {
  open("12#note 99\n# whole line\n1,2\tx\r\ny//z q\nlast");
  // "#" cuts "12#note" to "12" and the rest of that line is passed; "1,2" stays one word because
  // only blanks and line ends split words; "y//z q" gives only "y".
  EXPECT_EQ(readWords(5), (std::vector<std::string>{"12", "1,2", "x", "y", "last"}));
}

TEST_F(Loader, NumbersConvertBeforeATrailingCommentIsPassed) {
  open("BeginKey # comment\n3 4 5\n");
  std::string word;
  int first = -1, second = -1;
  loader >> word >> first >> second;
  EXPECT_EQ(word, "BeginKey");
  // `first` is converted from the text in front of the comment, which gives 0, while the word then
  // passed is "3", so `second` gets 4.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 4);
}

TEST_F(Loader, NumbersConvertAsTheCLibraryDoes) {
  open("12abc -7 x 2.5e1 junk 1e300\n");
  int a, b, c;
  float d, e, f;
  loader >> a >> b >> c >> d >> e >> f;
  // Conversion follows atoi and atof: "12abc" gives 12, "x" and "junk" give 0, and 1e300 is too
  // large for a float and becomes infinity.
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -7);
  EXPECT_EQ(c, 0);
  EXPECT_FLOAT_EQ(d, 25.0f);
  EXPECT_EQ(e, 0.0f);
  EXPECT_TRUE(std::isinf(f));
}

TEST_F(Loader, LineSkipPassesOneLineEndPairAsOne) {
  struct Case {
    const char* text;
    int count;
    const char* wordAfter;
  };
  // Each case passes `count` line ends and then reads the current word; a line end is one CR or LF
  // plus one more CR or LF right after it, so "a\r\rb" passes "\r\r" as one line end, while
  // "a\rb\nc" needs two to reach "c".
  const Case cases[] = {
      {"a\r\nb\nc\n", 1, "b"},
      {"a\n\nb\nc\n", 2, "c"},      // LF LF is one line end: the empty line goes with the line before
      {"a\r\n\r\nb\nc\n", 2, "b"},  // CR LF CR LF is two
      {"a\n\n\nb\nc\n", 2, "b"},
      {"a\r\rb\nc\n", 1, "b"},
      {"a\rb\nc\n", 2, "c"},
  };
  for (const Case& c : cases) {
    CFileLoadMan lines;
    ASSERT_EQ(lines.Open(files.write("lines.txt", c.text).c_str()), 1);
    EXPECT_EQ(lines.SkipLineNext(c.count), 1) << c.text;
    EXPECT_STREQ(lines.GetCurWord(), c.wordAfter) << c.text;
  }
}

TEST_F(Loader, GetLineDropsTwoBytes) {
  struct Case {
    const char* text;
    int len;
    int count;
    const char* expected;
  };
  // GetLine copies `count` lines, at most `len` bytes, and drops the last two bytes copied:
  // "abc\r\n" gives "abc", "abc\n" gives "ab", and with len 3 "abc" becomes "a".
  const Case cases[] = {
      {"abc\r\nnext", 80, 1, "abc"},
      {"abc\nnext", 80, 1, "ab"},
      {"abc\r\nnext", 3, 1, "a"},
      {"a\r\nb\r\nc", 80, 2, "a\r\nb"},
      {"x\r\n", 80, 1, "x"},
      {"x\n", 80, 1, ""},
      {"abc", 80, 1, "a"},  // the file's end stands in for the line end
  };
  for (const Case& c : cases) {
    CFileLoadMan lines;
    ASSERT_EQ(lines.Open(files.write("lines.txt", c.text).c_str()), 1);
    char buffer[81];
    // Filling the buffer with 'Z' shows whether anything was written at buffer[len] or beyond.
    std::fill(std::begin(buffer), std::end(buffer), 'Z');
    EXPECT_EQ(lines.GetLine(buffer, c.len, c.count), 1);
    EXPECT_STREQ(buffer, c.expected) << c.text << " len " << c.len;
    EXPECT_EQ(buffer[c.len], 'Z') << "written past len";
  }
}

// A line's words end at its line end or at a remark, a word cut by one included; lines that
// hold no word are passed, and the file's end stands in for the last line's end.
TEST_F(Loader, LineWordsEndAtTheLineEndOrARemark) {
  // The head comment, the empty line and the line of a blank and a tab hold no word and are
  // passed; "four#five six" ends at the '#'.
  open("# head\n\n  1 2\t3\r\nfour#five six\n \t\nseven // eight\r\n\r\n9 10");
  const std::vector<std::vector<std::string>> lines = {{"1", "2", "3"}, {"four"}, {"seven"}, {"9", "10"}};
  std::vector<std::string> words;
  for (const auto& line : lines) {
    EXPECT_EQ(loader.ReadLineWords(words), static_cast<int>(line.size()));
    EXPECT_EQ(words, line);
  }
  // Past the last line, ReadLineWords returns 0 and leaves the vector empty.
  EXPECT_EQ(loader.ReadLineWords(words), 0);
  EXPECT_TRUE(words.empty());
  EXPECT_EQ(loader.End(), 1);
}

TEST_F(Loader, CurrentWordPeeksAndKeepsThePreviousOneAtTheEnd) {
  open("one two # tail\n");
  // GetCurWord only peeks, so a second call gives the same word.
  EXPECT_STREQ(loader.GetCurWord(), "one");
  EXPECT_STREQ(loader.GetCurWord(), "one");
  std::string word;
  loader >> word >> word;
  EXPECT_EQ(word, "two");
  // After the last word is read the loader is at the file's end, and GetCurWord gives that last
  // word again.
  EXPECT_STREQ(loader.GetCurWord(), "two");
  EXPECT_EQ(loader.SkipWordNext(1, 1), -1);
  EXPECT_EQ(loader.End(), 1);
}

TEST_F(Loader, WordsIntoCharacterArraysAreCutToFit) {
  open("short averyveryverylongword next\n");
  char small[6];
  char big[32];
  // A word read into a char array is cut to the array size minus one for the terminator; in the
  // same way, four bytes hold "nex".
  loader >> small >> big;
  EXPECT_STREQ(small, "short");
  EXPECT_STREQ(big, "averyveryverylongword");
  char tiny[4];
  loader >> tiny;
  EXPECT_STREQ(tiny, "nex");
}

TEST_F(Loader, SearchesFindExactWordsAndStopAtTheStopWord) {
  open("alpha Beta beta#c\ngamma stop delta beta end\n");
  // The search matches whole words and keeps case: "Beta" is passed, and "beta#c" is found as
  // "beta" because the comment cuts it.
  const char* found = loader.SeekWordNext("beta", nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found, 4), "beta");
  std::string word;
  loader >> word;
  EXPECT_EQ(word, "beta");  // left on the word's first byte, even though a comment followed it
  // "stop" comes before "delta", so the search returns null and leaves the loader past the stop
  // word.
  EXPECT_EQ(loader.SeekWordNext("delta", "stop"), nullptr);
  loader >> word;
  EXPECT_EQ(word, "delta");  // the stop word was passed
  // A failed search with no stop word runs to the file's end.
  EXPECT_EQ(loader.SeekWordNext("absent", nullptr), nullptr);
  EXPECT_EQ(loader.End(), 1);

  // Searching backward from the end finds the last "beta", the one just before "end".
  found = loader.SeekWordPrev("beta", nullptr);
  ASSERT_NE(found, nullptr);
  loader >> word;
  EXPECT_EQ(word, "beta");
  loader >> word;
  EXPECT_EQ(word, "end");
  // Going backward, "gamma" is met before "alpha", so the search returns null.
  EXPECT_EQ(loader.SeekWordPrev("alpha", "gamma"), nullptr);
  loader >> word;
  EXPECT_EQ(word, "gamma");  // left in front of the stop word
}

TEST_F(Loader, BackwardWordsAndLines) {
  open("ab cd # note\nef\r\ngh ij\r\n");
  // The file holds only five words, so asking for ten runs to the end and returns -1.
  EXPECT_EQ(loader.SkipWordNext(10, 0), -1);
  EXPECT_EQ(loader.SkipWordPrev(1, 1), 1);
  EXPECT_STREQ(loader.GetCurWord(), "ij");
  EXPECT_EQ(loader.SkipWordPrev(2, 1), 1);  // "gh" and "ef"
  EXPECT_STREQ(loader.GetCurWord(), "ef");
  EXPECT_EQ(loader.SkipWordPrev(1, 1), 1);  // the comment does not count
  EXPECT_STREQ(loader.GetCurWord(), "cd");
  // Five words back from "cd" goes past the start of the file, which returns -1 and leaves the
  // loader at the beginning.
  EXPECT_EQ(loader.SkipWordPrev(5, 1), -1);
  EXPECT_EQ(loader.Begin(), 1);
  EXPECT_STREQ(loader.GetCurWord(), "ab");

  ASSERT_NE(loader.SeekWordNext("gh", nullptr), nullptr);
  EXPECT_EQ(loader.SkipLinePrev(1), 1);  // onto the last character of the line before
  // The loader sits on the 'f' of "ef" with no separator to pass, so the current word starts there
  // and reads "f".
  EXPECT_EQ(loader.SkipSeparatorNext(), 1);
  EXPECT_STREQ(loader.GetCurWord(), "f");
}

TEST_F(Loader, SavedPositionsReturnAndAnEmptyStackIsReported) {
  open("a b c d\n");
  std::string word;
  // PushPtr saves the position in front of "a"; PopPtr after three reads returns to it.
  loader.PushPtr();
  loader >> word >> word >> word;
  loader.PopPtr();
  loader >> word;
  EXPECT_EQ(word, "a");

  CheckCapture checks;
  // A pop with nothing saved raises a report and leaves the position after "a".
  loader.PopPtr();
  EXPECT_EQ(checks.reports, std::vector<std::string>{"floadman: _lp_stack.size()>0"});
  loader >> word;
  EXPECT_EQ(word, "b");
}

TEST_F(Loader, AnEmptyRemarkSymbolIsRefused) {
  CheckCapture checks;
  ASSERT_EQ(loader.Open(files.write("data.txt", "a b\n").c_str()), 1);
  // The empty symbol and the null symbol are each refused with one report, and neither of them
  // cuts words.
  loader.AddRemarksSymbol("");
  loader.AddRemarksSymbol(nullptr);
  EXPECT_EQ(checks.reports.size(), 2u);
  EXPECT_EQ(readWords(2), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Loader, MissingAndEmptyFiles) {
  {
    CheckCapture checks;
    // For a missing file, Open returns 0 and raises a report; the closed loader then reads as
    // being at its end, and Flip and Reset both return 0.
    EXPECT_EQ(loader.Open(files.path("absent.txt").c_str()), 0);
    EXPECT_EQ(checks.reports, std::vector<std::string>{"floadman: _fp!=-1"});
    EXPECT_EQ(loader.IsOpen(), 0);
    EXPECT_EQ(loader.End(), 1);
    EXPECT_EQ(loader.Flip(), 0);
    EXPECT_EQ(loader.Reset(), 0);
  }
  CFileLoadMan empty;
  // An empty file opens but is at its end straight away.
  ASSERT_EQ(empty.Open(files.write("empty.txt", "").c_str()), 1);
  EXPECT_EQ(empty.End(), 1);
  EXPECT_EQ(empty.Flip(), 0);
}

TEST_F(Loader, OpensCaseBlindAndCloses) {
  files.write("Camcon.CC", "x\n");
  EXPECT_EQ(loader.IsOpen(), 0);
  // The path differs from the written file only in letter case, and it still opens.
  ASSERT_EQ(loader.Open(files.path("CAMCON.cc").c_str()), 1);
  EXPECT_EQ(loader.IsOpen(), 1);
  loader.Close();
  EXPECT_EQ(loader.IsOpen(), 0);
  EXPECT_EQ(loader.End(), 1);
  // A second Close on a closed loader is accepted; Reset afterwards returns 0.
  loader.Close();
  EXPECT_EQ(loader.Reset(), 0);
}

TEST_F(Loader, DescriptorZeroIsAnOpenFile) {
  // Descriptor 0 is freed so that the loader's open receives it, because POSIX gives out the
  // lowest free descriptor.
  const int savedInput = ::dup(0);
  ASSERT_GE(savedInput, 0);
  ::close(0);
  const int opened = loader.Open(files.write("data.txt", "word\n").c_str());
  const int isOpen = loader.IsOpen();
  const std::string word = loader.GetCurWord();
  loader.Close();
  ::dup2(savedInput, 0);
  ::close(savedInput);
  // The results are checked only after standard input is restored, so a failed expectation cannot
  // leave descriptor 0 closed.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(isOpen, 1);
  EXPECT_EQ(word, "word");
}

TEST_F(Loader, ResetReadsFromTheStartAgain) {
  open("first second\n");
  std::string word;
  loader >> word >> word;
  // Reset returns 1 on an open file and puts the position back at the first word.
  EXPECT_EQ(loader.Reset(), 1);
  loader >> word;
  EXPECT_EQ(word, "first");
}

// The camera controller file's blocks step as begin codes, records, inner end codes and the
// outer end code.
TEST_F(Loader, FlipStepsThroughTheCameraControllerBlocks) {
  open(
      "# camera controller\n"
      "BeginCamera\n"
      "7 0 0 0 1 1 1 0 0 0\n"
      "BeginKeyCamera 0 0 0\n"
      "0 1 2 3\n"
      "10 4 5 6\n"
      "EndKeyCamera\n"
      "BeginKeyTarget 0 0 0\n"
      "0 9 9 9\n"
      "EndKeyTarget\n"
      "EndCamera\n");
  registerCameraBlocks();
  std::vector<int> codes;
  std::vector<std::vector<float>> records;
  while (loader.Flip()) {
    const int code = loader.GetFlipValue();
    codes.push_back(code);
    int fields = 0;  // numbers on the step's line: camera line, key lines, key-block begin lines
    if (code == 100) fields = 10;
    if (code == 101 || code == 102) fields = 4;
    // A key block's begin line holds three numbers after its begin word; reading them here means
    // the next step starts at the key lines.
    if (code == (101 | kFlipBegin) || code == (102 | kFlipBegin)) fields = 3;
    std::vector<float> record;
    for (int i = 0; i < fields; ++i) {
      float value;
      loader >> value;
      record.push_back(value);
    }
    if (fields) records.push_back(record);
  }
  // The walk gives the camera's begin, one step for the camera line, then each key block's begin,
  // its key lines and its end, and last the camera's end.
  EXPECT_EQ(codes, (std::vector<int>{100 | kFlipBegin, 100, 101 | kFlipBegin, 101, 101, 101 | kFlipEnd,
                                     102 | kFlipBegin, 102, 102 | kFlipEnd, 100 | kFlipEnd}));
  // There are six records: the camera line, the camera-key begin line and its two keys, then the
  // target begin line and its one key.
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0][0], 7.0f);
  EXPECT_EQ(records[3], (std::vector<float>{10, 4, 5, 6}));
  EXPECT_EQ(records[5], (std::vector<float>{0, 9, 9, 9}));
}

TEST_F(Loader, AfterAnInnerEndTheBlockValueIsZero) {
  open("BeginCamera\nBeginKeyCamera 0 0 0\nEndKeyCamera\nloose words\nEndCamera\nafter\n");
  registerCameraBlocks();
  // Nothing reads the three numbers after BeginKeyCamera, so each one steps as 101; after
  // EndKeyCamera, "loose" and "words" each step with 0 until EndCamera, and "after" gives no step.
  EXPECT_EQ(flipCodes(), (std::vector<int>{100 | kFlipBegin, 101 | kFlipBegin, 101, 101, 101, 101 | kFlipEnd, 0, 0,
                                           100 | kFlipEnd}));
}

TEST_F(Loader, TheLastWordIsSeenOnlyWhenASeparatorFollowsIt) {
  open("BeginCamera\nEndCamera");
  registerCameraBlocks();
  // EndCamera is the file's last word with no separator after it, so Flip gives no step for it,
  // yet GetFlipValue then holds the end code.
  EXPECT_EQ(flipCodes(), std::vector<int>{100 | kFlipBegin});
  EXPECT_EQ(loader.GetFlipValue(), 100 | kFlipEnd);
  EXPECT_EQ(loader.Flip(), 0);
}

TEST_F(Loader, BlockWordsOfOtherGroupsAreOrdinaryInsideABlock) {
  open("x OuterA a1 OuterB b1 EndA y OuterB b2 EndB\n");
  loader.AddFileBlockItem(1, "OuterA", "EndA", 5);
  loader.AddFileBlockItem(2, "OuterB", "EndB", 6);
  // Group 2's begin word inside the open group-1 block is an ordinary word with value 5; it opens
  // its own block only after EndA, and words outside every block, such as x and y, give no step.
  EXPECT_EQ(flipCodes(), (std::vector<int>{5 | kFlipBegin, 5, 5, 5, 5 | kFlipEnd, 6 | kFlipBegin, 6, 6 | kFlipEnd}));
}

TEST_F(Loader, RepeatedBeginWordsNestWithTheirValuesInOrder) {
  open("Blk r Blk s BLK t End u End v\n");
  EXPECT_EQ(loader.AddFileBlockItem(3, "Blk", "End", 1), 1);
  EXPECT_EQ(loader.AddFileBlockItem(3, "blk", "Other", 2), 1);  // same item, ignoring case
  // The first "Blk" opens with value 1 and the second with value 2; "BLK", which has no third
  // value, is an ordinary word of the inner block. Each "End" closes one level, and "u", between
  // the two, steps with 0.
  EXPECT_EQ(flipCodes(), (std::vector<int>{1 | kFlipBegin, 1, 2 | kFlipBegin, 2, 2, 2, 2 | kFlipEnd, 0, 1 | kFlipEnd}));
}

TEST_F(Loader, RemovingValues) {
  open("Begin a End\nBegin b End\n");
  loader.AddFileBlockItem(1, "Begin", "End", 10);
  loader.AddFileBlockItem(1, "Inner", "InnerEnd", 11);
  // RemoevFileBlockItem returns 0 for a group or a value that was never registered.
  EXPECT_EQ(loader.RemoevFileBlockItem(2, 10), 0);
  EXPECT_EQ(loader.RemoevFileBlockItem(1, 12), 0);
  ASSERT_EQ(loader.Flip(), 1);
  EXPECT_EQ(loader.GetFlipValue(), 10 | kFlipBegin);
  EXPECT_EQ(loader.RemoevFileBlockItem(1, 11), 0);  // a block is open
  std::string word;
  loader >> word;
  ASSERT_EQ(loader.Flip(), 1);
  EXPECT_EQ(loader.GetFlipValue(), 10 | kFlipEnd);
  EXPECT_EQ(loader.RemoevFileBlockItem(1, 10), 1);  // Inner becomes the outer item
  EXPECT_EQ(loader.RemoevFileBlockItem(1, 11), 1);
  EXPECT_EQ(loader.Flip(), 0);  // nothing registered: every word is passed
}

TEST_F(Loader, StrayBlockWordsAreReportedAndPassed) {
  CheckCapture checks;
  open("EndA Blk r Blk s EndA t EndA EndA after\n");
  loader.AddFileBlockItem(1, "Blk", "EndA", 4);
  // The first stray "EndA" and the last two close nothing and each raise item.depth>0; the second
  // "Blk" has only one value registered, so it is reported and passed.
  EXPECT_EQ(flipCodes(), (std::vector<int>{4 | kFlipBegin, 4, 4, 4 | kFlipEnd}));
  EXPECT_EQ(checks.reports, (std::vector<std::string>{"floadman: item.depth>0", "floadman: item.depth<item.values.size()",
                                                      "floadman: item.depth>0", "floadman: item.depth>0"}));
}

}  // namespace
