/*
 * Tests that the 2D drawing calls write only into the interface buffer while a QxDrawSession holds
 * it locked, clip every shape to the 640x480 16-bit surface, and keep a pen position that LineTo
 * continues from. They also test that window painting and window images land in that same buffer.
 * Each test paints first and then opens a session to read pixels back through its canvas. When a
 * session ends, the buffer is unlocked and g_interfaceTarget.pixels goes back to null. The chainOf
 * helper gives windows 2x2 images whose off-diagonal pixels carry the interface transparent
 * colour.
 */
#include "engine/core/display_format.h"
#include "engine/core/interface_buffer.h"
#include "engine/core/pools.h"
#include "engine/scene/frame_chain.h"
#include "engine/twod/draw_target.h"
#include "ui_fixture.h"

namespace {

using twod_test::UiTest;

TEST_F(UiTest, DrawingGoesToTheLockedInterfaceBufferAndIsClippedToIt) {
  // With no session open, the call must neither draw nor fault.
  QxDrawLine(0, 0, 10, 10, 0xFFFF);  // not locked: nothing, and no fault
  // This pen move also happens outside any session, and opening the session resets the pen, so it
  // does not affect the first LineTo inside it.
  QxDrawMoveTo(300, 300);
  {
    // The session holds the interface buffer locked for the whole block, and the canvas reference
    // is only meaningful while it is alive.
    QxDrawSession session;
    const QxCanvas& canvas = session.canvas();
    ASSERT_NE(canvas.pixels, nullptr);
    EXPECT_EQ(canvas.width, 640);
    EXPECT_EQ(canvas.height, 480);
    EXPECT_EQ(canvas.bitsPerPixel, 16);
    QxDrawLineTo(2, 0, 0x5555);  // locking put the pen at (0, 0)
    EXPECT_EQ(canvas.read(0, 0), 0x5555u);
    EXPECT_EQ(canvas.read(2, 0), 0x5555u);
    // Both endpoints lie far off the sides, so clipping leaves the row-5 span from x 0 to 639.
    QxDrawLine(-100, 5, 1000, 5, 0x1234);
    EXPECT_EQ(canvas.read(0, 5), 0x1234u);
    EXPECT_EQ(canvas.read(639, 5), 0x1234u);
    // The rectangle covers x 630..679 and y 470..519 and is cut to x 630..639 and y 470..479. The
    // pen still moves to the unclipped last pixel, (679, 519).
    QxDrawFillRect(630, 470, 50, 50, 0x4321);  // cut at the corner; the pen goes to its last pixel
    EXPECT_EQ(canvas.read(639, 479), 0x4321u);
    QxDrawLineTo(600, 479 + 30, 0x0F0F);  // from (679, 519): only the part on the surface
    // Every point of that line lies on rows 509..519, below row 479, so nothing is drawn and the
    // corner keeps the rectangle's colour.
    EXPECT_EQ(canvas.read(639, 479), 0x4321u);
    QxDrawMoveTo(100, 100);
    // LineTo inks its end point as well, so x 103 is set.
    QxDrawLineTo(103, 100, 0x00FF);
    EXPECT_EQ(canvas.read(103, 100), 0x00FFu);
    const QxPoint pair[] = {{200, 200}, {200, 210}};
    // A polygon of two points draws as the segment between them, so (200, 205), halfway along, is
    // inked.
    const QxPolygonDesc line{pair, 2, 0x0F00, 0, 0, 0};
    QxDrawPolygon(&line);
    EXPECT_EQ(canvas.read(200, 205), 0x0F00u);
    const std::uint16_t masks[] = {0x8000};
    // Only the top mask bit is set, and it maps to the leftmost column, x 639. The rest of the
    // 16-pixel row would fall past the right edge.
    QxDrawGlyphRows(masks, 639, 0, 16, 1, 0x7777);
    EXPECT_EQ(canvas.read(639, 0), 0x7777u);
  }
  EXPECT_EQ(g_interfaceTarget.pixels, nullptr);  // the session unlocked the buffer
  EXPECT_FALSE(g_world->interfaceBuffer->isLocked());
}

TEST_F(UiTest, PaintingAWindowDrawsItIntoTheInterfaceBuffer) {
  // The fixture's make creates a push button at (50, 60), 40 wide and 20 high.
  QxUiWindow* button = make(kQxUiPushButton, 50, 60, 40, 20);
  button->background = QxColorPackDisplay(10, 200, 10);
  button->caption = "OK";
  button->captionX = 4;
  button->captionY = 12;
  button->textColour = QxColorPackDisplay(255, 255, 0);
  // Painting runs before the session is opened; the session opened afterwards reads back what
  // painting left in the buffer.
  QxUiPaint(button->handle());
  QxDrawSession session;
  // (70, 62) lies inside the button but above the caption's ink, so it shows the background.
  EXPECT_EQ(session.canvas().read(70, 62), button->background);
  // 'O' (".###.") tops out at mask row 10: x 55-57 on row 60 + 12 + 3 - 10.
  EXPECT_EQ(session.canvas().read(55, 65), button->textColour);
  // The column just left of the 'O' ink must still be background.
  EXPECT_EQ(session.canvas().read(54, 65), button->background);
  button->visible = 0;  // invisible windows are left alone
  button->background = 0;
  // QxUiPaintOn draws onto a canvas that is already locked, which is needed here because the
  // session is still open. The hidden window must leave (70, 62) as it was, not zero it.
  QxUiPaintOn(session.canvas(), button);
  EXPECT_NE(session.canvas().read(70, 62), 0u);
}

}  // namespace

namespace {

// Builds a one-frame 2x2 chain with pixel on the diagonal and key on the other two cells, so keyed
// drawing inks only the top-left and bottom-right pixels. Returns the chain's handle.
QxHandle chainOf(std::uint16_t pixel, std::uint16_t key) {
  QxFrame frame;
  frame.width = 2;
  frame.height = 2;
  frame.pixels16 = {pixel, key, key, pixel};
  return QxFrameChainAdd({frame});
}

TEST_F(UiTest, WindowImagesAreDrawnKeyedAndGoWithTheirWindow) {
  const QxRgb8 keyColour = g_world->interfaceTransparentColour;
  // The transparent colour is packed into the display's 16-bit layout so it compares exactly with
  // the frame pixels.
  const auto key = static_cast<std::uint16_t>(QxColorPackDisplay(keyColour.r, keyColour.g, keyColour.b));
  QxUiWindow* button = make(kQxUiPushButton, 100, 100, 20, 20);
  button->background = 0x0841;
  button->enabledImage = chainOf(0xF800, key);
  button->disabledImage = chainOf(0x001F, key);
  // With the window at (100, 100), offsets of 4 and 6 put the image's top-left pixel at (104,
  // 106).
  button->imageX = 4;
  button->imageY = 6;
  QxUiPaint(button->handle());
  {
    QxDrawSession session;
    EXPECT_EQ(session.canvas().read(104, 106), 0xF800u);
    EXPECT_EQ(session.canvas().read(105, 106), 0x0841u);  // the key leaves the background
    EXPECT_EQ(session.canvas().read(105, 107), 0xF800u);
    // The 2x2 image spans x 638..639 and y 478..479, so its bottom-right diagonal pixel lands on
    // the last screen pixel.
    QxDrawImageKeyed(638, 478, button->enabledImage);  // cut at the corner
    EXPECT_EQ(session.canvas().read(639, 479), 0xF800u);
  }
  // A disabled window paints its disabledImage in place of enabledImage.
  button->enabled = 0;
  QxUiPaint(button->handle());
  {
    QxDrawSession session;
    EXPECT_EQ(session.canvas().read(104, 106), 0x001Fu);
  }
  const QxHandle enabledImage = button->enabledImage, disabledImage = button->disabledImage;
  QxFrameChainDestroy(disabledImage);  // the window forgets a chain destroyed elsewhere
  EXPECT_EQ(button->disabledImage, 0u);
  // Destroying the window also destroys the chain it still holds, so enabledImage no longer
  // resolves.
  QxUiDestroyWindow(button->handle());
  EXPECT_EQ(QxFrameChainLookup(enabledImage), nullptr);
}

}  // namespace
