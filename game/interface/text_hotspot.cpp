/*
 * Keeps one text rectangle of an engine image. KeepStyle stores the text and its style; DrawText
 * renders it at once, StartTyping measures it and arms a repeating timer so it can be typed out,
 * and SetStyle chooses between the two by the interval. The hover and press states come from a
 * point test against the rectangle placed at the image's absolute position.
 */
#include "game/interface/text_hotspot.h"

#include "engine/core/qx_display.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/dbcs_text.h"

namespace game {

void CTextHotspot::SetRect(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
}

void CTextHotspot::Clear() {
  // Only the encoding flag survives the reset; every other member returns to its default value.
  const bool gb2312 = gb2312_;
  *this = CTextHotspot();
  gb2312_ = gb2312;
}

void CTextHotspot::KeepStyle(const char* text, int red, int green, int blue, const char* face, int fontWidth,
                             int fontHeight) {
  // A text that is the kept string's own buffer, as SetStyle passes it, is not assigned back onto
  // itself.
  if (text != text_.c_str()) text_ = text ? text : "";
  red_ = red;
  green_ = green;
  blue_ = blue;
  // An empty face falls back to the default just as a null one does.
  face_ = face && *face ? face : kDefaultFace;
  fontWidth_ = fontWidth;
  fontHeight_ = fontHeight;
}

void CTextHotspot::DrawText(const char* text, int red, int green, int blue, const char* face, int fontWidth,
                            int fontHeight) {
  KeepStyle(text, red, green, blue, face, fontWidth, fontHeight);
  if (!image_ || text_.empty()) return;
  if (gb2312_) {
    QxFontCreateGb2312(face_.c_str(), fontWidth_, fontHeight_);
  } else {
    QxFontCreate(face_.c_str(), fontWidth_, fontHeight_);
  }
  QxSpriteFrameDrawText(image_, 0, x1_, y2_, text_.c_str(), red_, green_, blue_);
}

void CTextHotspot::StartTyping(const char* text, int red, int green, int blue, float interval, const char* face,
                               int fontWidth, int fontHeight) {
  KeepStyle(text, red, green, blue, face, fontWidth, fontHeight);
  interval_ = interval;
  // Bytes and characters are counted apart, since a double-byte character takes two bytes.
  textBytes_ = static_cast<int>(text_.size());
  textChars_ = CountDbcsChars(text_.c_str());
  typedBytes_ = typedChars_ = 0;
  typing_ = true;
  timer_.Arm(interval, CIntervalTimer::kRepeat);
}

void CTextHotspot::SetStyle(int red, int green, int blue, float interval, const char* face, int fontWidth,
                            int fontHeight) {
  if (interval != 0.0f) {
    StartTyping(text_.c_str(), red, green, blue, interval, face, fontWidth, fontHeight);
  } else {
    DrawText(text_.c_str(), red, green, blue, face, fontWidth, fontHeight);
  }
}

bool CTextHotspot::Inside(int x, int y) const {
  int left = 0, top = 0;
  QxSpriteGetAbsolutePosition(image_, &left, &top);
  // The comparisons are strict, so edges lie outside. For example, with the image at (100, 50) and
  // the rectangle (0, 0, 20, 10), x is accepted from 101 to 119.
  return left + x1_ < x && x < left + x2_ && top + y1_ < y && y < top + y2_;
}

void CTextHotspot::UpdateHover(int x, int y) { state_ = Inside(x, y) ? kHovered : kNone; }

void CTextHotspot::UpdatePress(int x, int y) { state_ = Inside(x, y) ? kPressed : kNone; }

}  // namespace game
