// The pixel side of sprites: images (one surface with a source and a destination rectangle,
// drawn onto the back surface or into another image), frame sets (a sprite's images cut into
// a grid of cells, with the current image, column and row) and the table of image surfaces
// with their system-memory twins. Every operation here runs under the engine lock, taken by
// the sprite operations that call it. Internal to the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface.h"

// How often a surface call answering "still drawing" is tried before the caller gives up.
constexpr int kQxSurfaceTries = 1000;

struct QxImage {
  int surfaceIndex = -1;            // entry of the surface table, or -1 for a surface of its own
  std::uint32_t colourKey = 0;      // the packed transparent colour last set
  int width = 0, height = 0;
  platform::Rect source;            // the part of the surface drawn
  platform::Rect destination;       // where it goes on the target
  bool scaled = false;              // the destination's size differs from the source's
  std::shared_ptr<platform::Surface> surface;  // none: the image failed to load and draws nothing
  std::weak_ptr<QxImage> target;    // draw into that image instead of the back surface

  QxImage() = default;
  QxImage(const QxImage&) = delete;
  QxImage& operator=(const QxImage&) = delete;
  ~QxImage();  // releases the surface or its table entry
};
using QxImagePtr = std::shared_ptr<QxImage>;

// ---- Images ----

// An image loaded by name: the image package first (".bmp" members only), then the loose
// file found by the image-file search (.LSI list entry, .BMP or .LBI). Placement flags 0 keep
// table surfaces in system memory. A failed load leaves the image without pixels.
QxImagePtr QxImageNew();
// Loads a picture into an image; on failure the image is unchanged and false is returned.
bool QxImageLoad(QxImage& image, const std::string& name, int placementFlags);
// A blank image of its own system-memory surface, keyed black, whole rectangles.
QxImagePtr QxImageCreateBlank(int width, int height);
// A new image sharing another's surface (and table entry), size and colour key.
QxImagePtr QxImageShare(const QxImage& image);
// Drawing into another image (null: onto the back surface again).
void QxImageSetTarget(QxImage& image, const QxImagePtr& target);
// Null: the whole image.
void QxImageSetSourceRect(QxImage& image, const platform::Rect* rect);
// Null: (0, 0, width, height).
void QxImageSetDestRect(QxImage& image, const platform::Rect* rect);
// Packs r, g, b in the display format, stores it and makes it the surface's source key.
void QxImageSetColorKey(QxImage& image, int r, int g, int b);
// Fills the surface (and its twin) with a colour.
void QxImageFill(QxImage& image, int r, int g, int b);
// Whether the pixel at (x, y) is the stored colour key; a point outside the image, or an
// image that cannot be read, counts as the key (nothing there).
bool QxImageIsKeyPixel(QxImage& image, int x, int y);
// Locks the surface; its pixels (the pitch goes to the engine's lock-pitch setting), or null.
std::uint8_t* QxImageLock(QxImage& image);
void QxImageUnlock(QxImage& image);
// Draws text into a locked image of `pitch` bytes a row with the engine font (nothing
// without one); single-byte and double-byte (lead byte with its high bit set) characters.
void QxImageDrawText(QxImage& image, std::uint8_t* pixels, int pitch, int x, int y, const char* text, int r, int g,
                     int b);
// Draws the source rectangle at the destination rectangle of the image's target: opaque,
// colour-keyed, scaled, mirrored left to right or blended (alpha 0..1).
void QxImageDraw(QxImage& image, float alpha, int mirror, int keyed);

// ---- Frame sets ----

struct QxFrameSet {
  std::vector<QxImagePtr> images;
  platform::Rect cell;          // the part of a cell drawn, relative to the cell
  int cellWidth = 0, cellHeight = 0;
  int rows = 0, columns = 0;
  int currentRow = 0, currentColumn = 0, currentImage = 0;

  int imageCount() const { return static_cast<int>(images.size()); }
  QxImage* current() const {
    return currentImage >= 0 && currentImage < imageCount() ? images[static_cast<std::size_t>(currentImage)].get()
                                                             : nullptr;
  }
};

// Builds a frame set. With a name: count 0 loads that name, count n >= 1 the n images
// "%s%02d"; a cell size <= 0 makes the first image one cell. Without a name: max(count, 1)
// blank images of columns x cell width by rows x cell height. The cell rectangle is the whole cell.
std::unique_ptr<QxFrameSet> QxFrameSetBuild(const char* name, int count, int rows, int columns, int cellWidth,
                                            int cellHeight, int placementFlags);
// Sets the drawn part of a cell (x, y, right, bottom), clamped to the cell.
void QxFrameSetSetRect(QxFrameSet& set, int x, int y, int right, int bottom);
// Each clamps to 0 .. count - 1.
void QxFrameSetSelectRow(QxFrameSet& set, int row);
void QxFrameSetSelectColumn(QxFrameSet& set, int column);
void QxFrameSetSelectImage(QxFrameSet& set, int image);
// Moves on by step; at or past the end: with wrap once back by the count, else the last one
// and 0. 1 otherwise; 0 without cells.
int QxFrameSetStepRow(QxFrameSet& set, int step, int wrap);
int QxFrameSetStepColumn(QxFrameSet& set, int step, int wrap);
// Applied to every image.
void QxFrameSetSetTarget(QxFrameSet& set, const QxImagePtr& target);
void QxFrameSetSetColorKey(QxFrameSet& set, int r, int g, int b);
// A frame set whose images share this one's surfaces, with the same grid, current positions 0.
std::unique_ptr<QxFrameSet> QxFrameSetDuplicate(const QxFrameSet& set);
// Whether the pixel (x, y) of the current cell of the current image is the key.
bool QxFrameSetIsKeyPixel(QxFrameSet& set, int x, int y);
// Draws the current cell with its top-left at (x, y).
void QxFrameSetDrawAt(QxFrameSet& set, int x, int y, float xScale, float yScale, float alpha, int mirror, int keyed);
