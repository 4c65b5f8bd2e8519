#include "game/interface/am_ime_bar.h"

#include "game/interface/am_text.h"
#include "platform/window.h"

namespace game {
namespace {

// A dark frame behind the red description; the label alone would float over the scene.
constexpr AmColour kAmImeBarColour{20, 0, 0};
constexpr int kAmImeBarDepth = 9999;

}  // namespace

CAmIMEBar::CAmIMEBar() : CAmObject(kWidth, kHeight, kAmImeBarColour, nullptr) {
  label_ = new CAmText(90, 16, 0, this, nullptr);
  label_->SetFont(nullptr, 15, 16, 255, 0, 0);
  label_->MoveTo(5, 2);
  MoveTo(10, 450);
  SetDepth(kAmImeBarDepth);
  ShowTree(0);
}

CAmIMEBar::~CAmIMEBar() { AmDelete(label_); }

void CAmIMEBar::Refresh() {
  std::string description = platform::inputMethodDescription();
  if (description.empty()) {
    ShowTree(0);
    return;
  }
  if (description.size() > kDescriptionBytes) description.resize(kDescriptionBytes);
  label_->SetText(description.c_str());
  ShowTree(1);
}

}  // namespace game
