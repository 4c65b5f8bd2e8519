// CAmText: a text label that renders its Big5 text into its own sprite, with the engine's
// bitmap font or, in system-font mode, with a system font through the smoothed text drawing.
// System-font renders are rationed to TextBudget a frame; a label over budget is drawn with
// the engine font first and redrawn with the system font in a later update.
#pragma once

#include <string>

#include "game/interface/am_object.h"

namespace game {

constexpr int kTextBudgetPerFrame = 2;
// System-font renders still allowed in this frame; the window manager gives it back after
// each update.
extern int TextBudget;

// The face table: entry 0 is the default face.
void SetDefaultFace(const char* name);
// The index of an equal entry, 0 for an empty name, else the index of the name appended.
int FindOrAddFace(const char* name);
// The face of an index ("" for an index the table lacks).
const char* FaceName(int index);

class CAmText : public CAmObject {
 public:
  static constexpr AmColour kLabelKey{0, 0, 255};  // the label image's transparent colour

  // The reference object's image lies under the label; the parent's when none is given.
  CAmText(int width, int height, int value, CAmObject* parent, CAmObject* reference);

  // A face name (null keeps the face), glyph size and colour; system-font mode off.
  void SetFont(const char* faceName, int glyphWidth, int glyphHeight, int r, int g, int b);
  // The colour; system-font mode off.
  void SetColour(int r, int g, int b);
  void SetSpacing(int characterSpacing, int lineSpacing);
  void SetContext(void* context) { context_ = context; }
  void* Context() const { return context_; }
  // Characters per line = n + 1.
  void SetLineLength(int n);
  // Copies the text and renders it at once.
  void SetText(const char* text);
  // The number formatted by a printf-style format (at most 99 bytes), as SetText.
  void SetNumber(int number, const char* format);
  // The first `length` bytes (length below 1: the whole text), rendered at the next chance.
  void SetTextN(const char* text, int length);
  void SetSystemFontMode(int flag) { systemFontMode_ = flag; }

  // Upgrades an engine-font render to the system font once the budget allows.
  void Update(int frames) override;

  // Draws text into the image, line by line: with the system font when system-font mode is on,
  // the text has no system render yet and the budget allows; else, unless already rendered,
  // with the engine font.
  virtual void Render(const std::string& text);
  virtual void RenderGdiText(int y, const std::string& line);
  virtual void RenderEngineText(int y, const std::string& line);

  const std::string& Text() const { return text_; }
  int CharactersPerLine() const { return charactersPerLine_; }
  int Lines() const { return lines_; }
  int IsRendered() const { return rendered_; }
  int IsSystemRendered() const { return systemRendered_; }
  int SystemFontMode() const { return systemFontMode_; }
  AmColour Colour() const { return colour_; }
  int GlyphWidth() const { return glyphWidth_; }
  int GlyphHeight() const { return glyphHeight_; }

 protected:
  void MarkForRender();
  void ClearImage();
  const char* Face() const { return FaceName(faceIndex_); }

 private:
  void ComputeLayout();

  int faceIndex_ = 0;
  int glyphWidth_ = 16, glyphHeight_ = 16;
  AmColour colour_;
  int charactersPerLine_ = 0, lines_ = 0;
  int lineSpacing_ = 5, characterSpacing_ = 2;
  std::string text_;
  int systemFontMode_ = 0;
  CAmObject* reference_ = nullptr;  // null: the parent, whichever it is at the time
  int rendered_ = 0;
  int systemRendered_ = 0;
  void* context_ = nullptr;
};

// A label with a one-pixel black drop shadow, drawn with the engine font only.
class CAmShadowText : public CAmText {
 public:
  using CAmText::CAmText;
  void RenderGdiText(int y, const std::string& line) override;
  void RenderEngineText(int y, const std::string& line) override;
};

// A label whose colour can pulse from colour A to B and back every 10 animation ticks.
class CAmFancyText : public CAmText {
 public:
  static constexpr AmColour kPulseA{255, 0, 0}, kPulseB{100, 0, 255};
  static constexpr int kPulseTicks = 10;

  CAmFancyText(int width, int height, CAmObject* parent, CAmObject* reference);
  void SetPulse(int flag);
  void Update(int frames) override;

 private:
  int pulsing_ = 0;
  AmColour baseColour_;
  int counter_ = 0;
};

}  // namespace game
