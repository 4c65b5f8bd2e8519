/*
 * CAmEdit keeps its edited text in an AmEditInput while it has the focus. Focus copies the label's
 * text in, each typed byte changes it, and the label is rewritten from it with SetTextN. Enter or
 * a click elsewhere copies the text back and redraws it without the caret.
 */
#include "game/interface/am_edit.h"

namespace game {

CAmEdit::CAmEdit(int width, int height, CAmObject* parent) : CAmText(width, height, 0, parent, nullptr) {}

void CAmEdit::Focus() {
  input_.SetText(Text());
  focused_ = 1;
  Refresh(1);
}

void CAmEdit::LoseFocus() {
  // A lead byte without its trail byte is dropped before the text goes back to the label.
  input_.DropPendingLead();
  SetTextN(input_.Text().c_str(), 0);
  Refresh(0);
  focused_ = 0;
}

void CAmEdit::Refresh(int focused) {
  if (focused) {
    SetColour(kFocusedColour.r, kFocusedColour.g, kFocusedColour.b);
    Render(Text() + "_");
  } else {
    SetColour(kUnfocusedColour.r, kUnfocusedColour.g, kUnfocusedColour.b);
    Render(Text());
  }
}

void CAmEdit::OnLButtonDown(int x, int y) {
  if (!editable_) return;
  if (HitTest(x, y)) {
    Focus();
  } else if (focused_) {
    LoseFocus();
  }
}

int CAmEdit::OnChar(int character) {
  if (!editable_ || !focused_) return 0;
  // Each character may take two bytes, so 20 characters per line on one line give a capacity of
  // 40.
  const int capacity = 2 * CharactersPerLine() * Lines();
  const unsigned char bytes[2] = {static_cast<unsigned char>(character & 0xFF),
                                  static_cast<unsigned char>(character >> 8 & 0xFF)};
  // The second byte is fed only when it is not 0.
  for (int i = 0; i < (bytes[1] ? 2 : 1); ++i) {
    const AmEditEffect effect = input_.Type(bytes[i], capacity);
    if (effect == AmEditEffect::kNone) continue;
    SetTextN(input_.Text().c_str(), 0);
    if (effect == AmEditEffect::kCommit) {
      Refresh(0);
      // Enter ends the focus, and any byte left in this character is not fed.
      focused_ = 0;
      break;
    }
    Refresh(1);
  }
  // This is posted for every character handled while focused, even one that changed nothing.
  PostMessage(AMM_EDIT_CHANGED, 0, 0, this);
  return 1;
}

}  // namespace game
