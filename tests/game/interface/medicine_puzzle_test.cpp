// The image wrapper, text hotspots, double-byte cutting and the medicine puzzle on the
// headless engine, clicks given by screen position as the game flow passes them on.
#include <array>
#include <cstring>
#include <memory>

#include "engine/core/qx_display.h"
#include "engine/twod/qx_font.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/b_sprite.h"
#include "game/interface/dbcs_text.h"
#include "game/interface/medicine_puzzle.h"
#include "game/interface/text_hotspot.h"
#include "interface_fixture.h"
#include "platform/random.h"

namespace {

using interface_test::Rgb;

class MedicinePuzzleTest : public interface_test::ToolkitTest {
 protected:
  static constexpr int kLeft = 0, kTop = 360;

  void SetUp() override {
    ToolkitTest::SetUp();
    folder.write("Image/_back.bmp", interface_test::bitmap(640, 120, [](int x, int) {
                   return Rgb{static_cast<std::uint8_t>(150 + x / 8), 160, 170};
                 }));
  }
  std::unique_ptr<game::CMedicinePuzzle> startedPuzzle() {
    auto puzzle = std::make_unique<game::CMedicinePuzzle>();
    EXPECT_EQ(puzzle->Create("Image", "_back", 640, 120, kLeft, kTop), 1);
    puzzle->SetAlpha(0.5f);
    puzzle->Start();
    return puzzle;
  }
  // Entry k (0-9) of the two rows of five.
  static void clickEntry(game::CMedicinePuzzle& puzzle, int k) {
    // Entries sit in columns 128 pixels wide. k % 5 picks the column and k < 5 picks the row, so
    // entry k is medicine k + 1. For example k = 6 gives x = 128 + 60 = 188 and y = 360 + 40 + 10
    // = 410, which is the second column of the lower row.
    puzzle.OnClick(kLeft + 128 * (k % 5) + 60, kTop + (k < 5 ? 20 : 40) + 10);
  }
  static void pickAll(game::CMedicinePuzzle& puzzle, const std::array<int, 4>& medicines) {
    // Picks are medicine numbers from 1 to 10, so each one is shifted down by one to get the entry
    // index that clickEntry expects.
    for (const int medicine : medicines) clickEntry(puzzle, medicine - 1);
  }
  // A round of picks that is never the answer: the answer's kinds rotated by one place.
  static std::array<int, 4> rotated(const std::array<int, 4>& answer) {
    // The answer holds four different kinds, so rotating it keeps every kind but moves each one
    // off its place. Such a round always scores 0 places and 4 kinds and can never solve the
    // puzzle.
    return {answer[1], answer[2], answer[3], answer[0]};
  }
  // Pixels of a region of the image that differ from the background picture (the same in
  // every row, as the top row still shows it).
  static int inked(QxHandle image, int x1, int y1, int x2, int y2) {
    // The frame is read as 16-bit pixels. Rows are found by byte offset y * pitch before the cast,
    // because the lock pitch is given in bytes. A failed lock returns -1, so a comparison such as
    // EXPECT_GT(-1, -1) cannot pass by accident.
    const auto* pixels = static_cast<const std::uint8_t*>(QxSpriteFrameLock(image, 0));
    if (!pixels) return -1;
    const int pitch = QxSpriteGetLockPitch();
    const auto* topRow = reinterpret_cast<const std::uint16_t*>(pixels);
    int count = 0;
    for (int y = y1; y < y2; ++y) {
      const auto* row = reinterpret_cast<const std::uint16_t*>(pixels + y * pitch);
      for (int x = x1; x < x2; ++x)
        if (row[x] != topRow[x]) ++count;
    }
    // Unlocking is reached only after a successful lock; the early return happens before anything
    // was locked.
    QxSpriteFrameUnlock(image, 0);
    return count;
  }
};

TEST_F(MedicinePuzzleTest, PicksAreScoredByPlaceAndByKind) {
  struct Case {
    std::array<int, 4> answer, picks;
    int places, kinds;
  };
  // Worked case: the answer {3,1,7,9} against the picks {3,7,1,9} matches 3 and 9 in place, giving
  // 2 places, and all four picks are in the answer, giving 4 kinds. The last case {9,2,7,10} has 7
  // in place and 9 and 7 in the answer, giving 1 place and 2 kinds, so kinds also counts the
  // in-place matches.
  for (const Case& c : {Case{{3, 1, 7, 9}, {3, 7, 1, 9}, 2, 4}, Case{{3, 1, 7, 9}, {3, 1, 7, 9}, 4, 4},
                        Case{{3, 1, 7, 9}, {2, 4, 5, 6}, 0, 0}, Case{{3, 1, 7, 9}, {9, 2, 7, 10}, 1, 2}}) {
    const game::MedicineScore score = game::ScoreMedicinePicks(c.answer, c.picks);
    EXPECT_EQ(score.places, c.places);
    EXPECT_EQ(score.kinds, c.kinds);
  }
}

TEST_F(MedicinePuzzleTest, TheAnswerIsFourDifferentMedicinesAndTheSequenceIsNotReseeded) {
  // Only the project generator is seeded here. Starting again after the same seed must give the
  // same answer, which shows that Start draws from this shared sequence without reseeding it.
  platform::srand(77);
  const auto puzzle = startedPuzzle();
  std::array<int, 4> answer = puzzle->Answer();
  for (const int medicine : answer) {
    EXPECT_GE(medicine, 1);
    EXPECT_LE(medicine, 10);
  }
  // After sorting, adjacent_find finds no equal neighbours only when all four medicines differ.
  std::sort(answer.begin(), answer.end());
  EXPECT_EQ(std::adjacent_find(answer.begin(), answer.end()), answer.end());
  EXPECT_EQ(puzzle->GetState(), game::CMedicinePuzzle::kRunning);
  EXPECT_EQ(puzzle->TriesLeft(), 6);
  EXPECT_EQ(QxSpriteIsShown(puzzle->Image()), 1);
  // The same seed gives the same answer: the puzzle draws from the project's sequence.
  platform::srand(77);
  const auto again = startedPuzzle();
  EXPECT_EQ(again->Answer(), puzzle->Answer());
  char expected[32];
  // AnswerText puts a space before each of the four numbers and adds one at the end, for example "
  // 3 1 7 9 ".
  std::snprintf(expected, sizeof expected, " %d %d %d %d ", puzzle->Answer()[0], puzzle->Answer()[1],
                puzzle->Answer()[2], puzzle->Answer()[3]);
  EXPECT_EQ(puzzle->AnswerText(), expected);
}

TEST_F(MedicinePuzzleTest, AnEntryPickedOnceCannotBePickedAgainInTheRound) {
  const auto puzzle = startedPuzzle();
  // Entry 6 is medicine 7. The repeated click on it is ignored, so only the first pick slot is
  // filled.
  clickEntry(*puzzle, 6);
  clickEntry(*puzzle, 6);
  EXPECT_EQ(puzzle->Picks(), (std::array<int, 4>{7, -1, -1, -1}));
  EXPECT_FALSE(puzzle->IsSelectable(6));
  EXPECT_TRUE(puzzle->IsSelectable(5));
  puzzle->OnClick(kLeft + 10, kTop + 40);  // the gap left of entry 5: nothing
  EXPECT_EQ(puzzle->Picks()[1], -1);
  // Entry 0 is medicine 1, and it lands in the second slot: picks fill the slots in click order.
  clickEntry(*puzzle, 0);
  EXPECT_EQ(puzzle->Picks(), (std::array<int, 4>{7, 1, -1, -1}));
}

TEST_F(MedicinePuzzleTest, SixRoundsWithoutTheAnswerFailAndReleaseTheBackground) {
  const auto puzzle = startedPuzzle();
  const std::array<int, 4> wrong = rotated(puzzle->Answer());
  for (int round = 1; round <= 6; ++round) {
    pickAll(*puzzle, wrong);
    // The fourth pick ends the round and shows the result at once. ASSERT stops the loop there, so
    // the dismissing click below can never be read as a pick.
    ASSERT_TRUE(puzzle->IsResultShown()) << round;
    EXPECT_EQ(puzzle->Score().places, 0);
    EXPECT_EQ(puzzle->Score().kinds, 4);
    char expected[160];
    // The result message is fixed, with the place count and then the kind count filled in; here
    // they are 0 and 4.
    std::snprintf(expected, sizeof expected,
                  "\xC4\xFA\xD1\xA1\xD4\xF1\xB5\xC4\xB4\xF0\xB0\xB8\xB5\xB1\xD6\xD0\xA3\xAC\xB4\xCE\xD0\xF2\xD5\xFD\xC8"
                  "\xB7\xD3\xD0%d\xB8\xF6,\xD2\xA9\xCE\xEF\xD6\xD6\xC0\xE0\xD5\xFD\xC8\xB7\xB5\xC4\xD3\xD0%d\xB8\xF6!",
                  0, 4);
    EXPECT_EQ(puzzle->ResultText(), expected);
    clickEntry(*puzzle, 0);  // any click on the panel dismisses the result
    // After rounds 1 to 5, the dismissal starts a fresh round with one try fewer, all picks back
    // at -1 and every entry selectable again.
    if (round < 6) {
      EXPECT_EQ(puzzle->GetState(), game::CMedicinePuzzle::kRunning);
      EXPECT_EQ(puzzle->TriesLeft(), 6 - round);
      EXPECT_EQ(puzzle->Picks(), (std::array<int, 4>{-1, -1, -1, -1}));
      EXPECT_TRUE(puzzle->IsSelectable(0));
    }
  }
  // The sixth dismissal ends the puzzle as failed and releases the background, leaving the image
  // handle at 0.
  EXPECT_EQ(puzzle->GetState(), game::CMedicinePuzzle::kFailed);
  EXPECT_EQ(puzzle->Image(), 0u);
}

TEST_F(MedicinePuzzleTest, TheRightPicksSolveItAndTheNextClickReleasesTheBackground) {
  const auto puzzle = startedPuzzle();
  pickAll(*puzzle, rotated(puzzle->Answer()));
  // While a result is shown, a click on entry 3 only dismisses it and picks nothing.
  clickEntry(*puzzle, 3);  // dismiss: a second round
  pickAll(*puzzle, puzzle->Answer());
  EXPECT_EQ(puzzle->GetState(), game::CMedicinePuzzle::kSolved);
  EXPECT_EQ(puzzle->ResultText(), "\xB9\xA7\xCF\xB2\xC4\xFA");
  // Only the failed first round took a try; solving on the second round leaves 5.
  EXPECT_EQ(puzzle->TriesLeft(), 5);
  EXPECT_NE(puzzle->Image(), 0u);
  puzzle->OnClick(kLeft + 300, kTop + 100);
  EXPECT_EQ(puzzle->Image(), 0u);
  // This runs with the image handle already at 0, and the test requires only that it returns.
  puzzle->UpdateItemColors();  // nothing to draw into any more
}

TEST_F(MedicinePuzzleTest, ControlAndF12ShowTheAnswerInTheCorner) {
  const auto noKey = [](int, int) {};
  // Both keys get a no-op binding for the length of the test and are unbound at its end, so later
  // tests start without them.
  QxKeyBind(0x11, noKey, 0);
  QxKeyBind(0x7B, noKey, 0);
  const auto puzzle = startedPuzzle();
  const auto corner = [&] { return inked(puzzle->Image(), 530, 80, 640, 100); };
  puzzle->UpdateItemColors();
  // A first UpdateItemColors draws the entries, so the baseline already counts them. Any later
  // rise in the corner count must come from the answer being drawn.
  const int before = corner();
  keyDown(0x11);
  puzzle->UpdateItemColors();
  // With only the first key held, the corner stays as it was.
  EXPECT_EQ(corner(), before);
  keyDown(0x7B);
  puzzle->UpdateItemColors();
  // With both keys held, the answer is drawn in the corner and the count of changed pixels rises.
  EXPECT_GT(corner(), before);
  keyUp(0x11);
  keyUp(0x7B);
  QxKeyBind(0x11, nullptr, 0);
  QxKeyBind(0x7B, nullptr, 0);
}

TEST_F(MedicinePuzzleTest, TheEngineFontReadsTheStoredGb2312Codes) {
  // Each glyph is returned as its 256 bitmap bytes with its width appended, so two glyphs compare
  // equal only when both the bits and the width match.
  const auto glyph = [](std::uint32_t code) {
    std::vector<std::uint8_t> bits(256);
    int originX = 0, originY = 0, width = 0, height = 0, advance = 0;
    EXPECT_NE(QxFontGetGlyph(code, bits.data(), 256, &originX, &originY, &width, &height, &advance), nullptr);
    bits.push_back(static_cast<std::uint8_t>(width));
    return bits;
  };
  // 0xD2A9 is a medicine's first character in GB2312 and another character in Big5.
  ASSERT_EQ(QxFontCreateGb2312(nullptr, 22, 22), 1);
  const std::vector<std::uint8_t> asGb = glyph(0xD2A9);
  // A face made through QxFontCreate reads the same code as a different character, so its bits
  // differ.
  ASSERT_EQ(QxFontCreate("\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9", 22, 22), 1);  // a Big5 face
  EXPECT_NE(glyph(0xD2A9), asGb);
  // QxFontCreateGb2312 with a face name given still reads the code as GB2312, giving the same
  // glyph as the first.
  ASSERT_EQ(QxFontCreateGb2312("Arial", 22, 22), 1);
  EXPECT_EQ(glyph(0xD2A9), asGb);
}

TEST_F(MedicinePuzzleTest, HotspotsExcludeTheirEdgesAndTypingMeasuresTheText) {
  game::CBSprite sprite;
  // Before a directory is set, Create fails and returns 0.
  EXPECT_EQ(sprite.Create("_back", 0, 120, 0), 0);
  EXPECT_EQ(sprite.SetDirectory("Image"), 5);
  // A freshly created image starts hidden.
  ASSERT_EQ(sprite.Create("_back", 640, 120, 0), 1);
  const QxHandle first = sprite.Image();
  EXPECT_EQ(QxSpriteIsShown(first), 0);
  ASSERT_EQ(sprite.Create("_back", 640, 120, 0), 1);
  EXPECT_EQ(sprite.Image(), first);  // the first image was released: its slot, the lowest free, is taken again
  // A missing file makes Create return 0 and also leaves the wrapper with no image.
  EXPECT_EQ(sprite.Create("missing", 640, 120, 0), 0);
  EXPECT_EQ(sprite.Image(), 0u);
  ASSERT_EQ(sprite.Create("_back", 640, 120, 0), 1);
  sprite.SetPosition(100, 200);

  game::CTextHotspot hotspot;
  hotspot.SetImage(sprite.Image());
  // The rectangle is given relative to the image. With the sprite at (100,200), it covers 110 to
  // 150 by 220 to 240 on screen.
  hotspot.SetRect(10, 20, 50, 40);
  struct Case {
    int x, y, state;
  };
  // Every edge is excluded: x 110 and 150 miss while 111 and 149 hit, and y 240 misses while 239
  // hits.
  for (const Case& c : {Case{111, 221, 1}, Case{110, 230, 0}, Case{149, 239, 1}, Case{150, 230, 0}, Case{130, 240, 0}}) {
    hotspot.UpdateHover(c.x, c.y);
    EXPECT_EQ(hotspot.GetState(), c.state) << c.x << "," << c.y;
  }
  hotspot.UpdatePress(120, 230);
  EXPECT_EQ(hotspot.GetState(), game::CTextHotspot::kPressed);

  // The text is one double-byte character followed by "ab", which makes 4 bytes and 3 characters.
  hotspot.StartTyping("\xA4\xA4" "ab", 0, 0, 0, 3.0f, nullptr, 16, 16);
  EXPECT_EQ(hotspot.TextBytes(), 4);
  EXPECT_EQ(hotspot.TextChars(), 3);
  EXPECT_TRUE(hotspot.IsTyping());
  EXPECT_EQ(hotspot.TypingTimer().Poll(nullptr), 0);
  // Moving the clock just past a tenth of a second makes the typing timer report once.
  platform::advanceManualClock(kCountsPerSecond / 10 + 1);
  EXPECT_EQ(hotspot.TypingTimer().Poll(nullptr), 1);
  // Clear drops the hover state back to 0 and empties the text.
  hotspot.Clear();
  EXPECT_EQ(hotspot.GetState(), 0);
  EXPECT_TRUE(hotspot.Text().empty());
}

TEST_F(MedicinePuzzleTest, DoubleByteTextIsCountedAndCutByWholeCharacters) {
  const char* big5 = "\xA4\xA4" "ab";  // one two-byte character, then "ab"
  EXPECT_EQ(game::CountDbcsChars(big5), 3);
  EXPECT_EQ(game::CountDbcsChars("a\xA4"), 2);  // a lone lead byte before the end
  EXPECT_EQ(game::CountDbcsChars(nullptr), 0);
  struct Case {
    const char* text;
    int first, last;
    std::size_t capacity;
    int result;
    const char* out;
  };
  // first and last are 1-based character positions. last -1 copies the first character alone, and
  // a range past the end returns -1. Under capacity 4, the range 1 to 3 fits the double-byte
  // character and "a" with the terminator. Under capacity 2, even the first character cannot fit
  // with its terminator, so the output is empty. first 0 and first > last return 0 and leave the
  // output unwritten.
  for (const Case& c : {Case{big5, 2, 3, 16, 1, "ab"}, Case{big5, 1, 3, 16, 1, big5}, Case{big5, 1, -1, 16, 1, "\xA4\xA4"},
                        Case{big5, 3, -1, 16, 1, "b"}, Case{big5, 4, 5, 16, -1, "untouched"},
                        Case{big5, 1, 3, 4, 1, "\xA4\xA4" "a"}, Case{big5, 1, 3, 2, 1, ""},
                        Case{"a\xA4", 2, 2, 16, 1, "\xA4"}, Case{big5, 0, 2, 16, 0, "untouched"},
                        Case{big5, 3, 2, 16, 0, "untouched"}}) {
    // The output starts as "untouched", so cases that return 0 or -1 prove that nothing was
    // written.
    char out[16] = "untouched";
    EXPECT_EQ(game::CopyDbcsCharRange(out, c.capacity, c.text, c.first, c.last), c.result) << c.first << "," << c.last;
    EXPECT_STREQ(out, c.out) << c.first << "," << c.last << " cap " << c.capacity;
  }
  char out[4] = "x";
  // A null source or a null output returns 0.
  EXPECT_EQ(game::CopyDbcsCharRange(out, 4, nullptr, 1, 1), 0);
  EXPECT_EQ(game::CopyDbcsCharRange(nullptr, 4, big5, 1, 1), 0);
}

}  // namespace
