// The 2D pixel routines on one locked surface. Colours are pixel values of the surface's
// format already. Every routine clips to the surface. Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/twod/qx_twod.h"

struct QxCanvas {
  std::uint8_t* pixels = nullptr;  // first pixel of the locked surface; null draws nothing
  int pitch = 0;                   // bytes per row
  int bitsPerPixel = 16;           // 16, anything else is taken as 32
  int width = 0, height = 0;

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t read(int x, int y) const;

  void pixel(int x, int y, std::uint32_t colour) const;
  // width x height pixels from (x, y).
  void fillRect(int x, int y, int width, int height, std::uint32_t colour) const;
  // x0..x1 on row y, both included, in either order.
  void hline(int x0, int x1, int y, std::uint32_t colour) const;
  // Rows y0 up to but not including y1, in either order.
  void vline(int x, int y0, int y1, std::uint32_t colour) const;
  // Both end points included (a vertical line keeps vline's open end).
  void line(int x0, int y0, int x1, int y1, std::uint32_t colour) const;
  // Row i of `rows` 16-bit masks at y - i (rows go upward); bit 15 is the leftmost of at most
  // 16 columns.
  void glyphRows(const std::uint16_t* masks, int x, int y, int columns, int rows, std::uint32_t colour) const;
  // Copies a 16-bit image (rows packed), leaving out pixels equal to key; 16-bit surfaces only.
  void imageKeyed(int x, int y, int imageWidth, int imageHeight, const std::uint16_t* image, std::uint16_t key) const;

 private:
  // Fills `count` pixels of row y from column x (already inside the surface).
  void run(int x, int y, int count, std::uint32_t colour) const;
};

// A polygon request as QxDrawPolygon describes it.
void QxCanvasPolygon(const QxCanvas& canvas, const QxPolygonDesc& polygon);
