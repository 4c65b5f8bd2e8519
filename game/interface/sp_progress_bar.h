// A sprite window that shows the left part of its picture in proportion to a percentage.
#pragma once

#include "game/interface/sprite_wnd.h"

namespace game::vkt {

class CSpProgressBar : public CSpriteWnd {
 public:
  int CreateBar(const char* picture, int x, int y, int width, int height, int style, CSpriteWnd* parent,
                int extraValue);
  // 0 to 100; other values are ignored. 0 hides the picture.
  void SetPercent(int percent);
  // The picture stays hidden while the percentage is 0.
  void Show(int flag) override;

  int Percent() const { return percent_; }
  int IsComplete() const { return complete_; }
  int ExtraValue() const { return extraValue_; }

 private:
  int extraValue_ = 0;
  int percent_ = 0;
  int complete_ = 0;
};

}  // namespace game::vkt
