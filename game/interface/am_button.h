// CAmButton, the toolkit's image button: rows of its picture are its states (one row: the
// state shown by opacity; two: normal, pressed; three or more: normal, hover, pressed) and
// columns are animation frames. It reports presses, releases, hovering and leaving to its
// ancestors, plays a press and a hover sound, and can repeat its press while held.
#pragma once

#include "game/interface/am_object.h"

namespace game {

class CAmButton : public CAmObject {
 public:
  static constexpr int kHoldBeforeRepeat = 10;  // updates held before the first repeat

  CAmButton(const char* imageName, int width, int height, int value, int pressSound, int hoverSound,
            CAmObject* parent);

  // Flag 1 turns repeating on at `rate` repeats a second; any other flag changes nothing.
  void SetAutoRepeat(int flag, double rate);
  void SetPressed(int flag);
  void SetHoverValue(int value) { hoverValue_ = value; }
  void SetReportsRelease(int flag) { reportsRelease_ = flag; }
  // Disabled: invisible (opacity 0); enabled: opacity 1.
  void SetDisabled(int flag) override;

  // 0 when disabled; otherwise the pressed look.
  virtual int ShowPressed();
  // Pressed and released at once, posting nothing; 1 when it was pressed.
  virtual int Click();
  // 0 when not pressed; otherwise the normal look.
  virtual int ShowReleased();
  // Not pressed, not hovering, first image, column and row.
  virtual void ResetImage();

  void OnLButtonDown(int x, int y) override;
  void OnLButtonUp(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void Update(int frames) override;

  int IsPressed() const { return pressed_; }
  int IsHovering() const { return hovering_; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

 private:
  void ShowRow(int row);

  int columns_ = 0, rows_ = 0;
  int pressed_ = 0;
  int autoRepeat_ = 0;
  int holdCount_ = 0;
  CTickTimer repeatTimer_;
  int hovering_ = 0;
  int pressSound_ = 0, hoverSound_ = 0;
  int hoverValue_ = -1;
  int reportsRelease_ = 1;
};

}  // namespace game
