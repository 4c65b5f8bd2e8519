// A dialog with two buttons, a label and a scrolled list, drawn by the engine's sprites and
// presented, compared with its reference image.
#include "engine/core/qx_display.h"
#include "game/interface/am_button.h"
#include "game/interface/am_container.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/am_text_list.h"
#include "interface_fixture.h"
#include "reference_image.h"

namespace {

using interface_test::Rgb;

// The fixture draws the dialog's pictures and registers a scroll bar style; barStyle holds the id
// returned for use with AddScrollBar.
class DialogImageTest : public interface_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // A framed panel shading from pale to deeper blue.
    picture("dlgback", 320, 220, [](int x, int y) {
      // This is a 3-pixel frame. Inside it, red and green fall with y and blue falls with x, so
      // the panel deepens towards the bottom and the right.
      if (x < 3 || y < 3 || x >= 317 || y >= 217) return Rgb{230, 200, 120};
      return Rgb{static_cast<std::uint8_t>(170 - y / 4), static_cast<std::uint8_t>(185 - y / 5),
                 static_cast<std::uint8_t>(230 - x / 16)};
    });
    // Buttons: a normal row over a pressed row, with a magenta (transparent) corner.
    for (const auto& [name, colour] : {std::pair{"okbtn", Rgb{60, 150, 70}}, std::pair{"cancelbtn", Rgb{170, 60, 50}}})
      picture(name, 80, 48, [colour = colour](int x, int y) {
        // Each 24-row half has a magenta 4x4 top-left corner. Rows 24 to 47 hold the pressed
        // state, whose edges are dark instead of light.
        if ((x < 4 && y % 24 < 4)) return Rgb{255, 0, 255};
        const bool pressed = y >= 24;
        const bool edge = x < 2 || x >= 78 || y % 24 < 2 || y % 24 >= 22;
        if (edge) return pressed ? Rgb{40, 40, 40} : Rgb{240, 240, 240};
        return colour;
      });
    // The arrow image is 1 column by 3 rows of 18x22 cells, matching buttonWidth and buttonHeight
    // below.
    grid("arrow", 18, 22, 1, 3);
    picture("thumb", 18, 14, [](int, int y) { return Rgb{200, static_cast<std::uint8_t>(150 + y * 5), 60}; });
    game::ScrollBarStyle style;
    style.backImage = style.forwardImage = "arrow";
    style.thumbImage = "thumb";
    style.buttonWidth = 18;
    style.buttonHeight = 22;
    style.thumbWidth = 18;
    style.thumbHeight = 14;
    style.trackInset = 2;
    style.trackExtension = 3;
    barStyle = game::AddScrollBarStyle(style);
  }
  int barStyle = 0;
};

TEST_F(DialogImageTest, ADialogWithButtonsALabelAndAScrolledListMatchesItsReference) {
  auto* dialog = new game::CAmDlg("dlgback", 320, 220, nullptr, 1);
  dialog->MoveTo(160, 130);
  dialog->CreateFirstButton("okbtn", 80, 24, 40, 184, 0, 0);
  dialog->CreateSecondButton("cancelbtn", 80, 24, 200, 184, 0, 0);
  new game::CAmContainerAgency(0, dialog);

  auto* title = new game::CAmText(280, 20, 0, dialog, nullptr);
  title->MoveTo(20, 8);
  title->SetFont(nullptr, 14, 16, 120, 20, 20);
  title->SetSystemFontMode(1);  // smoothed over the dialog's picture
  title->SetText("Choose a record");

  auto* list = new game::CAmTextListView(nullptr, 260, 130, 0, dialog);
  list->MoveTo(20, 38);
  // The column widths add up to 240, the view rectangle's width, and the scroll bar sits just
  // beside it at x 242.
  const int widths[] = {170, 70};
  list->SetColumnWidths(2, widths);
  list->SetViewRect(0, 0, 240, 130);
  list->AddScrollBar(barStyle, 242, 0, 86);
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "Record " + std::to_string(i), level = "Lv " + std::to_string(i * 7);
    list->AddCell(0, name.c_str(), 0, 1, 0);
    list->AddCell(1, level.c_str(), 0, 1, 0);
  }
  // Row 5 is the sixth record; colouring it gives the reference image a row that differs from the
  // rest.
  list->SetRowColour(5, 150, 0, 0);
  list->ScrollToEnd();
  // A frame runs after scrolling so the list lays itself out before the first button is forced
  // into its pressed look.
  frame();
  dialog->FirstButton()->ShowPressed();

  // All sprites are drawn and presented headlessly, and the captured frame is compared with
  // am_dialog.png within the tolerances passed.
  QxSpriteDrawAll(0, 1);
  ASSERT_EQ(QxWorldPresent(), 0);
  const platform::Image image = platform::headless::lastFrame();
  EXPECT_TRUE(testing_support::MatchesReference(image, "am_dialog.png", 8, 40));
}

}  // namespace
