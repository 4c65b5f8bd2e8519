#include "canvas_fixture.h"
#include "engine/core/display_format.h"
#include "engine/twod/draw_target.h"
#include "ui_fixture.h"

namespace {

using twod_test::TestCanvas;
using twod_test::UiTest;

constexpr std::uint32_t kWindowBackground = 0x2222, kPressed = 0x3333, kText = 0x0044;

class Painting : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dark = QxColorPackDisplay(90, 90, 90);
    light = QxColorPackDisplay(255, 255, 255);
    inverseText = ~kText & (bits == 16 ? 0xFFFFu : 0xFFFFFFu);
  }
  QxUiWindow* styled(std::int32_t type, int x, int y, int width, int height) {
    QxUiWindow* window = make(type, x, y, width, height);
    window->background = kWindowBackground;
    window->pressedBackground = kPressed;
    window->textColour = kText;
    window->borderStyle = 0x01000001;  // a bevel, only while highlighted or pressed
    return window;
  }
  // Canvases take the display's depth, as the colours the painter makes do.
  const int bits = g_qx.displayBitsPerPixel == 16 ? 16 : 32;
  std::uint32_t dark = 0, light = 0, inverseText = 0;
};

TEST_F(Painting, ACheckBoxShowsItsBoxAndCross) {
  TestCanvas surface(48, 20, bits);
  QxUiWindow* box = styled(kQxUiCheckBox, 2, 2, 40, 16);
  auto* data = box->as<QxUiCheckBoxData>();
  data->boxX = 2;
  data->boxY = 2;
  data->boxSize = 12;
  data->style = 2;
  QxUiPaintOn(surface.canvas, box);
  const int left = 4, top = 4, right = 4 + 11, bottom = 4 + 11;
  EXPECT_EQ(surface.at(3, 3), kWindowBackground);
  EXPECT_EQ(surface.at(2, 2), kWindowBackground);  // no border unless highlighted or pressed
  EXPECT_EQ(surface.at(left, top), dark);
  EXPECT_EQ(surface.at(right, bottom), dark);
  EXPECT_EQ(surface.at(left + 5, top + 3), kWindowBackground);  // unchecked: empty inside
  EXPECT_EQ(surface.at(left + 5, top + 5), kWindowBackground);

  box->pressed = 1;
  QxUiPaintOn(surface.canvas, box);
  EXPECT_EQ(surface.at(3, 3), kPressed);  // a checked box is drawn pressed
  EXPECT_EQ(surface.at(left + 5, top + 3), kPressed);
  EXPECT_EQ(surface.at(left + 5, top + 5), dark);   // on the diagonal
  EXPECT_EQ(surface.at(right - 5, top + 5), dark);  // on the other one
  EXPECT_EQ(surface.at(2, 17), light);              // the bevel, sunken while pressed: light bottom edge
  EXPECT_EQ(surface.at(2, 3), dark);
  EXPECT_TRUE(surface.guardIntact());
}

TEST_F(Painting, AListShowsItsVisibleRowsAndTheSelection) {
  TestCanvas surface(64, 50, bits);
  QxUiWindow* list = styled(kQxUiList, 0, 0, 60, 48);
  auto* data = list->as<QxUiListData>();
  data->items = {"ab", "cdefghijkl", "ef", "gh"};
  data->firstRow = 1;
  data->selected = 2;
  data->visibleRows = 3;
  data->visibleColumns = 6;
  QxUiPaintOn(surface.canvas, list);
  // Text area from (2, 2); row i's glyphs stand on row 2 + 11 + 14 i + 3, the base line 4 higher.
  const auto glyphRow = [](int row, int maskRow) { return 2 + 11 + 14 * row + 3 - maskRow; };
  // Row 0 shows "cdefgh": the top of 'c' (".###.") at mask row 8, columns 1-3 of x = 4.
  EXPECT_EQ(surface.at(4, glyphRow(0, 8)), kWindowBackground);
  EXPECT_EQ(surface.at(5, glyphRow(0, 8)), kText);
  EXPECT_EQ(surface.at(7, glyphRow(0, 8)), kText);
  // Six columns shown: nothing from the seventh character on.
  for (int x = 4 + 6 * kQxUiCell; x < 56; ++x)
    for (int y = 3; y < 17; ++y) EXPECT_EQ(surface.at(x, y), kWindowBackground) << x << "," << y;
  // Row 1 is selected: a box in the text colour with the text inverted.
  EXPECT_EQ(surface.at(3, 2 + 14 + 1), kText);
  EXPECT_EQ(surface.at(56, 2 + 14 + 14), kText);
  EXPECT_EQ(surface.at(5, glyphRow(1, 8)), inverseText);
  EXPECT_EQ(surface.at(4, glyphRow(1, 8)), kText);
  // Row 2 is "gh"; "ab" (before the first visible row) is not drawn anywhere.
  EXPECT_EQ(surface.at(5, glyphRow(2, 8)), kText);
  // Sunken frame of the text area.
  EXPECT_EQ(surface.at(2, 2), dark);
  EXPECT_EQ(surface.at(57, 45), light);
  EXPECT_TRUE(surface.guardIntact());
}

TEST_F(Painting, TextEntriesShowTheirSelectionAndCaret) {
  TestCanvas surface(60, 20, bits);
  QxUiWindow* window = styled(kQxUiTextEntry, 0, 0, 60, 18);
  auto* entry = window->as<QxUiTextEntryData>();
  entry->text = "AB";
  entry->caret = 1;
  entry->state = QxUiTextEntryData::Editing;
  QxUiPaintOn(surface.canvas, window);
  const std::uint32_t caret = QxColorPackDisplay(0, 200, 0);
  EXPECT_EQ(surface.at(1 * kQxUiCell + 1, 5), caret);
  EXPECT_EQ(surface.at(1 * kQxUiCell + 2, 5), caret);
  EXPECT_EQ(surface.at(3, 12 + 3 - 10), kPressed);  // 'A' (".###.") leaves its first column empty at the top
  EXPECT_EQ(surface.at(4, 12 + 3 - 10), kText);
  entry->state = QxUiTextEntryData::Fresh;  // the whole text selected
  QxUiPaintOn(surface.canvas, window);
  EXPECT_EQ(surface.at(3, 12 + 3 - 10), kText);
  EXPECT_EQ(surface.at(4, 12 + 3 - 10), inverseText);
  entry->state = QxUiTextEntryData::Committed;  // no caret
  QxUiPaintOn(surface.canvas, window);
  EXPECT_NE(surface.at(1 * kQxUiCell + 1, 5), caret);
}

TEST_F(Painting, TheBuiltInFontCoversItsCharactersAndLeavesOthersBlank) {
  const std::string covered = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.*\\~?:-+/abcdefghijklmnopqrstuvwxyz";
  for (char c : covered) {
    const std::uint16_t* masks = QxUiGlyphMasks(c);
    int ink = 0;
    for (int row = 0; row < 16; ++row) {
      EXPECT_EQ(masks[row] & 0x03FF, 0) << c << " within 6 columns";
      if (masks[row]) ++ink;
      if (row == 0 || row >= 12) {
        EXPECT_EQ(masks[row], 0) << c << " within 12 rows";
      }
    }
    EXPECT_GT(ink, 0) << c;
  }
  for (char c : std::string(" !#@[{\x80")) {
    const std::uint16_t* masks = QxUiGlyphMasks(c);
    for (int row = 0; row < 16; ++row) EXPECT_EQ(masks[row], 0) << c;
  }
  // Descenders hang below the base line (mask row 4); capitals stand on it.
  EXPECT_NE(QxUiGlyphMasks('g')[2], 0);
  EXPECT_NE(QxUiGlyphMasks('A')[4], 0);
  EXPECT_EQ(QxUiGlyphMasks('A')[3], 0);
}

}  // namespace
