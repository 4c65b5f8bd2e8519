// A rectangle of an engine image that draws a text and tracks whether the mouse is over it
// or presses it. A text may also be typed out over time by its user, paced by an interval
// timer that StartTyping sets going.
#pragma once

#include <string>

#include "engine/core/qx_core.h"
#include "game/components/tick_timer.h"

namespace game {

class CTextHotspot {
 public:
  enum State { kNone = 0, kHovered = 1, kPressed = 2 };
  static constexpr const char* kDefaultFace = "Arial";

  void SetImage(QxHandle image) { image_ = image; }
  void SetRect(int x1, int y1, int x2, int y2);
  // Everything back to zero (and the default face).
  void Clear();
  // Texts stored in GB2312 are drawn with the engine font reading GB2312.
  void SetGb2312(bool gb2312) { gb2312_ = gb2312; }
  // Keeps the text and its style; with an image and a non-empty text draws it into image 0
  // at (x1, y2), the bottom of the rectangle. A null face is the default face.
  void DrawText(const char* text, int red, int green, int blue, const char* face, int fontWidth, int fontHeight);
  // Keeps the text and its style, measures it and starts the interval timer.
  void StartTyping(const char* text, int red, int green, int blue, float interval, const char* face, int fontWidth,
                   int fontHeight);
  // The kept text with a new style: typed out with a non-zero interval, else drawn at once.
  void SetStyle(int red, int green, int blue, float interval, const char* face, int fontWidth, int fontHeight);
  // Hovered (or pressed) when the point lies inside the rectangle placed at the image's
  // absolute position, edges excluded; else none.
  void UpdateHover(int x, int y);
  void UpdatePress(int x, int y);

  int GetState() const { return state_; }
  const std::string& Text() const { return text_; }
  int TextBytes() const { return textBytes_; }
  int TextChars() const { return textChars_; }
  bool IsTyping() const { return typing_; }
  CIntervalTimer& TypingTimer() { return timer_; }

 private:
  bool Inside(int x, int y) const;
  void KeepStyle(const char* text, int red, int green, int blue, const char* face, int fontWidth, int fontHeight);

  QxHandle image_ = 0;
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  std::string text_;
  int red_ = 0, green_ = 0, blue_ = 0;
  std::string face_ = kDefaultFace;
  int fontWidth_ = 0, fontHeight_ = 0;
  CIntervalTimer timer_;
  float interval_ = 0.0f;
  bool typing_ = false;
  int textBytes_ = 0;
  int textChars_ = 0;
  int typedBytes_ = 0, typedChars_ = 0;
  int state_ = kNone;
  bool gb2312_ = false;
};

}  // namespace game
