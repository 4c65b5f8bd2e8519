// Generated files of a few windows, read through the sliding window and compared with a reading
// of the whole text at once: words forward and backward, saved positions, lines, searches and
// blocks, in LF and CR LF forms; and malformed files that must end every scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "check_capture.h"
#include "floadman_test_files.h"
#include "library/floadman.h"
#include "platform/random.h"

namespace {

using floadman_test::TempTextFiles;
using vkt::CFileLoadMan;

// The reference parsers below and the loaders share these comment symbols, so both cut words the
// same way.
const std::vector<std::string> kRemarks = {"#", "//"};

// Draws from platform::rand, so platform::srand's seed fixes the text; the modulo keeps the result
// within low..high inclusive.
int pick(int low, int high) { return low + platform::rand() % (high - low + 1); }

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// True when a comment symbol starts at byte i; compare stops at the end of the text, so a symbol
// cut short there does not match.
bool remarkAt(const std::string& text, std::size_t i) {
  return std::any_of(kRemarks.begin(), kRemarks.end(), [&](const std::string& s) { return text.compare(i, s.size(), s) == 0; });
}

// Passes one line end as the loader does: a CR or LF and one more CR or LF after it.
std::size_t afterLineEnd(const std::string& text, std::size_t i) {
  while (i < text.size() && !isLineEnd(text[i])) ++i;
  if (i < text.size()) ++i;
  // The second byte may be of either kind, so CR LF, LF CR, LF LF and CR CR each count as one line
  // end.
  if (i < text.size() && isLineEnd(text[i])) ++i;
  return i;
}

// The words of the whole text: split at blanks and line ends, cut at a comment symbol, and the
// rest of a commented line passed.
std::vector<std::string> referenceWords(const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < text.size();) {
    if (isSeparator(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !isSeparator(text[i]) && !remarkAt(text, i)) ++i;
    // The word is empty when a comment starts right at `start`, and then nothing is added.
    if (i > start) words.push_back(text.substr(start, i - start));
    // After a comment, the rest of its line up to the line end is passed, words included.
    if (i < text.size() && remarkAt(text, i)) i = afterLineEnd(text, i);
  }
  return words;
}

// The lines GetLine gives for the whole text, one per call, with `len` bytes at most.
std::vector<std::string> referenceLines(const std::string& text, std::size_t len) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = afterLineEnd(text, i);
    // A line's length includes its line end and is cut to `len`; its last two bytes are then
    // dropped, so "ab\r\n" gives "ab", "ab\n" gives "a", and a line of one byte gives an empty
    // string.
    const std::size_t n = std::min(next - i, len);
    lines.push_back(n < 2 ? std::string() : text.substr(i, n - 2));
    i = next;
  }
  return lines;
}

std::string randomWord(int maxLength) {
  // None of these characters is a separator or starts a comment symbol, so each generated word
  // reads back whole.
  static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.,-";
  std::string word;
  // Each word is 1 to maxLength bytes long.
  const int length = pick(1, maxLength);
  for (int i = 0; i < length; ++i) word += letters[static_cast<std::size_t>(pick(0, static_cast<int>(letters.size()) - 1))];
  return word;
}

// One loader window: its size and margin, both passed to the CFileLoadMan constructor, and the
// longest word the generator writes for it.
struct WindowShape {
  int size;
  int margin;
  int maxWord;
};

// Words shorter than the margin between blanks, line ends, comments (alone or right after a
// word; many longer than the margin, none longer than the window) and runs of blanks longer
// than a window.
std::string generateText(unsigned seed, std::size_t size, const WindowShape& shape, const std::string& eol) {
  platform::srand(seed);
  std::string text;
  while (text.size() < size) {
    // 70 of every 100 draws give a word, 10 a comment, 3 a blank run and 7 a line end; the rest
    // add only the separator below.
    const int choice = pick(0, 99);
    if (choice < 70) {
      text += randomWord(shape.maxWord);
    } else if (choice < 80) {
      if (pick(0, 1) == 0) text += randomWord(shape.maxWord);
      // The comment body is at most 300 bytes and at most size - 8; for the 64-byte window that is
      // 56, and the symbol, " x" and the line end keep the line shorter than the window.
      const int body = pick(0, std::min(300, shape.size - 8));
      // The " x" after the body checks that a word following a comment symbol on the same line is
      // passed with the comment.
      text += kRemarks[static_cast<std::size_t>(pick(0, 1))] + std::string(static_cast<std::size_t>(body), 'c') + " x" + eol;
    } else if (choice < 83) {
      // A run of 100 to 1,200 bytes of blanks, with a line end on every seventh count.
      for (int i = pick(100, 1200); i > 0; --i) text += (i % 7 == 0) ? eol : " ";
    } else if (choice < 90) {
      text += eol;
    }
    // Every piece ends with a blank or a tab, so words never run together.
    text += pick(0, 3) == 0 ? "\t" : " ";
    if (pick(0, 4) == 0) text += eol;
  }
  // The closing line end puts a separator after the file's last word.
  return text + eol;
}

// Window size, margin and longest word: a 1,024-byte window, a 64-byte one, and a 300-byte one
// whose margin is not a power of two.
const WindowShape kShapes[] = {{1024, 128, 60}, {64, 16, 15}, {300, 37, 36}};
const char* const kLineEnds[] = {"\n", "\r\n"};

class GeneratedFiles : public ::testing::Test {
 protected:
  template <typename Check>
  void forEachFile(Check check) {
    // Seeds count up from 11, one per file, so the six files differ from each other and are the
    // same on every run.
    unsigned seed = 11;
    for (const WindowShape& shape : kShapes) {
      for (const char* eol : kLineEnds) {
        // About 12,000 bytes, which spans many windows even at the largest size.
        const std::string text = generateText(seed++, 12000, shape, eol);
        const std::string path = files.write("generated.txt", text);
        // Each file gets a fresh loader with the shape's window; here the comment symbols are
        // added before Open.
        CFileLoadMan loader(shape.size, shape.margin);
        for (const auto& remark : kRemarks) loader.AddRemarksSymbol(remark.c_str());
        ASSERT_EQ(loader.Open(path.c_str()), 1);
        SCOPED_TRACE("window " + std::to_string(shape.size) + "/" + std::to_string(shape.margin) +
                     (eol[0] == '\r' ? " CRLF" : " LF"));
        check(loader, text, shape);
      }
    }
  }
  TempTextFiles files;
};

TEST_F(GeneratedFiles, WordsForwardAndBackwardMatchTheWholeText) {
  forEachFile([](CFileLoadMan& loader, const std::string& text, const WindowShape&) {
    const auto words = referenceWords(text);
    // Enough words to make the comparison cross many window reloads.
    ASSERT_GT(words.size(), 100u);
    std::vector<std::string> forward(words.size());
    for (auto& word : forward) loader >> word;
    EXPECT_EQ(forward, words);
    EXPECT_EQ(loader.SkipWordNext(1, 1), -1);
    EXPECT_EQ(loader.End(), 1);

    std::vector<std::string> backward;
    for (std::size_t i = 0; i < words.size(); ++i) {
      // Each step back lands on a word's start, which GetCurWord reads without moving; reversed,
      // these words must equal the forward list.
      loader.SkipWordPrev(1, 1);
      backward.push_back(loader.GetCurWord());
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, words);
    // A further step before the first word returns -1 and leaves the loader at the start.
    EXPECT_EQ(loader.SkipWordPrev(1, 1), -1);
    EXPECT_EQ(loader.Begin(), 1);
  });
}

TEST_F(GeneratedFiles, SavedPositionsComeBackAcrossWindowReloads) {
  forEachFile([](CFileLoadMan& loader, const std::string& text, const WindowShape&) {
    const auto words = referenceWords(text);
    std::string word;
    for (std::size_t i = 0; i + 8 < words.size(); ++i) {
      // On every fifth word the loader runs 8 words forward and 3 back, then pops; the position
      // must be exactly the saved one, even when the moves reloaded the window.
      if (i % 5 == 0) {
        loader.PushPtr();
        loader.SkipWordNext(8, 0);
        loader.SkipWordPrev(3, 0);
        loader.PopPtr();
        ASSERT_STREQ(loader.GetCurWord(), words[i].c_str()) << "word " << i;
      }
      loader >> word;
      ASSERT_EQ(word, words[i]) << "word " << i;
    }
    // Backward from the file's end, where the window is the file's short last one.
    loader.SkipWordNext(1 << 20, 0);
    // Walks back over the second half of the words, saving and restoring the position at each one.
    for (std::size_t i = words.size(); i-- > words.size() / 2;) {
      loader.SkipWordPrev(1, 1);
      loader.PushPtr();
      loader.SkipWordPrev(6, 0);
      loader.PopPtr();
      ASSERT_STREQ(loader.GetCurWord(), words[i].c_str()) << "word " << i;
    }
  });
}

TEST_F(GeneratedFiles, LinesMatchTheWholeText) {
  forEachFile([](CFileLoadMan& loader, const std::string& text, const WindowShape& shape) {
    // `len` is half the window, so long lines are cut and GetLine's two-byte drop is checked on
    // cut lines as well as whole ones.
    const std::size_t len = static_cast<std::size_t>(shape.size) / 2;
    const auto lines = referenceLines(text, len);
    std::vector<std::string> read;
    std::vector<char> buffer(len + 1, '\0');
    // The size bound stops the loop if the loader gives more lines than the reference.
    while (!loader.End() && read.size() <= lines.size()) {
      loader.GetLine(buffer.data(), static_cast<int>(len), 1);
      read.emplace_back(buffer.data());
    }
    EXPECT_EQ(read, lines);
  });
}

// The words of each line that holds one, as ReadLineWords gives them for the whole text.
std::vector<std::vector<std::string>> referenceLineWords(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = afterLineEnd(text, i);
    std::vector<std::string> words;
    // A line's words stop at its line end or at a comment symbol.
    for (std::size_t at = i; at < next && !isLineEnd(text[at]) && !remarkAt(text, at);) {
      if (isSeparator(text[at])) {
        ++at;
        continue;
      }
      const std::size_t start = at;
      while (at < next && !isSeparator(text[at]) && !remarkAt(text, at)) ++at;
      words.push_back(text.substr(start, at - start));
    }
    // Lines without a word are left out, as ReadLineWords passes them.
    if (!words.empty()) lines.push_back(words);
    i = next;
  }
  return lines;
}

TEST_F(GeneratedFiles, LineWordsMatchTheWholeText) {
  forEachFile([](CFileLoadMan& loader, const std::string& text, const WindowShape&) {
    const auto lines = referenceLineWords(text);
    ASSERT_GT(lines.size(), 50u);
    std::vector<std::vector<std::string>> read;
    std::vector<std::string> words;
    while (read.size() <= lines.size() && loader.ReadLineWords(words) > 0) read.push_back(words);
    EXPECT_EQ(read, lines);
    EXPECT_EQ(loader.End(), 1);
  });
}

// A run of blanks inside a line, of every length up to beyond a window, puts the word after it
// anywhere against the window's end: the word is still read whole.
TEST_F(GeneratedFiles, LineWordsAfterBlankRunsOfAnyLengthAreWhole) {
  for (const WindowShape& shape : kShapes) {
    std::string text;
    // There is one line per blank count, from 0 to size + margin; each line holds "1", the blanks,
    // a word of maxWord bytes and "2".
    for (int blanks = 0; blanks <= shape.size + shape.margin; ++blanks)
      text += "1" + std::string(static_cast<std::size_t>(blanks), ' ') + std::string(static_cast<std::size_t>(shape.maxWord), 'w') + " 2\n";
    CFileLoadMan loader(shape.size, shape.margin);
    ASSERT_EQ(loader.Open(files.write("blank_runs.txt", text).c_str()), 1);
    std::vector<std::vector<std::string>> read;
    std::vector<std::string> words;
    while (loader.ReadLineWords(words) > 0) read.push_back(words);
    EXPECT_EQ(read, referenceLineWords(text)) << "window " << shape.size << "/" << shape.margin;
  }
}

TEST_F(GeneratedFiles, SearchesFindTheFirstAndTheLastOccurrence) {
  forEachFile([](CFileLoadMan& loader, const std::string& text, const WindowShape&) {
    const auto words = referenceWords(text);
    // The targets are the words at one third, at two thirds and at the end; their first and last
    // places in the reference are found for comparing with the loader's searches.
    for (std::size_t target : {words.size() / 3, words.size() * 2 / 3, words.size() - 1}) {
      const std::string& word = words[target];
      const auto first = static_cast<std::size_t>(std::find(words.begin(), words.end(), word) - words.begin());
      const auto last = static_cast<std::size_t>(words.rend() - std::find(words.rbegin(), words.rend(), word) - 1);
      // Reset makes the forward search start at the first word, so it finds the first occurrence.
      loader.Reset();
      ASSERT_NE(loader.SeekWordNext(word.c_str(), nullptr), nullptr);
      std::string read;
      // Reading up to three words from the found place checks that the loader stopped on that
      // word's first byte.
      for (std::size_t i = first; i < std::min(first + 3, words.size()); ++i) {
        loader >> read;
        EXPECT_EQ(read, words[i]);
      }
      // From the end, the backward search must find the last occurrence.
      loader.SkipWordNext(1 << 20, 0);
      ASSERT_NE(loader.SeekWordPrev(word.c_str(), nullptr), nullptr);
      loader >> read;
      EXPECT_EQ(read, words[last]);
    }
  });
}

// A controller-style file with random comments, blank runs and padding between blocks, read
// with Flip and the number operators, gives back what was written. Comments stand only where a
// word comes next: a number would be converted from in front of the comment (and read as 0).
TEST_F(GeneratedFiles, BlocksAndRecordsReadBackAcrossWindows) {
  struct Key {
    int frame;
    float x, y, z;
    bool operator==(const Key&) const = default;
    std::string text() const {
      // describe compares the lists through this text, where to_string prints six decimals.
      return std::to_string(frame) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "; ";
    }
  };
  struct Camera {
    int id;
    std::vector<Key> cameraKeys, targetKeys;
    bool operator==(const Camera&) const = default;
  };
  auto describe = [](const std::vector<Camera>& cameras) {
    std::string text;
    for (const Camera& camera : cameras) {
      text += "camera " + std::to_string(camera.id) + ": ";
      for (const Key& key : camera.cameraKeys) text += key.text();
      text += "| ";
      for (const Key& key : camera.targetKeys) text += key.text();
      text += "\n";
    }
    return text;
  };
  for (const char* eol : kLineEnds) {
    // A fixed seed for each line-end form makes each file the same on every run.
    platform::srand(eol[0] == '\r' ? 5u : 6u);
    std::vector<Camera> written;
    std::string text;
    enum Filler { kBlanks, kComments, kLooseWords };
    // Choice 0 adds a line of 100 to 400 blanks, choice 1 a comment line and choice 2 loose words,
    // each only when `allowed` reaches that kind; other choices add nothing.
    auto filler = [&](Filler allowed) {
      const int choice = pick(0, 9);
      if (choice == 0) text += std::string(static_cast<std::size_t>(pick(100, 400)), ' ') + eol;
      if (choice == 1 && allowed >= kComments) text += "# " + std::string(static_cast<std::size_t>(pick(0, 200)), '=') + eol;
      if (choice == 2 && allowed >= kLooseWords) text += "words between blocks" + std::string(eol);
    };
    auto number = [](float value) {
      char buffer[32];
      // Two decimals, so each value written is a multiple of 0.01 between -50 and 50.
      std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
      return std::string(buffer);
    };
    auto keys = [&](const char* begin, const char* end, std::vector<Key>& out) {
      // The begin line carries three zeros, which are read back as the begin step's three ints.
      text += std::string(begin) + " 0 0 0" + eol;
      // Each block gets 1 to 12 keys, with frames starting at 0 and growing by 1 to 30.
      for (int i = pick(1, 12), frame = 0; i > 0; --i, frame += pick(1, 30)) {
        Key key{frame, pick(-5000, 5000) / 100.0f, pick(-5000, 5000) / 100.0f, pick(-5000, 5000) / 100.0f};
        out.push_back(key);
        text += std::to_string(key.frame) + " " + number(key.x) + "\t" + number(key.y) + " " + number(key.z) + eol;
        // A number follows each key line, so only blank filler goes here.
        filler(kBlanks);
      }
      text += std::string(end) + eol;
      // Loose words after a key block's end fall inside the camera block; they step with value 0
      // and go to the default case.
      filler(kLooseWords);
    };
    while (text.size() < 6000) {
      Camera camera{pick(0, 999), {}, {}};
      text += std::string("BeginCamera") + eol;
      filler(kComments);
      // The camera id comes first, then nine numbers that step 100 reads and drops.
      text += std::to_string(camera.id) + " 1 2 3 4 5 6 7 8 9" + eol;
      filler(kBlanks);
      keys("BeginKeyCamera", "EndKeyCamera", camera.cameraKeys);
      keys("BeginKeyTarget", "EndKeyTarget", camera.targetKeys);
      text += std::string("EndCamera") + eol;
      filler(kLooseWords);
      written.push_back(camera);
    }

    CFileLoadMan loader;
    loader.AddRemarksSymbol("#");
    loader.AddRemarksSymbol("//");
    ASSERT_EQ(loader.Open(files.write("camcon.cc", text).c_str()), 1);
    loader.AddFileBlockItem(1, "BeginCamera", "EndCamera", 100);
    loader.AddFileBlockItem(1, "BeginKeyCamera", "EndKeyCamera", 101);
    loader.AddFileBlockItem(1, "BeginKeyTarget", "EndKeyTarget", 102);
    std::vector<Camera> read;
    Camera camera{};
    while (loader.Flip()) {
      int unused;
      float ignored;
      Key key{};
      switch (loader.GetFlipValue()) {
        case 100: {
          char id[128];
          // The id is read as a word because a comment may stand before its line, and reading a
          // word passes the comment.
          loader >> id;
          camera.id = std::atoi(id);
          for (int i = 0; i < 9; ++i) loader >> ignored;
          break;
        }
        case 101 | vkt::kFlipBegin:
        case 102 | vkt::kFlipBegin:
          loader >> unused >> unused >> unused;
          break;
        case 101:
        case 102:
          loader >> key.frame >> key.x >> key.y >> key.z;
          (loader.GetFlipValue() == 101 ? camera.cameraKeys : camera.targetKeys).push_back(key);
          break;
        case 100 | vkt::kFlipEnd:
          // The camera is complete at its end code, and the accumulator is reset for the next one.
          read.push_back(camera);
          camera = Camera{};
          break;
        default:
          break;
      }
    }
    EXPECT_EQ(describe(read), describe(written)) << (eol[0] == '\r' ? "CRLF" : "LF");
  }
}

// Unbalanced blocks, words longer than the window, binary bytes (zeros included), an empty
// and a missing file: every scan ends, in both directions, without reading outside the window.
TEST_F(GeneratedFiles, MalformedFilesEndEveryScan) {
  platform::srand(99);
  std::string binary;
  // 6,000 random bytes from a fixed seed, zeros and high bytes included.
  for (int i = 0; i < 6000; ++i) binary += static_cast<char>(pick(0, 255));
  std::string zeros(3000, '\0');
  // Puts a begin word and two more words among the zero bytes.
  zeros.replace(1500, 10, "Begin x y ");
  // Stray ends, blocks still open at the file's end, comment symbols alone on lines, words longer
  // than every window, random bytes and an empty file.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"unbalanced", "End End Begin a Begin b Inner c Begin d Inner e End\n#\n//\n" + std::string(2000, 'W') + " Begin"},
      {"huge words", std::string(5000, 'h') + " Begin " + std::string(3000, 'w') + "#" + std::string(3000, 'c')},
      {"binary", binary},
      {"zeros", zeros},
      {"empty", ""},
  };
  CheckCapture checks;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    for (const WindowShape& shape : kShapes) {
      CFileLoadMan loader(shape.size, shape.margin);
      loader.AddRemarksSymbol("#");
      loader.AddRemarksSymbol("//");
      ASSERT_EQ(loader.Open(files.write("bad.txt", bytes).c_str()), 1);
      // Both items share group 1 and the end word "End".
      loader.AddFileBlockItem(1, "Begin", "End", 1);
      loader.AddFileBlockItem(1, "Inner", "End", 2);
      int steps = 0;
      // The step cap turns a loader that never ends into a failed expectation instead of a hang.
      while (loader.Flip() && steps < 100000) {
        ++steps;
        // Codes with no bits above the low sixteen get a record read: an int, a float and a word
        // cut to the 8-byte array.
        if ((loader.GetFlipValue() & ~0xFFFF) == 0) {
          int value;
          float number;
          char word[8];
          loader >> value >> number >> word;
        }
      }
      EXPECT_LT(steps, 100000);
      // Word scans and line scans run to each end and must leave the loader exactly at End or at
      // Begin.
      loader.SkipWordNext(1 << 20, 0);
      EXPECT_EQ(loader.End(), 1);
      loader.SkipWordPrev(1 << 20, 1);
      EXPECT_EQ(loader.Begin(), 1);
      loader.SkipLineNext(1 << 20);
      EXPECT_EQ(loader.End(), 1);
      loader.SkipLinePrev(1 << 20);
      EXPECT_EQ(loader.Begin(), 1);
      loader.Reset();
      char line[64];
      // GetLine into 64 bytes until the end, capped like the Flip walk.
      for (steps = 0; !loader.End() && steps < 100000; ++steps) loader.GetLine(line, sizeof line, 1);
      EXPECT_LT(steps, 100000);
      loader.Reset();
      std::vector<std::string> words;
      for (steps = 0; loader.ReadLineWords(words) > 0 && steps < 100000; ++steps) {
      }
      EXPECT_LT(steps, 100000);
      EXPECT_EQ(loader.End(), 1);
      EXPECT_EQ(loader.SeekWordNext("absent", nullptr), nullptr);
      EXPECT_EQ(loader.SeekWordPrev("absent", nullptr), nullptr);
    }
  }
  // A loader whose Open failed must still return from every call, and GetLine returns 1 with an
  // empty line.
  CFileLoadMan missing;
  EXPECT_EQ(missing.Open(files.path("missing.txt").c_str()), 0);
  EXPECT_EQ(missing.Flip(), 0);
  EXPECT_EQ(missing.SkipWordNext(3, 1), -1);
  missing.SkipWordPrev(3, 1);
  char line[8];
  EXPECT_EQ(missing.GetLine(line, sizeof line, 1), 1);
  EXPECT_STREQ(line, "");
  // The malformed files may add other reports; only the missing file's open report must be
  // present.
  EXPECT_NE(std::find(checks.reports.begin(), checks.reports.end(), "floadman: _fp!=-1"), checks.reports.end());
}

}  // namespace
