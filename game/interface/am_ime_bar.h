// CAmIMEBar: the input-method bar at the bottom left of the screen, showing the description
// of the current keyboard layout's input method when there is one.
#pragma once

#include "game/interface/am_object.h"

namespace game {

class CAmText;

class CAmIMEBar : public CAmObject {
 public:
  static constexpr int kWidth = 100, kHeight = 20;
  static constexpr int kDescriptionBytes = 255;

  // A root at depth 9999 at (10, 450) (its label at 10000), hidden.
  CAmIMEBar();
  ~CAmIMEBar() override;

  // Shows the bar with the description (at most 255 bytes), or hides it when there is none.
  void Refresh();

  CAmText* Label() const { return label_; }

 private:
  CAmText* label_ = nullptr;  // owned
};

}  // namespace game
