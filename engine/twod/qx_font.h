// The engine text font: one installed font chosen by face name, whose glyphs the sprite
// images and the interface text routines draw. QxFontCreate (qx_display.h) sets its sizes.
#pragma once

#include <cstdint>

// Creates the engine font of a face at cell height 32, weight 400, with the Big5 character
// set when the face name's first byte is 0x80 or more; 1 on success, 0 when no font answers.
int QxFontOpen(const char* face);
// The same with double-byte codes read as GB2312 whatever the face.
int QxFontOpenGb2312(const char* face);
// Deletes the engine font when one exists.
void QxFontRelease();
// The 1-bit glyph of a character code (a byte, or lead byte x 256 + trail byte) scaled to the
// engine font's sizes: rows top to bottom, 4 bytes each per 32 pixels, bit 7 of a byte leftmost.
// Fills the buffer (cut to bufferSize) or, without one, returns a new block of the needed size
// that the caller frees with delete[]. Writes the black box's origin (y upward from the base
// line), size and the cell advance. Null without a font or when the glyph cannot be made.
std::uint8_t* QxFontGetGlyph(std::uint32_t code, std::uint8_t* buffer, int bufferSize, int* originX, int* originY,
                             int* boxWidth, int* boxHeight, int* advance);
