// One line of text drawn into an engine sprite image with smoothed edges: the text is
// measured with a system font, drawn with the engine font into a temporary image keyed pure
// blue, and filtered into the target (smooth_text_filter.h). The target then holds the text
// with soft edges and the key colour (pure blue) everywhere else in the box.
#pragma once

#include "engine/core/qx_core.h"

namespace game {

// The caller's font description; zero it first.
struct TEXTFONTDESC {
  static constexpr int kFaceBytes = 128;  // at most 127 bytes and the terminator

  int fontWidth = 0;  // the engine font's width
  int fontSize = 0;   // the point size for measuring, the engine font's height and the
                      // distance from the given y up to the top of the text box
  char faceName[kFaceBytes] = {};
  int red = 0, green = 0, blue = 0;  // the low byte of each is the text colour
  float threshold = 0.0f;            // 0 draws every pixel that touches the text
  const int* kernel = nullptr;       // 9 weights row by row; null: 1 4 1 / 4 16 4 / 1 4 1
};

// Copies a face name into the description, cut to 127 bytes.
void SetTextFontFace(TEXTFONTDESC& font, const char* face);

// Results of the two routines: 0 or 1 from the filter (1 drawn), or a negative code when
// nothing was drawn.
constexpr int kSmoothTextAboveTop = -4;      // y is less than the font size
constexpr int kSmoothTextNoTemporary = -1;   // the temporary image could not be made or locked
constexpr int kSmoothTextNoBackground = -2;  // the background (or the back surface) could not be locked
constexpr int kSmoothTextNoTarget = -3;      // the target could not be locked

// Edges blended with the picture under the target on screen: image 0 of the background sprite,
// or, without one, the back surface placed at (0, 0) with the given screen size (at most the
// display's; the short form passes 0, so that nothing lies under the box).
int DrawGdiTextOverImage(QxHandle target, int x, int y, const char* text, const TEXTFONTDESC& font,
                         QxHandle background = 0, int screenWidth = 0, int screenHeight = 0);
// Edges blended with one colour.
int DrawGdiTextToImage(QxHandle target, int x, int y, const char* text, const TEXTFONTDESC& font, int red,
                       int green, int blue);

}  // namespace game
