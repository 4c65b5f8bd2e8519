// 2D drawing on the locked interface surface, and the interface windows. The drawing routines
// take colours already in the surface's pixel format (QxColorMake), need the surface locked
// (QxInterfaceLock; QxWorldUnlockInterfaceBuffer unlocks) and clip to it. Interface windows are
// hit-tested, dispatched and painted by the engine from window messages; these are the
// operations game code may call.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

struct QxPoint {
  std::int32_t x = 0, y = 0;
};

struct QxPolygonDesc {
  const QxPoint* points = nullptr;
  std::int32_t count = 0;
  std::uint32_t fillColour = 0;
  std::int32_t fill = 0;  // non-zero: fill the interior (16-bit surfaces only)
  std::uint32_t outlineColour = 0;
  std::int32_t outline = 0;  // non-zero: draw the edges
};

// ---- Drawing ----
// Fills width x height pixels from (x, y); the pen moves to the rectangle's last pixel.
void QxDrawFillRect(int x, int y, int width, int height, std::uint32_t colour);
void QxDrawMoveTo(int x, int y);
// A line from the pen to (x, y), which becomes the pen.
void QxDrawLineTo(int x, int y, std::uint32_t colour);
// A line with both end points (a vertical one leaves out its larger end).
void QxDrawLine(int x0, int y0, int x1, int y1, std::uint32_t colour);
void QxDrawPixel(int x, int y, std::uint32_t colour);
// Columns x0..x1 of row y, both included.
void QxDrawHLine(int x0, int x1, int y, std::uint32_t colour);
// Rows y0 up to but not including y1 of column x.
void QxDrawVLine(int x, int y0, int y1, std::uint32_t colour);
// Two points: a line in the fill colour. Three or more: filled and/or outlined; a polygon
// wholly off the surface draws nothing when it is to be filled.
void QxDrawPolygon(const QxPolygonDesc* polygon);
// Row i of the 16-bit masks at y - i; bit 15 is the leftmost of at most 16 columns.
void QxDrawGlyphRows(const std::uint16_t* rowMasks, int x, int y, int width, int rows, std::uint32_t colour);
// The first frame of a frame chain at (x, y), leaving out the interface colour key (16 bits only).
void QxDrawImageKeyed(int x, int y, QxHandle image);

// ---- Interface windows ----
// Repaints one window (0 = the current one); nothing for an invisible one.
void QxUiPaint(QxHandle window);
// Clears the interface panel to the engine background colour and repaints every window.
void QxUiRepaintAll();
// Removes the index-th item of a list (0 = the current window; not repainted then).
void QxUiListRemoveItem(QxHandle list, int index);
void QxUiDestroyWindow(QxHandle window);
// Empties the frame's or group's slot, destroying its windows when asked.
void QxUiDestroyFrame(QxHandle frame, int withChildren);
void QxUiDestroyGroup(QxHandle group, int withChildren);
