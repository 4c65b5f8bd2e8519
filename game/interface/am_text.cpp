/*
 * Text labels that draw their string into their own sprite, one wrapped line at a time, with
 * either the engine font or a system font drawn over the image beneath the label. The setters
 * change the font, colour, spacing or text, recompute the layout and clear the rendered flags.
 * Render then draws the text, and Update retries a system-font draw while the shared TextBudget
 * counter allows it. A process-wide face table maps face names to the indices that labels store.
 * The shadow variant stacks three black copies under the coloured text, and the fancy variant
 * pulses its colour on animation ticks.
 */
#include "game/interface/am_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/core/qx_display.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/am_text_layout.h"
#include "game/interface/smooth_text.h"

namespace game {
namespace {

// A function-local static, so the table exists on first use. The shown code only appends to it or
// overwrites entry 0, so an index it has handed out stays valid.
std::vector<std::string>& amFaceTable() {
  static std::vector<std::string> faces;
  return faces;
}

constexpr double kAmLabelImageWidth = 1.1;  // the label's image is this much wider than the label
constexpr std::size_t kAmNumberBytes = 100;

}  // namespace

int TextBudget = kTextBudgetPerFrame;

// Overwriting entry 0 changes the face of every label still at index 0 at its next render, because
// Face() looks the name up by index.
void SetDefaultFace(const char* name) {
  auto& faces = amFaceTable();
  const std::string face = name ? name : "";
  if (faces.empty())
    faces.push_back(face);
  else
    faces[0] = face;
}

// If the table is still empty, the first name added gets index 0 and so also becomes the default
// face.
int FindOrAddFace(const char* name) {
  if (!name || !*name) return 0;
  auto& faces = amFaceTable();
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (faces[i] == name) return static_cast<int>(i);
  faces.emplace_back(name);
  return static_cast<int>(faces.size()) - 1;
}

// An out-of-range index gives "", for example index 0 before any face has been added.
const char* FaceName(int index) {
  const auto& faces = amFaceTable();
  return index >= 0 && static_cast<std::size_t>(index) < faces.size() ? faces[static_cast<std::size_t>(index)].c_str()
                                                                       : "";
}

CAmText::CAmText(int width, int height, int value, CAmObject* parent, CAmObject* reference)
    : CAmObject(value), reference_(reference) {
  SetSize(width, height);
  // The image is wider than the label: width 100 gives 110 pixels, filled with the transparent key
  // colour. ComputeLayout comes last because it reads the size that SetSize just stored.
  CreateBlankSprite(static_cast<int>(width * kAmLabelImageWidth), height, kLabelKey, kLabelKey);
  CAmObject::AttachWithSprite(parent, 0);
  ComputeLayout();
}

// Counts are in two-byte cells. With the defaults (glyph 16x16, spacing 2 and 5), width 100 gives
// cell 18 and 5 cells, and height 60 gives (60-16)/21+1 = 3 lines. A non-positive pitch gives 0.
void CAmText::ComputeLayout() {
  const int cell = glyphWidth_ + characterSpacing_, line = glyphHeight_ + lineSpacing_;
  charactersPerLine_ = cell > 0 ? Width() / cell : 0;
  lines_ = line > 0 ? (Height() - glyphHeight_) / line + 1 : 0;
}

// Clearing both flags makes the next Render draw again and lets Update try the system font again.
void CAmText::MarkForRender() {
  rendered_ = 0;
  systemRendered_ = 0;
}

// SetFont switches system-font mode off, so SetSystemFontMode must be called after it.
void CAmText::SetFont(const char* faceName, int glyphWidth, int glyphHeight, int r, int g, int b) {
  if (faceName) faceIndex_ = FindOrAddFace(faceName);
  glyphWidth_ = glyphWidth;
  glyphHeight_ = glyphHeight;
  colour_ = {r, g, b};
  systemFontMode_ = 0;
  ComputeLayout();
  MarkForRender();
}

void CAmText::SetColour(int r, int g, int b) {
  colour_ = {r, g, b};
  systemFontMode_ = 0;
  MarkForRender();
}

// This does not mark the label for rendering, so the image keeps the old spacing until the next
// redraw.
void CAmText::SetSpacing(int characterSpacing, int lineSpacing) {
  characterSpacing_ = characterSpacing;
  lineSpacing_ = lineSpacing;
  ComputeLayout();
}

// The value holds until SetFont or SetSpacing recomputes the layout.
void CAmText::SetLineLength(int n) { charactersPerLine_ = n + 1; }

void CAmText::SetText(const char* text) {
  text_ = text ? text : "";
  MarkForRender();
  Render(text_);
}

// snprintf cuts the result to 99 bytes plus the terminator.
void CAmText::SetNumber(int number, const char* format) {
  char formatted[kAmNumberBytes];
  std::snprintf(formatted, sizeof formatted, format ? format : "%d", number);
  SetText(formatted);
}

// The text ends at the first NUL or at length bytes, whichever comes first; drawing waits for a
// later Render.
void CAmText::SetTextN(const char* text, int length) {
  if (!text) text = "";
  text_ = length < 1 ? std::string(text) : std::string(text, strnlen(text, static_cast<std::size_t>(length)));
  MarkForRender();
}

void CAmText::Update(int) {
  // Render only draws here when a system-font draw is still pending and budget remains; otherwise
  // rendered_ makes it return.
  if (rendered_ && systemFontMode_) Render(text_);
}

void CAmText::ClearImage() { QxSpriteFrameFill(Sprite(), 0, kLabelKey.r, kLabelKey.g, kLabelKey.b); }

// There are three cases. With system-font mode on, no system draw yet and budget left, one unit of
// budget is spent and the system font is used. Otherwise, if already rendered, it returns.
// Otherwise it draws with the engine font, and Update can upgrade that later.
void CAmText::Render(const std::string& text) {
  bool systemFont = false;
  if (systemFontMode_ && !systemRendered_ && TextBudget >= 1) {
    systemFont = true;
    --TextBudget;
    systemRendered_ = 1;
  } else if (rendered_) {
    return;
  }
  rendered_ = 1;
  ClearImage();
  // Each character cell holds up to two bytes.
  const int bytesPerLine = 2 * charactersPerLine_;
  std::size_t at = 0;
  for (int line = 0; at < text.size() && line < lines_; ++line) {
    const std::size_t length = AmLabelLineLength(text, at, bytesPerLine);
    // A length of 0 only occurs when bytesPerLine is below 1.
    if (length == 0) break;
    const int y = glyphHeight_ + line * (glyphHeight_ + lineSpacing_);
    const std::string piece = text.substr(at, length);
    if (systemFont)
      RenderGdiText(y, piece);
    else
      RenderEngineText(y, piece);
    at += length;
  }
}

void CAmText::RenderGdiText(int y, const std::string& line) {
  TEXTFONTDESC font;
  font.fontWidth = glyphWidth_;
  font.fontSize = glyphHeight_;
  SetTextFontFace(font, Face());
  font.red = colour_.r;
  font.green = colour_.g;
  font.blue = colour_.b;
  // The current parent is read at each draw; when neither exists, 0 is passed as the image
  // beneath.
  const CAmObject* under = reference_ ? reference_ : Parent();
  DrawGdiTextOverImage(Sprite(), 0, y, line.c_str(), font, under ? under->Sprite() : 0);
}

void CAmText::RenderEngineText(int y, const std::string& line) {
  QxFontCreate(Face(), glyphWidth_, glyphHeight_);
  QxSpriteFrameDrawText(Sprite(), 0, 0, y, line.c_str(), colour_.r, colour_.g, colour_.b);
}

// System-font lines are not drawn by this class, so such a render leaves only the cleared image.
void CAmShadowText::RenderGdiText(int, const std::string&) {}

void CAmShadowText::RenderEngineText(int y, const std::string& line) {
  QxFontCreate(Face(), GlyphWidth(), GlyphHeight());
  // Black copies are offset right, down and diagonally, and the coloured text is drawn over them.
  for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
    QxSpriteFrameDrawText(Sprite(), 0, dx, y + dy, line.c_str(), 0, 0, 0);
  const AmColour colour = Colour();
  QxSpriteFrameDrawText(Sprite(), 0, 0, y, line.c_str(), colour.r, colour.g, colour.b);
}

CAmFancyText::CAmFancyText(int width, int height, CAmObject* parent, CAmObject* reference)
    : CAmText(width, height, 0, parent, reference), baseColour_(Colour()) {}

// SetColour marks the label for rendering, so the Render call below redraws. Note that SetColour
// also switches system-font mode off.
void CAmFancyText::SetPulse(int flag) {
  pulsing_ = flag;
  if (flag) {
    SetColour(kPulseA.r, kPulseA.g, kPulseA.b);
    counter_ = 1;
  } else {
    SetColour(baseColour_.r, baseColour_.g, baseColour_.b);
  }
  Render(Text());
}

void CAmFancyText::Update(int frames) {
  if (pulsing_ && AnimationTimer().Poll() > 0) {
    ++counter_;
    // share = sin(counter·π/10): counter 5 gives 1 (colour B) and 10 gives about 0 (colour A). For
    // red at share 0.5, 255+0.5·(100-255) = 177.
    const double share = std::sin(counter_ * std::numbers::pi * 0.1);
    auto mix = [share](int a, int b) { return static_cast<int>(a + share * (b - a)); };
    SetColour(mix(kPulseA.r, kPulseB.r), mix(kPulseA.g, kPulseB.g), mix(kPulseA.b, kPulseB.b));
    Render(Text());
    // After tick 10 the counter restarts at 0, so the next tick is 1 again.
    if (counter_ >= kPulseTicks) counter_ = 0;
  }
  CAmText::Update(frames);
}

}  // namespace game
