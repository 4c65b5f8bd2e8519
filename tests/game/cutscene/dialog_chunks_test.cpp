// An entry's text and its speeches, and the dialogue file's table, lookup and damaged forms.
#include "game/cutscene/dialog_chunks.h"

#include <gtest/gtest.h>

#include "game/cutscene/dialog_file.h"
#include "temp_folder.h"
#include "tools/formats/dialog_writer.h"

namespace game {
namespace {

TEST(DialogChunks, ReadsSingleBytesAndPairsAndMovesTheReadPositionWithEdits) {
  // The bytes lie at a 0, the pair \xA4\x40 at 1–2, z at 3 and \xB1 at 4. ReadChar returns 0 for a
  // single byte, 1 for a pair and -1 at the end.
  CGDialogChunks chunks("a\xA4\x40z\xB1");
  std::string c;
  EXPECT_EQ(chunks.ReadChar(c), 0);
  EXPECT_EQ(c, "a");
  EXPECT_EQ(chunks.ReadChar(c), 1);
  EXPECT_EQ(c, "\xA4\x40");
  EXPECT_EQ(chunks.ReadChar(c), 0);
  EXPECT_EQ(chunks.ReadChar(c), 0);  // a lead byte in the last place is read alone
  EXPECT_EQ(c, "\xB1");
  EXPECT_EQ(chunks.ReadChar(c), -1);

  // Seek refuses both -1 and 5, which equals the text length of 5.
  EXPECT_FALSE(chunks.Seek(5));
  EXPECT_FALSE(chunks.Seek(-1));
  EXPECT_TRUE(chunks.Seek(3));
  // Inserting two bytes at 1, before read position 3, moves the position to 5. Removing bytes 0–1
  // then moves it back to 3.
  EXPECT_TRUE(chunks.Insert(1, "xy"));
  EXPECT_EQ(chunks.Tell(), 5);
  EXPECT_TRUE(chunks.Remove(0, 2));
  EXPECT_EQ(chunks.Tell(), 3);
  EXPECT_EQ(chunks.Text(), "y\xA4\x40z\xB1");
  EXPECT_FALSE(chunks.Remove(3, 2));  // the range reaches the end
}

TEST(DialogChunks, ParseEntryBuildsSpeechRecords) {
  // "Ann:" takes bytes 0–3, so her text runs from 4 to the '#' at 19. The newline and '$' are her
  // two controls. "#/" ends the entry, so "ignored" gives no speech.
  CGDialogChunks chunks("Ann:Hello\nthere\xA4\x40$x#Bob:^Hi^#/ignored");
  chunks.Seek(4);
  chunks.ParseEntry(nullptr);
  ASSERT_EQ(chunks.Speeches().size(), 2u);
  const DialogSpeech& ann = chunks.Speeches()[0];
  EXPECT_EQ(ann.Name(), "Ann");
  EXPECT_EQ(ann.textStart, 4);
  EXPECT_EQ(ann.textEnd, 19);
  EXPECT_EQ(ann.controlCount, 2);
  EXPECT_EQ(ann.doubleByteCount, 1);
  EXPECT_EQ(ann.widestLine, 7);  // "there", the pair and "x"
  EXPECT_EQ(ann.lines, 2);
  const DialogSpeech& bob = chunks.Speeches()[1];
  EXPECT_EQ(bob.Name(), "Bob");
  EXPECT_EQ(bob.controlCount, 2);
  EXPECT_EQ(bob.widestLine, 2);
  // ParseEntry leaves the read position at 0, even though the test sought to 4 before it.
  EXPECT_EQ(chunks.Tell(), 0);
}

TEST(DialogChunks, APlaceholderNameTakesTheSubstituteAndALongNameEndsTheSpeeches) {
  CGDialogChunks chunks("*:Hi#Ann:Yo#");
  chunks.ParseEntry("Hero");
  // The substitute is inserted ahead of the placeholder, which stays. "Hero*:" puts the first text
  // at 6, and "Hero*:Hi#Ann:" puts the second at 13.
  EXPECT_EQ(chunks.Text(), "Hero*:Hi#Ann:Yo#");
  ASSERT_EQ(chunks.Speeches().size(), 2u);
  EXPECT_EQ(chunks.Speeches()[0].textStart, 6);
  EXPECT_EQ(chunks.Speeches()[1].textStart, 13);

  CGDialogChunks unnamed("*:Hi#");
  // With no substitute, the text is left unchanged.
  unnamed.ParseEntry(nullptr);
  EXPECT_EQ(unnamed.Text(), "*:Hi#");

  // A 32-byte name stops parsing after the first speech; 31 bytes still counts.
  CGDialogChunks longName("A:x#" + std::string(32, 'n') + ":y#");
  longName.ParseEntry(nullptr);
  EXPECT_EQ(longName.Speeches().size(), 1u);
  CGDialogChunks fits("A:x#" + std::string(31, 'n') + ":y#");
  fits.ParseEntry(nullptr);
  EXPECT_EQ(fits.Speeches().size(), 2u);
}

class DialogFiles : public ::testing::Test {
 protected:
  // Each call rewrites talk.dlg in the same folder, so every Open reads the latest entries and
  // faults.
  std::string Write(const std::vector<formats::DialogFileEntry>& entries, const formats::DialogFileFaults& faults = {}) {
    return folder.write("talk.dlg", formats::dialogFile(entries, faults));
  }
  testing_support::TempFolder folder;
  DialogFile file;
};

TEST_F(DialogFiles, EntriesAreFoundWhateverTheCaseAndOneTrailingSpace) {
  // "INTRO " keeps its trailing space. "Intro" repeats that name at index 2, yet Find returns the
  // first match, 0.
  ASSERT_TRUE(file.Open(Write({{"INTRO ", "A:x#/"}, {"twelve_bytes", "B:y#/"}, {"Intro", "C:z#/"}})));
  EXPECT_EQ(file.Find("intro"), 0);
  EXPECT_EQ(file.Find("intro "), 0);
  EXPECT_EQ(file.Find("intro  "), -1);
  EXPECT_EQ(file.Find("TWELVE_BYTES"), 1);
  EXPECT_EQ(file.Find("twelve_bytesX"), -1);  // names compare within their 12 bytes
  EXPECT_EQ(file.Find("other"), -1);
  EXPECT_EQ(file.ReadText(1), "B:y#/");
  EXPECT_EQ(file.ReadText(2), "C:z#/");
  // Index 3 is past the three entries.
  EXPECT_EQ(file.ReadText(3), std::nullopt);
}

TEST_F(DialogFiles, DamagedFilesAreRefused) {
  const std::vector<formats::DialogFileEntry> entries = {{"a", "A:x#/"}, {"b", "B:y#/"}};
  formats::DialogFileFaults wrongMagic;
  wrongMagic.magic = 0x4321;
  // The file is refused for a wrong magic, a negative count, a count past the file's end, a
  // four-byte file and a missing path. The last failed Open leaves the file closed.
  EXPECT_FALSE(file.Open(Write(entries, wrongMagic)));
  formats::DialogFileFaults negative;
  negative.count = -1;
  EXPECT_FALSE(file.Open(Write(entries, negative)));
  formats::DialogFileFaults pastEnd;
  pastEnd.count = 1000;
  EXPECT_FALSE(file.Open(Write(entries, pastEnd)));
  EXPECT_FALSE(file.Open(folder.write("short.dlg", {0x34, 0x12, 0, 0})));
  EXPECT_FALSE(file.Open("no such file"));
  EXPECT_FALSE(file.IsOpen());

  // Offsets outside the file or below the one before give no text; the others still do.
  formats::DialogFileFaults offsets;
  // Each pair names an entry index and the offset written for it; here entry 0 points far past the
  // file.
  offsets.offsets = {{0, 100000}};
  ASSERT_TRUE(file.Open(Write(entries, offsets)));
  EXPECT_EQ(file.ReadText(0), std::nullopt);
  EXPECT_EQ(file.ReadText(1), "B:y#/");
  // Entry 1's offset of 20 puts entry 0 in the failing case the comment above names.
  offsets.offsets = {{1, 20}};
  ASSERT_TRUE(file.Open(Write(entries, offsets)));
  EXPECT_EQ(file.ReadText(0), std::nullopt);
  // A negative offset makes entry 1 unreadable.
  offsets.offsets = {{1, -5}};
  ASSERT_TRUE(file.Open(Write(entries, offsets)));
  EXPECT_EQ(file.ReadText(1), std::nullopt);
}

}  // namespace
}  // namespace game
