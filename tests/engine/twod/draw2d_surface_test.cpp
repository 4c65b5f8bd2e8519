#include "engine/core/display_format.h"
#include "engine/core/interface_buffer.h"
#include "engine/twod/draw_target.h"
#include "ui_fixture.h"

namespace {

using twod_test::UiTest;

TEST_F(UiTest, DrawingGoesToTheLockedInterfaceBufferAndIsClippedToIt) {
  QxDrawLine(0, 0, 10, 10, 0xFFFF);  // not locked: nothing, and no fault
  {
    QxDrawSession session;
    const QxCanvas& canvas = session.canvas();
    ASSERT_NE(canvas.pixels, nullptr);
    EXPECT_EQ(canvas.width, 640);
    EXPECT_EQ(canvas.height, 480);
    EXPECT_EQ(canvas.bitsPerPixel, 16);
    QxDrawLine(-100, 5, 1000, 5, 0x1234);
    EXPECT_EQ(canvas.read(0, 5), 0x1234u);
    EXPECT_EQ(canvas.read(639, 5), 0x1234u);
    QxDrawFillRect(630, 470, 50, 50, 0x4321);  // cut at the corner; the pen goes to its last pixel
    EXPECT_EQ(canvas.read(639, 479), 0x4321u);
    QxDrawLineTo(600, 479 + 30, 0x0F0F);  // from (679, 519): only the part on the surface
    EXPECT_EQ(canvas.read(639, 479), 0x4321u);
    QxDrawMoveTo(100, 100);
    QxDrawLineTo(103, 100, 0x00FF);
    EXPECT_EQ(canvas.read(103, 100), 0x00FFu);
    const QxPoint pair[] = {{200, 200}, {200, 210}};
    const QxPolygonDesc line{pair, 2, 0x0F00, 0, 0, 0};
    QxDrawPolygon(&line);
    EXPECT_EQ(canvas.read(200, 205), 0x0F00u);
    const std::uint16_t masks[] = {0x8000};
    QxDrawGlyphRows(masks, 639, 0, 16, 1, 0x7777);
    EXPECT_EQ(canvas.read(639, 0), 0x7777u);
  }
  EXPECT_EQ(g_interfaceTarget.pixels, nullptr);  // the session unlocked the buffer
  EXPECT_FALSE(g_world->interfaceBuffer->isLocked());
}

TEST_F(UiTest, PaintingAWindowDrawsItIntoTheInterfaceBuffer) {
  QxUiWindow* button = make(kQxUiPushButton, 50, 60, 40, 20);
  button->background = QxColorPackDisplay(10, 200, 10);
  button->caption = "OK";
  button->captionX = 4;
  button->captionY = 12;
  button->textColour = QxColorPackDisplay(255, 255, 0);
  QxUiPaint(button->handle());
  QxDrawSession session;
  EXPECT_EQ(session.canvas().read(70, 62), button->background);
  // 'O' (".###.") tops out at mask row 10: x 55-57 on row 60 + 12 + 3 - 10.
  EXPECT_EQ(session.canvas().read(55, 65), button->textColour);
  EXPECT_EQ(session.canvas().read(54, 65), button->background);
  button->visible = 0;  // invisible windows are left alone
  button->background = 0;
  QxUiPaintOn(session.canvas(), button);
  EXPECT_NE(session.canvas().read(70, 62), 0u);
}

}  // namespace
