// CAmEdit: a one-line text entry on a label. A click on it takes the focus and shows the text
// with a "_" caret in the focused colour; typed characters follow AmEditInput's rules, and each
// one (taken or not) is reported with AMM_EDIT_CHANGED.
#pragma once

#include "game/interface/am_edit_input.h"
#include "game/interface/am_text.h"

namespace game {

class CAmEdit : public CAmText {
 public:
  static constexpr AmColour kFocusedColour{200, 0, 50}, kUnfocusedColour{0, 0, 10};

  CAmEdit(int width, int height, CAmObject* parent);

  void SetEditable(int flag) { editable_ = flag; }
  int IsEditable() const { return editable_; }
  int IsFocused() const { return focused_; }
  void Focus();
  // Shows the text with the caret in the focused colour, or alone in the unfocused colour.
  void Refresh(int focused);

  // A hit takes the focus; a miss while focused gives it up.
  void OnLButtonDown(int x, int y) override;
  // Taken only while editable and focused: the character's low byte, then its second byte
  // when that is not 0.
  int OnChar(int character) override;

 private:
  void LoseFocus();

  int editable_ = 1;
  int focused_ = 0;
  AmEditInput input_;
};

}  // namespace game
