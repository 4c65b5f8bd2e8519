/*
 * Implements CAmButton's looks and input. Every input path ends in ShowPressed and ShowReleased,
 * which switch the row shown or, for a one-row picture, the opacity between half and full. The
 * mouse handlers call them and post messages to the ancestors, while Update steps the animation
 * columns and, with repeating on, presses again while the button is held.
 */
#include "game/interface/am_button.h"

#include "engine/twod/qx_sprites.h"

namespace game {
namespace {

constexpr float kAmButtonDimmed = 0.5f;  // a one-row button's normal look

}  // namespace

CAmButton::CAmButton(const char* imageName, int width, int height, int value, int pressSound, int hoverSound,
                     CAmObject* parent)
    : CAmObject(imageName, width, height, value, parent, 0), pressSound_(pressSound), hoverSound_(hoverSound) {
  // These counts are read once here, and they decide for the button's whole life whether it shows
  // its state by row or by opacity.
  QxSpriteGetFrameCounts(Sprite(), nullptr, &columns_, &rows_);
  if (rows_ == 1) QxSpriteSetAlpha(Sprite(), kAmButtonDimmed);
}

void CAmButton::SetAutoRepeat(int flag, double rate) {
  if (flag != 1) return;
  autoRepeat_ = 1;
  repeatTimer_.SetRate(rate);
}

void CAmButton::SetPressed(int flag) {
  if (flag)
    ShowPressed();
  else
    ShowReleased();
}

void CAmButton::SetDisabled(int flag) {
  StoreDisabled(flag);
  QxSpriteSetAlpha(Sprite(), flag ? 0.0f : 1.0f);
}

void CAmButton::ShowRow(int row) { QxSpriteSetFrame(Sprite(), nullptr, nullptr, &row); }

int CAmButton::ShowPressed() {
  if (IsDisabled()) return 0;
  pressed_ = 1;
  if (rows_ == 1)
    QxSpriteSetAlpha(Sprite(), 1.0f);
  else
    ShowRow(rows_ == 2 ? 1 : 2);
  return 1;
}

int CAmButton::ShowReleased() {
  if (!pressed_) return 0;
  pressed_ = 0;
  // Resetting the hold count makes the repeat delay start over on the next press.
  holdCount_ = 0;
  ShowRow(0);
  if (rows_ == 1) QxSpriteSetAlpha(Sprite(), kAmButtonDimmed);
  return 1;
}

int CAmButton::Click() {
  if (!ShowPressed()) return 0;
  ShowReleased();
  return 1;
}

void CAmButton::ResetImage() {
  pressed_ = 0;
  hovering_ = 0;
  const int first = 0;
  QxSpriteSetFrame(Sprite(), &first, &first, &first);
  if (rows_ == 1) QxSpriteSetAlpha(Sprite(), kAmButtonDimmed);
}

void CAmButton::OnLButtonDown(int x, int y) {
  if (HitTest(x, y)) {
    if (ShowPressed()) {
      PostMessage(AMM_BUTTONDOWN, 0, 0, this);
      PlaySound(pressSound_);
    }
  } else if (pressed_) {
    PostMessage(AMM_PRESS_OUTSIDE, 0, 0, this);
  }
}

// The release point is not tested: releasing anywhere after a press completes it.
void CAmButton::OnLButtonUp(int, int) {
  if (!IsDisabled() && reportsRelease_ && ShowReleased()) PostMessage(AMM_BUTTONUP, 0, 0, this);
}

void CAmButton::OnMouseMove(int x, int y) {
  // While the button is pressed, hovering is not tracked, so the pressed look stays until release.
  if (pressed_ || IsDisabled()) return;
  if (HitTest(x, y)) {
    if (hovering_) return;
    hovering_ = 1;
    // Only pictures with a hover row show it and play the hover sound, yet every button posts the
    // hover message.
    if (rows_ >= 3) {
      ShowRow(1);
      PlaySound(hoverSound_);
    }
    PostMessage(AMM_MOUSEHOVER, hoverValue_, 0, this);
    return;
  }
  if (hovering_) PostMessage(AMM_MOUSELEAVE, 0, 0, this);
  hovering_ = 0;
  ShowRow(0);
}

void CAmButton::Update(int frames) {
  if (AnimationTimer().Poll() > 0 && !IsDisabled() && columns_ > 1) QxSpriteStepColumn(Sprite(), frames, 1);
  if (!autoRepeat_) return;
  // Repeating starts once more than kHoldBeforeRepeat updates have passed while pressed, and then
  // follows the timer's rate. The count grows only while pressed, and ShowReleased resets it.
  if (holdCount_ > kHoldBeforeRepeat && repeatTimer_.Poll() > 0) {
    ShowPressed();
    PostMessage(AMM_BUTTONDOWN, 0, 0, this);
  }
  if (pressed_) ++holdCount_;
}

}  // namespace game
