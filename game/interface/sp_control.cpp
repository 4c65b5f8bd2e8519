/*
 * CSpControl forwards its own press, release, click, command and two other mouse events to its
 * parent, with its id as the first value. Messages that arrive from its children become calls to
 * virtual OnChild handlers, which do nothing until a subclass overrides them. CSpButton loads its
 * images from one base name and a mask. Most of its state changes end in Redraw, which picks one
 * loaded image, or none, from the status bits. A caption, when one is set, gets the matching text
 * state.
 */
#include "game/interface/sp_control.h"

#include "engine/twod/qx_sprites.h"

namespace game::vkt {

// Each handled code passes on value1, which ReportToParent fills with the reporting child's id,
// and returns 1; any other code goes to CSpriteWnd.
int CSpControl::WindowProc(int code, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3) {
  switch (code) {
    case kMsgControlClicked:
      OnChildClicked(value1);
      return 1;
    case kMsgControlCommand:
      OnChildCommand7(value1);
      return 1;
    case kMsgGroupClicked:
      OnGroupClicked(value1);
      return 1;
    case kMsgControl0C:
      OnChild0C(value1);
      return 1;
    case kMsgControlPressed:
      OnChildPressed(value1, value2, value3);
      return 1;
    case kMsgControlReleased:
      OnChildReleased(value1, value2, value3);
      return 1;
    case kMsgControlMouse10:
      OnChildMouse10(value1, value2, value3);
      return 1;
    case kMsgControlSpare:
      OnChildSpare1(value1, value2, value3);
      return 1;
    case kMsgControl11:
      OnChild11(value1);
      return 1;
    case kMsgControl12:
      OnChild12(value1);
      return 1;
    case kMsgControl13:
      OnChild13(value1, value2, value3);
      return 1;
    case kMsgControl14:
      OnChild14(value1, value2, value3);
      return 1;
    case kMsgControl18000:
      OnChild18000(value1, value2, value3);
      return 1;
    default:
      return CSpriteWnd::WindowProc(code, value1, value2, value3);
  }
}

void CSpControl::ReportToParent(int code) {
  if (parent_) parent_->WindowProc(code, id_, 0, 0);
}

void CSpControl::OnLButtonDown(int x, int y) {
  CSpriteWnd::OnLButtonDown(x, y);
  ReportToParent(kMsgControlPressed);
}

void CSpControl::OnLButtonUp(int x, int y) {
  CSpriteWnd::OnLButtonUp(x, y);
  ReportToParent(kMsgControlReleased);
}

void CSpControl::OnMouseMessage10(int x, int y) {
  CSpriteWnd::OnMouseMessage10(x, y);
  ReportToParent(kMsgControlMouse10);
}

void CSpControl::OnSpare1(int x, int y) {
  CSpriteWnd::OnSpare1(x, y);
  ReportToParent(kMsgControlSpare);
}

void CSpControl::OnClicked(std::intptr_t value1, std::intptr_t value2) {
  CSpriteWnd::OnClicked(value1, value2);
  ReportToParent(kMsgControlClicked);
}

void CSpControl::OnCommand7(std::intptr_t value1, std::intptr_t value2) {
  CSpriteWnd::OnCommand7(value1, value2);
  ReportToParent(kMsgControlCommand);
}

CSpButton::~CSpButton() { DestroyImages(); }

int CSpButton::CreateButton(const char* baseName, int imageMask, int x, int y, int width, int height, int style,
                            int id, CSpriteWnd* parent) {
  // A failed creation returns 0 before any image is loaded; a null base name still gives a created
  // button, with no images, and returns 1.
  if (!CreateWithId(x, y, width, height, style, id, parent)) return 0;
  if (baseName) LoadImages(baseName, imageMask);
  UpdateSpritePositions();
  Redraw(kRedrawImages);
  return 1;
}

void CSpButton::LoadImages(const std::string& baseName, int imageMask) {
  if (imageMask & kImageNormal) AddImage(&mainImage_, (baseName + "00").c_str(), backColor_);
  // State image i uses mask bit kImageDisabled << i and the name suffix i + 1 padded to two
  // digits: with base "ok" and i = 2, the bit is 0x8 (kImagePressed) and the name "ok03".
  for (int i = 0; i < static_cast<int>(stateImages_.size()); ++i) {
    const int bit = kImageDisabled << i;
    if (!(imageMask & bit)) continue;
    const std::string name = baseName + (i < 9 ? "0" : "") + std::to_string(i + 1);
    AddImage(&stateImages_[static_cast<std::size_t>(i)], name.c_str(), backColor_);
  }
}

QxHandle CSpButton::StateImage(int maskBit) const {
  if (maskBit == kImageNormal) return mainImage_;
  for (int i = 0; i < static_cast<int>(stateImages_.size()); ++i)
    if (maskBit == kImageDisabled << i) return stateImages_[static_cast<std::size_t>(i)];
  return 0;
}

void CSpButton::Redraw(int code) {
  if (code != kRedrawImages) return;
  const QxHandle disabled = stateImages_[0], hovered = stateImages_[1], pressed = stateImages_[2];
  QxHandle chosen = 0;
  // A hidden button shows nothing. Otherwise each choice applies only when its image was loaded,
  // so the choice falls through to the main image, which may itself be 0.
  if (Has(kVisible)) {
    if (disabled && !Has(kEnabled)) {
      chosen = disabled;
    } else if (pressed && ((buttonBits_ & kChecked) || Has(kPressed | kHovered))) {
      chosen = pressed;
    } else if (hovered && Has(kHovered)) {
      chosen = hovered;
    } else {
      chosen = mainImage_;
    }
  }
  // Every registered image is hidden first, so an earlier choice never stays on screen; shown_
  // then holds 0 when nothing is shown.
  for (QxHandle* image : images_) QxSpriteShow(*image, 0);
  if (chosen) QxSpriteShow(chosen, 1);
  shown_ = chosen;
}

void CSpButton::SetEnabled(int flag) {
  // Asking for the state the button already has does nothing, not even a redraw. Disabling also
  // drops kHovered, so a re-enabled button starts without the hover bit.
  if (Has(kEnabled) == (flag != 0)) return;
  if (flag) {
    status_ |= kEnabled;
  } else {
    status_ &= static_cast<std::uint16_t>(~(kEnabled | kHovered));
  }
  if (caption_) caption_->SetEnabled(flag);
  Redraw(kRedrawImages);
}

void CSpButton::Show(int flag) {
  if (flag) {
    status_ |= kVisible;
    Redraw(kRedrawImages);
    return;
  }
  // Hiding clears the hover and press bits along with visibility, so the next Show(1) chooses
  // without them. Here the images are hidden directly, without Redraw.
  status_ &= static_cast<std::uint16_t>(~(kVisible | kHovered | kPressed | 0x10 | 0x20 | 0x40));
  for (QxHandle* image : images_) QxSpriteShow(*image, 0);
  shown_ = 0;
}

int CSpButton::SetImages(const char* baseName, int imageMask) {
  if (!baseName) return 0;
  DestroyImages();
  LoadImages(baseName, imageMask);
  UpdateSpritePositions();
  Redraw(kRedrawImages);
  return mainImage_ ? 1 : 0;
}

void CSpButton::SetChecked(int flag) {
  if (!(style_ & kStyleCheckable)) return;
  buttonBits_ = flag ? buttonBits_ | kChecked : buttonBits_ & ~kChecked;
  Redraw(kRedrawImages);
}

void CSpButton::DrawCaption(int state) {
  if (caption_) caption_->Redraw(state);
}

void CSpButton::OnMouseMove(int x, int y) {
  CSpControl::OnMouseMove(x, y);
  // While kLatched is set, the caption and images stay as they are; the base handling has already
  // run.
  if (Has(kLatched)) return;
  DrawCaption(Has(kPressed) ? CSpriteText::kStatePressed : CSpriteText::kStateHovered);
}

void CSpButton::OnLButtonDown(int x, int y) {
  // A disabled or checked button ignores the press entirely: the base handler does not run and the
  // parent is not told.
  if (!Has(kEnabled) || (buttonBits_ & kChecked)) return;
  CSpControl::OnLButtonDown(x, y);
  if (Has(kLatched)) return;
  DrawCaption(CSpriteText::kStatePressed);
  Redraw(kRedrawImages);
}

void CSpButton::OnLButtonUp(int x, int y) {
  CSpControl::OnLButtonUp(x, y);
  if (Has(kLatched)) return;
  if (!Has(kPressed)) DrawCaption(CSpriteText::kStateHovered);
  Redraw(kRedrawImages);
}

void CSpButton::OnMouseMessage10(int x, int y) {
  // A group button drops this message before the base handler, so its parent gets no
  // kMsgControlMouse10 either.
  if (buttonBits_ & kGroup) return;
  CSpControl::OnMouseMessage10(x, y);
  if (Has(kLatched)) return;
  Redraw(kRedrawImages);
}

void CSpButton::OnMouseEnter() {
  CSpControl::OnMouseEnter();
  if (Has(kLatched)) return;
  if (Has(kPressed)) DrawCaption(CSpriteText::kStatePressed);
  Redraw(kRedrawImages);
}

void CSpButton::OnMouseLeave() {
  CSpControl::OnMouseLeave();
  if (Has(kLatched)) return;
  DrawCaption(CSpriteText::kStateNormal);
  Redraw(kRedrawImages);
}

void CSpButton::OnClicked(std::intptr_t value1, std::intptr_t value2) {
  CSpControl::OnClicked(value1, value2);
  // The base call has already sent kMsgControlClicked; a group button then sends kMsgGroupClicked
  // as well.
  if (buttonBits_ & kGroup) ReportToParent(kMsgGroupClicked);
  if (Has(kLatched)) return;
  DrawCaption(CSpriteText::kStateClicked);
}

}  // namespace game::vkt
