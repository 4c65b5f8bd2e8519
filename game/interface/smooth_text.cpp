/*
 * Draws smoothed text into a sprite: the box is measured in a system font, the text is drawn into
 * a temporary blank sprite of that size, and FilterSmoothText blends it into the locked target,
 * either over a background sprite or the screen surface, or onto a flat colour. SmoothTextWork
 * records the temporary sprite and each lock so every early return releases them. The two public
 * entry points differ only in the SmoothBlend they pass.
 */
#include "game/interface/smooth_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qx_display.h"
#include "engine/render/qx_render.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/smooth_text_filter.h"
#include "platform/font.h"

namespace game {
namespace {

constexpr int kSmoothPixelsPerInch = 96;
constexpr int kSmoothBoxMargin = 5;

// The face ends at the first NUL or after kFaceBytes - 1 bytes, whichever comes first.
std::string smoothFaceOf(const TEXTFONTDESC& font) {
  return std::string(font.faceName, strnlen(font.faceName, TEXTFONTDESC::kFaceBytes - 1));
}

// The text box's size in the system font the description asks for: character height
// size x 96 / 72 rounded, the Big5 character set for a face whose first byte is 0x80 or more.
bool smoothMeasure(const std::string& face, int fontSize, const char* text, int& width, int& height) {
  platform::FontRequest request;
  request.face = face;
  // Points become pixels at 96 per inch: size 12 gives round(16.0) = 16, stored negated as a
  // character height; a size of 0 or less leaves the height non-negative and measuring fails.
  request.height = -static_cast<int>(std::lround(static_cast<double>(fontSize) * kSmoothPixelsPerInch / 72.0));
  request.weight = 400;
  request.charset = !face.empty() && static_cast<unsigned char>(face[0]) >= 0x80 ? platform::FontCharset::Big5
                                                                                 : platform::FontCharset::Ansi;
  if (request.height >= 0) return false;
  const std::unique_ptr<platform::Font> measuring = platform::Font::open(request);
  if (!measuring) return false;
  const platform::TextExtent extent = measuring->measure(text);
  // Five pixels of width are added to the measured extent; the height is taken as measured.
  width = extent.width + kSmoothBoxMargin;
  height = extent.height;
  return true;
}

// Locks image 0 of a sprite whose cells lie inside its image; the view covers one cell.
bool smoothLockSprite(QxHandle sprite, TextPixelView& view) {
  int columns = 0, rows = 0;
  QxSpriteGetFrameCounts(sprite, nullptr, &columns, &rows);
  // A sprite without at least one column and one row of cells is not locked.
  if (columns < 1 || rows < 1) return false;
  QxSpriteGetSize(sprite, &view.width, &view.height);
  view.pixels = static_cast<std::uint8_t*>(QxSpriteFrameLock(sprite, 0));
  view.pitch = QxSpriteGetLockPitch();
  return view.pixels != nullptr;
}

struct SmoothBlend {
  bool overBackground = false;
  QxHandle background = 0;
  int screenWidth = 0, screenHeight = 0;
  std::uint16_t colour = 0;
};

// What a call has made and locked, released in every case.
struct SmoothTextWork {
  QxHandle temporary = 0;
  bool temporaryLocked = false;
  QxHandle background = 0;
  bool backgroundLocked = false, surfaceLocked = false;
  QxHandle target = 0;
  bool targetLocked = false;

  // Releases in the reverse of the locking order, target first, then destroys the temporary
  // sprite.
  ~SmoothTextWork() {
    if (targetLocked) QxSpriteFrameUnlock(target, 0);
    if (backgroundLocked) QxSpriteFrameUnlock(background, 0);
    if (surfaceLocked) QxWorldUnlockSurface();
    if (temporaryLocked) QxSpriteFrameUnlock(temporary, 0);
    if (temporary) QxSpriteDestroy(temporary);
  }
};

int smoothDrawText(QxHandle target, int x, int y, const char* text, const TEXTFONTDESC& font,
                   const SmoothBlend& blend) {
  if (!text) text = "";
  // The box's top is y minus the font size: y 10 with size 12 gives -2, and the call returns
  // kSmoothTextAboveTop before anything is made.
  const int top = y - font.fontSize;
  if (top < 0) return kSmoothTextAboveTop;
  const std::string face = smoothFaceOf(font);
  int width = 0, height = 0;
  if (!smoothMeasure(face, font.fontSize, text, width, height) || height < 1) return kSmoothTextNoTemporary;

  SmoothTextWork work;
  QxSpriteCreateBegin(0);
  QxSpriteCreateSetBlank(1, 1, 1, width, height);
  work.temporary = QxSpriteCreateEnd(0);
  if (!work.temporary) return kSmoothTextNoTemporary;
  QxSpriteShow(work.temporary, 0);
  // The temporary sprite is filled with the same colour that request.key below hands to the
  // filter, and the text is drawn over it in the font's colour.
  QxSpriteFrameFill(work.temporary, 0, 0, 0, 255);
  QxFontCreate(face.c_str(), font.fontWidth, font.fontSize);
  QxSpriteFrameDrawText(work.temporary, 0, 0, font.fontSize, text, font.red & 0xFF, font.green & 0xFF,
                        font.blue & 0xFF);

  TextFilterRequest request;
  request.pixelFormat = QxDisplayGetPixelFormat();
  request.key = static_cast<std::uint16_t>(QxColorMake(0, 0, 255));
  request.threshold = font.threshold;
  // Only a given kernel is copied, always nine values.
  if (font.kernel) std::copy(font.kernel, font.kernel + 9, request.kernel.begin());
  request.overBackground = blend.overBackground;
  request.blendColour = blend.colour;

  TextPixelView box;
  box.width = width;
  box.height = height;
  if (!smoothLockSprite(work.temporary, box)) return kSmoothTextNoTemporary;
  // From here on each lock is recorded in work, so its destructor unlocks it on any return.
  work.temporaryLocked = true;

  int targetX = 0, targetY = 0;
  QxSpriteGetAbsolutePosition(target, &targetX, &targetY);
  if (blend.overBackground) {
    int backgroundX = 0, backgroundY = 0;
    if (blend.background) {
      QxSpriteGetAbsolutePosition(blend.background, &backgroundX, &backgroundY);
      work.background = blend.background;
      if (!smoothLockSprite(blend.background, request.background)) return kSmoothTextNoBackground;
      work.backgroundLocked = true;
    } else {
      int bitsPerPixel = 0;
      request.background.pixels = static_cast<std::uint8_t*>(QxWorldLockSurface(&bitsPerPixel, &request.background.pitch));
      if (!request.background.pixels) return kSmoothTextNoBackground;
      work.surfaceLocked = true;
      request.background.width = blend.screenWidth;
      request.background.height = blend.screenHeight;
    }
    // The box's top-left in background coordinates: target at (100, 50), x 10 and top 20,
    // background at (80, 40) gives (30, 30); with the screen surface the background origin stays
    // 0, 0.
    request.backgroundX = targetX + x - backgroundX;
    request.backgroundY = targetY + top - backgroundY;
  }
  work.target = target;
  if (!smoothLockSprite(target, request.target)) return kSmoothTextNoTarget;
  work.targetLocked = true;

  request.boxX = x;
  request.boxY = top;
  // A box reaching past the target's right or bottom edge is cut there; the filter then reads
  // a copy of the part that shows.
  std::vector<std::uint16_t> visible;
  if (x + width - 1 < request.target.width && top + height - 1 < request.target.height) {
    // A box wholly inside the target is read straight from the locked temporary sprite.
    request.text = box;
  } else {
    const int shownWidth = std::min(width, request.target.width - x);
    const int shownHeight = std::min(height, request.target.height - top);
    // A box wholly past the right or bottom edge draws nothing and returns 0.
    if (shownWidth <= 0 || shownHeight <= 0) return 0;
    // Each row copies shownWidth x 2 bytes, and the copy's pitch is shownWidth x 2: a 60-wide box
    // at x 600 on a 640-wide target keeps 40 columns.
    visible.resize(static_cast<std::size_t>(shownWidth) * static_cast<std::size_t>(shownHeight));
    for (int row = 0; row < shownHeight; ++row)
      std::memcpy(visible.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(shownWidth),
                  box.pixels + static_cast<std::ptrdiff_t>(row) * box.pitch, static_cast<std::size_t>(shownWidth) * 2);
    request.text = {reinterpret_cast<std::uint8_t*>(visible.data()), shownWidth * 2, shownWidth, shownHeight};
  }
  return FilterSmoothText(request);
}

}  // namespace

void SetTextFontFace(TEXTFONTDESC& font, const char* face) {
  // The whole face buffer is zeroed first, so the copy of at most kFaceBytes - 1 bytes is always
  // terminated; a null face leaves it empty.
  std::memset(font.faceName, 0, sizeof font.faceName);
  if (face) std::strncpy(font.faceName, face, TEXTFONTDESC::kFaceBytes - 1);
}

int DrawGdiTextOverImage(QxHandle target, int x, int y, const char* text, const TEXTFONTDESC& font,
                         QxHandle background, int screenWidth, int screenHeight) {
  SmoothBlend blend;
  // Blends over the background sprite, or over the locked screen surface of the given size when
  // background is 0.
  blend.overBackground = true;
  blend.background = background;
  blend.screenWidth = screenWidth;
  blend.screenHeight = screenHeight;
  return smoothDrawText(target, x, y, text, font, blend);
}

int DrawGdiTextToImage(QxHandle target, int x, int y, const char* text, const TEXTFONTDESC& font, int red,
                       int green, int blue) {
  SmoothBlend blend;
  // Blends onto a flat colour made from the given red, green and blue; no background is locked.
  blend.colour = static_cast<std::uint16_t>(QxColorMake(red, green, blue));
  return smoothDrawText(target, x, y, text, font, blend);
}

}  // namespace game
