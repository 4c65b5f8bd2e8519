/*
 * Selects the mouse pointer. Without a software pointer surface, it sets one of four system
 * cursors. With one, it draws pointer image number selection + 1 onto the surface through its
 * device context, clipped to 64 x 64, with the hot spot read from the image's text. The last
 * selection is remembered so that a negative selection and QxCursorRefresh can apply it again.
 */
#include "engine/core/cursor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/world.h"
#include "platform/pointer.h"

QxSoftwarePointer g_softwarePointer;

namespace {

int rememberedPointer = 0;

constexpr platform::SystemCursor kSystemCursors[] = {platform::SystemCursor::Arrow, platform::SystemCursor::Wait,
                                                     platform::SystemCursor::Cross, platform::SystemCursor::None};

// The hot spot text: two decimal numbers separated by a space, at most 16 characters;
// 0, 0 when it is missing or unreadable.
void readHotSpot(const char* text, int& x, int& y) {
  x = y = 0;
  if (!text) return;
  // Sixteen characters at most plus the terminator; "12 7" gives 12 and 7, while "12" alone gives
  // 0 and 0.
  char bounded[17] = {};
  std::strncpy(bounded, text, 16);
  if (std::sscanf(bounded, "%d %d", &x, &y) != 2) x = y = 0;
}

// Copies pointer image `number` onto the pointer surface through its device context.
void loadPointerImage(int number) {
  const QxPointerImage* image = QxPointerResource(number);
  if (!image) return;
  platform::Surface& surface = *g_softwarePointer.surface;
  const int width = std::min(image->width, 64), height = std::min(image->height, 64);
  g_softwarePointer.source = platform::Rect{0, 0, width, height};
  readHotSpot(image->hotSpot, g_softwarePointer.hotX, g_softwarePointer.hotY);
  // Cleared first, so transparent '.' cells and any area outside the image stay 0; 'o' is drawn
  // white and every other character dark grey.
  surface.fill(nullptr, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const char c = image->rows[y][x];
      if (c == '.') continue;
      const platform::Rgb colour = c == 'o' ? platform::Rgb{255, 255, 255} : platform::Rgb{24, 24, 24};
      surface.setDcPixel(x, y, platform::colourRef(colour));
    }
  }
}

}  // namespace

void QxCursorSelect(int pointer) {
  if (!g_softwarePointer.surface) {
    if (pointer < 0 || pointer > 3) return;
    rememberedPointer = pointer;
    platform::setSystemCursor(kSystemCursors[pointer]);
    return;
  }
  if (pointer >= 0) rememberedPointer = pointer;
  // Selections of 3 and above blank the surface rather than loading an image.
  if (pointer >= 3) {
    g_softwarePointer.surface->fill(nullptr, 0);
    return;
  }
  loadPointerImage((pointer < 0 ? rememberedPointer : pointer) + 1);
}

void QxCursorRefresh() {
  if (!g_softwarePointer.surface) platform::setSystemCursor(kSystemCursors[rememberedPointer]);
}

void QxCursorReset() { g_softwarePointer = QxSoftwarePointer{}; }

void QxAppSetCursorPos(int x, int y) {
  if (g_qx.ready && g_qx.mainWindow) platform::setCursorPosition(g_qx.mainWindow, x, y);
}

void QxSetCursorShape(int shape) {
  if (QxEngineHasWorld()) QxCursorSelect(shape);
}
