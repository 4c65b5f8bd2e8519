/*
 * A free-function front end that fetches a fresh interface canvas on every call. It also keeps a
 * pen that QxDrawMoveTo, QxDrawLineTo, QxDrawFillRect and QxDrawResetPen share.
 */
#include "engine/twod/draw_target.h"
#include "engine/twod/qx_twod.h"

namespace {
QxPoint pen;
}

void QxDrawResetPen() { pen = QxPoint{}; }

void QxDrawFillRect(int x, int y, int width, int height, std::uint32_t colour) {
  QxDrawCanvas().fillRect(x, y, width, height, colour);
  // The pen moves even when nothing is drawn; x 10, y 20, 5 x 3 leaves it at (14, 22).
  pen = QxPoint{x + width - 1, y + height - 1};
}

void QxDrawMoveTo(int x, int y) { pen = QxPoint{x, y}; }

void QxDrawLineTo(int x, int y, std::uint32_t colour) {
  // Draws from the old pen, then the end point becomes the start of the next line.
  QxDrawCanvas().line(pen.x, pen.y, x, y, colour);
  pen = QxPoint{x, y};
}

void QxDrawLine(int x0, int y0, int x1, int y1, std::uint32_t colour) { QxDrawCanvas().line(x0, y0, x1, y1, colour); }
void QxDrawPixel(int x, int y, std::uint32_t colour) { QxDrawCanvas().pixel(x, y, colour); }
void QxDrawHLine(int x0, int x1, int y, std::uint32_t colour) { QxDrawCanvas().hline(x0, x1, y, colour); }
void QxDrawVLine(int x, int y0, int y1, std::uint32_t colour) { QxDrawCanvas().vline(x, y0, y1, colour); }

void QxDrawPolygon(const QxPolygonDesc* polygon) {
  if (polygon) QxCanvasPolygon(QxDrawCanvas(), *polygon);
}

void QxDrawGlyphRows(const std::uint16_t* rowMasks, int x, int y, int width, int rows, std::uint32_t colour) {
  if (rowMasks) QxDrawCanvas().glyphRows(rowMasks, x, y, width, rows, colour);
}
