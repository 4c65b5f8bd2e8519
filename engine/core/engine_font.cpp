/*
 * Creates the engine font and records its clamped sizes in g_engineFont for the glyph routines;
 * the two public creators share one helper and differ only in the function that opens the face.
 */
#include "engine/core/engine_font.h"

#include <algorithm>

#include "engine/core/qx_display.h"
#include "engine/core/world.h"
#include "engine/twod/qx_font.h"

QxEngineFont g_engineFont;

namespace {

int QxFontCreateWith(const char* face, int horizontalSize, int verticalSize, int (*open)(const char*)) {
  if (!g_qx.ready) return 0;
  QxFontRelease();
  // A request of 40 is cut to 32, so the baseline becomes 28 (32 x 0.9 = 28.8, truncated).
  g_engineFont.horizontalSize = std::min(horizontalSize, 32);
  g_engineFont.verticalSize = std::min(verticalSize, 32);
  g_engineFont.baseline = static_cast<int>(g_engineFont.verticalSize * 0.9);
  g_engineFont.present = open(face) ? 1 : 0;
  return g_engineFont.present;
}

}  // namespace

int QxFontCreate(const char* face, int horizontalSize, int verticalSize) {
  return QxFontCreateWith(face, horizontalSize, verticalSize, QxFontOpen);
}

int QxFontCreateGb2312(const char* face, int horizontalSize, int verticalSize) {
  return QxFontCreateWith(face, horizontalSize, verticalSize, QxFontOpenGb2312);
}
