/*
 * Implements the scroll bar and the global table of styles it is built from. The constructor
 * builds two auto-repeating arrow buttons and a drag thumb as children from a style, or disables
 * the bar for an unregistered index. Arrow presses arrive as AMM_BUTTONDOWN messages that start a
 * stepping state; Update then moves subStep_ one per call until a whole position is crossed. Thumb
 * drags and track clicks set the position directly. Every change is posted for the parent, and
 * PlaceThumb turns position and sub-step into a pixel offset along the track.
 */
#include "game/interface/am_scroll_bar.h"

#include <algorithm>
#include <vector>

#include "game/interface/am_button.h"
#include "game/interface/am_drag.h"

namespace game {
namespace {

constexpr double kAmArrowRepeatRate = 10.0;

std::vector<ScrollBarStyle>& amScrollBarStyles() {
  // A function-local static, so the table exists on first use whatever the order of static
  // initialisation.
  static std::vector<ScrollBarStyle> styles;
  return styles;
}

}  // namespace

int AddScrollBarStyle(const ScrollBarStyle& style) {
  amScrollBarStyles().push_back(style);
  // The new style's index is the table size minus one: the first style added gets 0.
  return static_cast<int>(amScrollBarStyles().size()) - 1;
}

const ScrollBarStyle* FindScrollBarStyle(int index) {
  const auto& styles = amScrollBarStyles();
  return index >= 0 && static_cast<std::size_t>(index) < styles.size() ? &styles[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

CAmScrollBar::CAmScrollBar(int value, int styleIndex, int length, CAmObject* parent)
    : CAmObject(nullptr, 8, 8, value, parent, 0) {
  if (const ScrollBarStyle* style = FindScrollBarStyle(styleIndex))
    Build(*style, length);
  else
    CAmObject::SetDisabled(1);
}

CAmScrollBar::~CAmScrollBar() {
  AmDelete(backButton_);
  AmDelete(forwardButton_);
  AmDelete(thumb_);
}

void CAmScrollBar::Build(const ScrollBarStyle& style, int length) {
  // Any orientation other than 1 builds a vertical bar.
  horizontal_ = style.orientation == 1;
  const int buttonWidth = style.buttonWidth, buttonHeight = style.buttonHeight;
  const int inset = style.trackInset, extension = style.trackExtension;
  backButton_ = new CAmButton(style.backImage.c_str(), buttonWidth, buttonHeight, kBackButtonValue, style.pressSound,
                              style.hoverSound, this);
  forwardButton_ = new CAmButton(style.forwardImage.c_str(), buttonWidth, buttonHeight, kForwardButtonValue,
                                 style.pressSound, style.hoverSound, this);
  thumb_ = new CAmDragObj(style.thumbImage.c_str(), style.thumbWidth, style.thumbHeight, kThumbValue, this);
  backButton_->SetAutoRepeat(1, kAmArrowRepeatRate);
  forwardButton_->SetAutoRepeat(1, kAmArrowRepeatRate);
  thumb_->SetDragMode(CAmDragObj::kPressAndDrag);
  thumb_->SetExclusive(0);
  backButton_->MoveTo(0, 0);
  if (horizontal_) {
    // Example: buttonWidth 16, length 100, inset 4, extension 4 and thumbWidth 12 put the forward
    // button at x 116 and the thumb origin at 12. The drag bounds are 12 to 120 and trackLength_
    // is 96, so the thumb's right edge reaches 120 at the end of its travel.
    forwardButton_->MoveTo(buttonWidth + length, 0);
    thumbOriginX_ = buttonWidth - inset;
    thumbOriginY_ = style.thumbOffset;
    thumb_->SetDragBounds(thumbOriginX_, extension + buttonWidth + length, 0, 0);
    trackLength_ = inset + extension + length - style.thumbWidth;
  } else {
    forwardButton_->MoveTo(0, buttonHeight + length);
    thumbOriginX_ = style.thumbOffset;
    thumbOriginY_ = buttonHeight - inset;
    thumb_->SetDragBounds(0, 0, thumbOriginY_, extension + buttonHeight + length);
    trackLength_ = inset + extension + length - style.thumbHeight;
  }
  thumb_->MoveTo(thumbOriginX_, thumbOriginY_);
  thumb_->SetDepth(Depth() + 2);
}

void CAmScrollBar::EnableParts(int enabled) {
  CAmObject::SetDisabled(enabled ? 0 : 1);
  if (backButton_) backButton_->SetDisabled(enabled ? 0 : 1);
  if (forwardButton_) forwardButton_->SetDisabled(enabled ? 0 : 1);
  if (thumb_) thumb_->SetDisabled(enabled ? 0 : 1);
}

// A track of no length has room for one position only.
void CAmScrollBar::SetRange(int positions) {
  if (positions > 1 && thumb_ && trackLength_ > 0) {
    // Keeps the position's share of the range. Example: position 3 of 10 positions moved to 20
    // positions gives min(19, 60 / 10) = 6. positions_ is never below 1, so the division is
    // defined.
    position_ = std::min(positions - 1, positions * position_ / positions_);
    positions_ = positions;
    PlaceThumb();
    EnableParts(1);
    return;
  }
  position_ = 0;
  positions_ = 1;
  EnableParts(0);
  PlaceThumb();
}

void CAmScrollBar::SetStepsPerPosition(int steps) { steps_ = std::max(1, steps); }

void CAmScrollBar::SetPageSteps(int back, int forward) {
  pageBack_ = back;
  pageForward_ = forward < 0 ? back : forward;
}

void CAmScrollBar::SetPosition(int position) {
  // The position is taken as given; callers keep it within 0 to Positions() - 1.
  position_ = position;
  PlaceThumb();
}

void CAmScrollBar::PlaceThumb() {
  if (!thumb_) return;
  if (positions_ < 2) {
    thumb_->MoveTo(thumbOriginX_, thumbOriginY_);
    return;
  }
  // 64-bit arithmetic keeps the product from overflowing. Example: steps 5, position 2, sub-step
  // 3, track 96 and 9 positions give (10 + 3) * 96 / 40 = 31 pixels. A negative sub-step while
  // stepping back, such as -2, gives 8 * 96 / 40 = 19.
  const long long along = (static_cast<long long>(steps_) * position_ + subStep_) * trackLength_ /
                          (static_cast<long long>(positions_ - 1) * steps_);
  if (horizontal_)
    thumb_->MoveTo(static_cast<int>(along) + thumbOriginX_, thumbOriginY_);
  else
    thumb_->MoveTo(thumbOriginX_, static_cast<int>(along) + thumbOriginY_);
}

int CAmScrollBar::OnMessage(int id, std::intptr_t, std::intptr_t, CAmObject* sender) {
  // Every message, even one without a sender, returns 1, so nothing this bar receives goes on to
  // its own ancestors.
  if (!sender) return 1;
  // A press on an arrow already at its end of the range starts no stepping; the thumb is only
  // placed again.
  if (id == AMM_BUTTONDOWN && state_ == kIdle) {
    if (sender == backButton_ && position_ > 0) {
      state_ = kSteppingBack;
      subStep_ = 0;
    } else if (sender == forwardButton_ && position_ < positions_ - 1) {
      state_ = kSteppingForward;
      subStep_ = 0;
    }
    PlaceThumb();
  } else if (id == AMM_OBJ_DRAGGING && sender == thumb_) {
    OnThumbDragging();
  } else if (id == AMM_OBJ_ENDDRAG && sender == thumb_) {
    OnThumbEndDrag();
  }
  return 1;
}

void CAmScrollBar::OnThumbDragging() {
  state_ = kThumbDragged;
  int thumbX = 0, thumbY = 0, barX = 0, barY = 0;
  thumb_->GetScreenPosition(&thumbX, &thumbY);
  GetScreenPosition(&barX, &barY);
  // The thumb's offset along the track from its origin, measured in screen coordinates relative to
  // the bar.
  const long long moved = horizontal_ ? thumbX - barX - thumbOriginX_ : thumbY - barY - thumbOriginY_;
  const long long last = positions_ - 1, track = trackLength_;
  if (last < 1 || track <= 0) {
    position_ = 0;
    subStep_ = 0;
  } else {
    // Example: 9 positions (last 8), track 96 and moved 40 give position 320 / 96 = 3. The
    // remainder 40 - 36 = 4 pixels becomes sub-step 4 * 5 * 8 / 96 = 1 with 5 steps. The position
    // is clamped only after the sub-step has been computed.
    const long long position = last * moved / track;
    subStep_ = static_cast<int>((moved - track * position / last) * steps_ * last / track);
    position_ = static_cast<int>(std::clamp(position, 0LL, last));
  }
  PostMessage(AMM_SCROLLING, position_, subStep_, this);
}

// Released past half a position, the thumb goes on to the next one.
void CAmScrollBar::OnThumbEndDrag() {
  // Example with 5 steps: a sub-step of 3 exceeds half (5 < 6) and advances. With 1 step per
  // position the thumb never advances here.
  if (steps_ > 1 && steps_ < 2 * subStep_) position_ = std::min(position_ + 1, positions_ - 1);
  subStep_ = 0;
  PostMessage(AMM_SCROLLING, position_, 0, this);
  state_ = kIdle;
  PlaceThumb();
}

void CAmScrollBar::Update(int) {
  if (state_ == kSteppingBack) {
    // With 5 steps the sub-step runs -1 to -5 over five calls, then the position drops by one. A
    // message is posted on every call, the last one with sub-step 0.
    if (--subStep_ <= -steps_) {
      --position_;
      subStep_ = 0;
      state_ = kIdle;
    }
    PostMessage(AMM_SCROLL_PREVSTEP, position_, subStep_, this);
    PlaceThumb();
  } else if (state_ == kSteppingForward) {
    if (++subStep_ >= steps_) {
      ++position_;
      subStep_ = 0;
      state_ = kIdle;
    }
    PostMessage(AMM_SCROLL_NEXTSTEP, position_, subStep_, this);
    PlaceThumb();
  }
}

void CAmScrollBar::OnLButtonDown(int x, int y) {
  if (IsDisabled() || !thumb_) return;
  const AmRect back = backButton_->GetScreenRect(), thumb = thumb_->GetScreenRect(),
               forward = forwardButton_->GetScreenRect();
  bool pageBack = false, pageForward = false;
  if (horizontal_) {
    // The track is taken as the band across the back button. The edges are inclusive, so a click
    // exactly on the thumb's leading edge still pages.
    const bool acrossTrack = back.top <= y && y <= back.bottom;
    pageBack = acrossTrack && back.right <= x && x <= thumb.left;
    pageForward = acrossTrack && thumb.right <= x && x <= forward.left;
  } else {
    const bool acrossTrack = back.left <= x && x <= back.right;
    pageBack = acrossTrack && back.bottom <= y && y <= thumb.top;
    pageForward = acrossTrack && thumb.bottom <= y && y <= forward.top;
  }
  if (pageBack) {
    subStep_ = 0;
    // Paging clamps at both ends: position 1 with a page step of 3 goes to 0. A click outside both
    // areas posts nothing.
    position_ = std::max(0, position_ - pageBack_);
  } else if (pageForward) {
    subStep_ = 0;
    position_ = std::min(positions_ - 1, position_ + pageForward_);
  } else {
    return;
  }
  PostMessage(AMM_SCROLLING, position_, 0, this);
  PlaceThumb();
}

}  // namespace game
