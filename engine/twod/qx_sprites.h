// Sprites: 2D pictures placed in screen pixels, optionally under a parent sprite, drawn over
// a viewport in the order of depth, then sort-point y, then sort-point x (later ones on top).
// A sprite is built one at a time: QxSpriteCreateBegin, then QxSpriteCreateSetImage or
// QxSpriteCreateSetBlank (or neither), then QxSpriteCreateEnd. Handle 0 names the sprite
// under construction; others are slot | 0x10000000 (slots 1 to 2047). Every operation tests
// the engine's ready flag, ignores handles that name no sprite and takes the engine lock, so
// that a second thread may step a sprite's frames, draw and present (QxWorldPresent) while
// the main thread changes sprites.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

using QxSpriteHandle = QxHandle;
struct QxSpriteDesc;

// ---- Building ----
// Starts a sprite with default settings (visible, opacity and scales 1, no images); frees a
// sprite still under construction. Image flags 0 keep its images in system memory.
void QxSpriteCreateBegin(int imageFlags);
// Loads the images of the sprite under construction: count 0 the picture `name`, count n
// the pictures "%s%02d" numbered from 00; a cell size <= 0 makes the whole first picture one
// cell. Nothing without a name or for a negative count; a picture that fails stays empty.
void QxSpriteCreateSetImage(const char* name, int frameCount, int cellWidth, int cellHeight);
// Takes the cell size as the sprite's size; with every argument >= 1 also makes `count` blank
// images of columns x cell width by rows x cell height pixels.
void QxSpriteCreateSetBlank(int count, int rows, int columns, int cellWidth, int cellHeight);
// Finishes the sprite (hidden without images) under a parent (0: none) in the lowest free
// slot and appends it to the draw list; its handle, or 0 when the table is full (the sprite
// then stays under construction).
QxSpriteHandle QxSpriteCreateEnd(QxSpriteHandle parent);
// A new sprite sharing the other's pixels, with its name, size and image flags and default
// everything else, appended to the draw list without parent; its handle or 0.
QxSpriteHandle QxSpriteClone(QxSpriteHandle sprite);
// Frees a sprite and its images; its children stay where they are, now relative to the screen.
void QxSpriteDestroy(QxSpriteHandle sprite);

// ---- Placement and order ----
void QxSpriteSetPosition(QxSpriteHandle sprite, int x, int y);  // relative to the parent
void QxSpriteGetPosition(QxSpriteHandle sprite, int* x, int* y);  // as set; each out may be null
// The offset added to the absolute position to give the sort point, and the depth.
void QxSpriteSetAnchor(QxSpriteHandle sprite, int sortOffsetX, int sortOffsetY, int depth);
// Moves a sprite to the end of a parent's children (0: to the screen); refused (nothing
// changes) when the parent is the sprite itself or one of its descendants.
void QxSpriteSetParent(QxSpriteHandle sprite, QxSpriteHandle parent);
// Position summed over the parent chain plus the sort offset, and the depth.
void QxSpriteGetDrawPosition(QxSpriteHandle sprite, int* x, int* y, int* depth);
// Position summed over the sprite and all its ancestors.
void QxSpriteGetAbsolutePosition(QxSpriteHandle sprite, int* x, int* y);
void QxSpriteGetSize(QxSpriteHandle sprite, int* width, int* height);  // each out may be null

// ---- Appearance ----
// Sets the transparent colour of every image and whether drawing uses it.
void QxSpriteSetColorKey(QxSpriteHandle sprite, int r, int g, int b, int useKey);
void QxSpriteSetAlpha(QxSpriteHandle sprite, float alpha);  // 0 invisible .. 1 opaque
// Draws (and hit-tests) the cell stretched by the scales (1: its own size); a scaled drawing is
// opaque, keyed when the sprite uses its colour key.
void QxSpriteSetScale(QxSpriteHandle sprite, float xScale, float yScale);
void QxSpriteShow(QxSpriteHandle sprite, int visible);
// Selects image, column and row (each may be null), each clamped to its count.
void QxSpriteSetFrame(QxSpriteHandle sprite, const int* image, const int* column, const int* row);
// Draws only that part of the cell, clamped to the cell.
void QxSpriteSetSourceRect(QxSpriteHandle sprite, int x, int y, int width, int height);
// Re-cuts the images into columns x rows cells (values below 1 keep the current counts).
void QxSpriteSetGrid(QxSpriteHandle sprite, int columns, int rows);
// Moves the current column (row) by step; at or past the end: with wrap back by the count
// once, else the last one and 0. 1 otherwise; 0 for a sprite without images.
int QxSpriteStepColumn(QxSpriteHandle sprite, int step, int wrap);
int QxSpriteStepRow(QxSpriteHandle sprite, int step, int wrap);
// Image, column and row counts (each out may be null); nothing without images.
void QxSpriteGetFrameCounts(QxSpriteHandle sprite, int* images, int* columns, int* rows);
// Read-backs of what the setters above chose (each out may be null): the shown flag (0 for
// no sprite), the opacity (0 for no sprite), the current image, column and row, and the drawn
// part of the cell as x, y, width, height (nothing without images).
int QxSpriteIsShown(QxSpriteHandle sprite);
float QxSpriteGetAlpha(QxSpriteHandle sprite);
void QxSpriteGetFrame(QxSpriteHandle sprite, int* image, int* column, int* row);
void QxSpriteGetSourceRect(QxSpriteHandle sprite, int* x, int* y, int* width, int* height);

// ---- Drawing and pixels ----
// 1 when (x, y) lies in the sprite's scaled rectangle and, with pixelTest, on a pixel of the
// current cell that is not the colour key (mirroring honoured).
int QxSpriteHitTest(QxSpriteHandle sprite, int x, int y, int pixelTest);
// Fills one image with a colour.
void QxSpriteFrameFill(QxSpriteHandle sprite, int image, int r, int g, int b);
// Draws text with the engine font into one image; y is the bottom of the text line.
void QxSpriteFrameDrawText(QxSpriteHandle sprite, int image, int x, int y, const char* text, int r, int g, int b);
// Locks one image: its pixels (row pitch: QxSpriteGetLockPitch), or null; unlock after use.
void* QxSpriteFrameLock(QxSpriteHandle sprite, int image);
void QxSpriteFrameUnlock(QxSpriteHandle sprite, int image);
// Redirects the source's images into the target's first image (a target without images
// removes the redirection), then draws the source at once where it stands; a redirected
// sprite is left out of QxSpriteDrawAll.
void QxSpriteRenderToSprite(QxSpriteHandle source, QxSpriteHandle target);
// Draws every visible sprite in order over a viewport (0: the current one), offset by its
// corner; with clear the viewport is filled with colour 0 first.
void QxSpriteDrawAll(QxHandle viewport, int clear);
// The record (0: the one under construction), or null. Use it on the main thread only.
QxSpriteDesc* QxSpriteLookup(QxSpriteHandle sprite);
