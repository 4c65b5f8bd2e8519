/*
 * Shows the left part of the bar picture in proportion to a 0 to 100 percentage, and hides it at
 * 0.
 */
#include "game/interface/sp_progress_bar.h"

#include "engine/twod/qx_sprites.h"

namespace game::vkt {

int CSpProgressBar::CreateBar(const char* picture, int x, int y, int width, int height, int style,
                              CSpriteWnd* parent, int extraValue) {
  extraValue_ = extraValue;
  return Create(picture, x, y, width, height, style, parent);
}

void CSpProgressBar::SetPercent(int percent) {
  if (percent < 0 || percent > 100) return;
  percent_ = percent;
  complete_ = percent == 100 ? 1 : 0;
  // Truncated: width 150 at 33 shows 49 pixels; width 50 at 1 gives 0 and hides the picture.
  const int shown = static_cast<int>(width_ * percent * 0.01);
  if (shown == 0) {
    QxSpriteShow(mainImage_, 0);
    return;
  }
  QxSpriteSetSourceRect(mainImage_, 0, 0, shown, height_);
  if (Has(kVisible)) QxSpriteShow(mainImage_, 1);
}

void CSpProgressBar::Show(int flag) {
  CSpriteWnd::Show(flag);
  // The base Show made the picture visible, so it is hidden again while the bar is empty.
  if (percent_ == 0) QxSpriteShow(mainImage_, 0);
}

}  // namespace game::vkt
