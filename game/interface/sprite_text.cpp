/*
 * Draws lines of text into one blank image per area of a sprite window. Create makes and places
 * the image. AddLine adds a record, SetLine places it and takes a font shared through the kernel,
 * and SetLineString stores the text, works out the drawing point and redraws. Each redraw fills
 * the image with the background colour, which is also its colour key, so only the glyphs show.
 */
#include "game/interface/sprite_text.h"

#include <algorithm>
#include <cstring>

#include "engine/core/qx_display.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/sprite_images.h"
#include "game/interface/sprite_wnd.h"

namespace game::vkt {

int TextLineDrawX(int x, int width, int flags, int length, int fontWidth) {
  if (!(flags & CSpriteText::kAlignRight)) return x;
  // When both flags are set, the narrow rule is used. Font width 16, 5 bytes, x 0, width 100:
  // narrow gives 101 - 40 = 61 and wide gives 100 - 45 = 55.
  if (flags & CSpriteText::kRightNarrow) return x + width + 1 - length * (fontWidth / 2);
  if (flags & CSpriteText::kRightWide) return x + width - length * (fontWidth / 2 + 1);
  return x;
}

CSpriteText::~CSpriteText() { DestroySprite(image_); }

int CSpriteText::Create(int x, int y, int width, int height, int value, CSpriteWnd* window) {
  // The area's position and size are measured inside the window and checked against the window's
  // own size.
  if (!window || window->Width() < x + width || window->Height() < y + height) return 0;
  // Calling Create again replaces the earlier image.
  DestroySprite(image_);
  image_ = CreateBlankSprite(width, height);
  if (!image_) return 0;
  value_ = value;
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  window_ = window;
  Clear();
  int rgb[3];
  SplitColor(background_, rgb, 3);
  QxSpriteSetColorKey(image_, rgb[0], rgb[1], rgb[2], 1);
  SetDrawKey(window->GetTextDrawKey());
  int offsetX = 0, offsetY = 0;
  window->GetScreenOffset(&offsetX, &offsetY);
  UpdatePosition(offsetX, offsetY);
  return 1;
}

void CSpriteText::AddLine(int id) {
  auto line = std::make_unique<TEXTLINE>();
  line->id = id;
  lines_.push_back(std::move(line));
}

CSpriteText::TEXTLINE* CSpriteText::FindLine(int id) {
  if (lines_.empty()) return nullptr;
  if (id == kFirstLine) return lines_.front().get();
  // When several lines share an id, the first one added is found.
  for (const auto& line : lines_)
    if (line->id == id) return line.get();
  return nullptr;
}

int CSpriteText::SetLine(const char* text, const TEXTDESC& desc) {
  TEXTLINE* line = FindLine(desc.id);
  if (!image_ || !line || !text) return 0;
  if (desc.x < 0 || desc.y < 0 || desc.x + desc.width > width_ || desc.y + desc.height > height_) return 0;
  if (desc.width < desc.fontWidth || desc.height < desc.fontHeight) return 0;
  line->x = desc.x;
  line->y = desc.y;
  line->width = desc.width;
  line->height = desc.height;
  line->flags = desc.flags;
  line->font = SpKernelGetFont(desc.face.c_str(), desc.fontWidth, desc.fontHeight);
  line->colors.clear();
  // Each colour given is packed with its state in the top byte: 0xFFFFFF for state 1 becomes
  // 0x01FFFFFF.
  for (int state = 0; state < kStateCount; ++state)
    if (desc.colors[state] != -1)
      line->colors.push_back(static_cast<std::uint32_t>(state) << 24 | (static_cast<std::uint32_t>(desc.colors[state]) & 0xFFFFFF));
  // The stored id is used, so a kFirstLine request still reaches the line that was found.
  return SetLineString(text, line->id);
}

int CSpriteText::SetLineString(const char* text, int id) {
  TEXTLINE* line = FindLine(id);
  if (!image_ || !line || !text || !line->font) return 0;
  line->text = text;
  line->drawX = TextLineDrawX(line->x, line->width, line->flags, static_cast<int>(line->text.size()), line->font->width);
  // Lines are drawn from their bottom edge: y 4 with height 16 gives 20.
  line->drawY = line->y + line->height;
  Redraw(kStateNormal);
  return 1;
}

void CSpriteText::SetEnabled(int enabled) { DrawLines(enabled ? kStateNormal : kStateDisabled); }

void CSpriteText::Redraw(int state) {
  Clear();
  DrawLines(state);
}

void CSpriteText::Clear() {
  int rgb[3];
  SplitColor(background_, rgb, 3);
  QxSpriteFrameFill(image_, 0, rgb[0], rgb[1], rgb[2]);
}

void CSpriteText::DrawLines(int state) {
  for (const auto& line : lines_) {
    if (!line->font || line->text.empty()) continue;
    std::uint32_t color = 0;  // black when the line has no colour for the state
    // Black is used when no entry has the state; with one entry per state, at most one matches.
    for (const std::uint32_t entry : line->colors)
      if (static_cast<int>(entry >> 24) == state) color = entry & 0xFFFFFF;
    int rgb[3];
    SplitColor(color, rgb, 3);
    // The engine font is set before each line, since lines may use different fonts.
    QxFontCreate(line->font->face.c_str(), line->font->width, line->font->height);
    QxSpriteFrameDrawText(image_, 0, line->drawX, line->drawY, line->text.c_str(), rgb[0], rgb[1], rgb[2]);
  }
}

void CSpriteText::Show(int visible) {
  visible_ = visible ? 1 : 0;
  QxSpriteShow(image_, visible_);
}

void CSpriteText::SetDrawKey(int key) { QxSpriteSetAnchor(image_, 0, 0, key); }

void CSpriteText::UpdatePosition(int offsetX, int offsetY) { QxSpriteSetPosition(image_, offsetX + x_, offsetY + y_); }

}  // namespace game::vkt
