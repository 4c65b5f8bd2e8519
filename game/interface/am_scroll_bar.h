// CAmScrollBar: a back arrow, a forward arrow and a draggable thumb over an integer position
// among a number of positions, with sub-steps inside a position so that an arrow press
// scrolls smoothly over several frames. Every change is reported to the parent (the list
// that owns the bar) with AMM_SCROLL_PREVSTEP, AMM_SCROLL_NEXTSTEP and AMM_SCROLLING, p1 the
// position and p2 the sub-step. Looks and geometry come from a table of styles.
#pragma once

#include <string>

#include "game/interface/am_object.h"

namespace game {

class CAmButton;
class CAmDragObj;

struct ScrollBarStyle {
  int orientation = 0;  // 1 horizontal (the thumb moves along x), 0 vertical
  std::string backImage, forwardImage, thumbImage;
  int buttonWidth = 0, buttonHeight = 0;
  int thumbWidth = 0, thumbHeight = 0;
  int trackInset = 0;      // how far the thumb's travel starts inside the back button
  int trackExtension = 0;  // how far it goes past the bar length
  int thumbOffset = 0;     // the thumb's fixed coordinate across the track
  int pressSound = 0, hoverSound = 0;
};

// Appends a copy to the style table; its index.
int AddScrollBarStyle(const ScrollBarStyle& style);
// The style of an index, or null when none is registered there.
const ScrollBarStyle* FindScrollBarStyle(int index);

class CAmScrollBar : public CAmObject {
 public:
  // The parts recognise themselves by these values.
  static constexpr int kBackButtonValue = static_cast<int>(0xFEFFFFF1u);
  static constexpr int kForwardButtonValue = static_cast<int>(0xFEFFFFF2u);
  static constexpr int kThumbValue = static_cast<int>(0xFEFFFFF3u);
  enum State { kIdle = 0, kSteppingBack = 1, kSteppingForward = 2, kThumbDragged = 3 };

  // An unregistered style gives a bar without parts that stays disabled.
  CAmScrollBar(int value, int styleIndex, int length, CAmObject* parent);
  ~CAmScrollBar() override;

  // More than 1 (and a track to move on): keeps the position's share of the range and enables
  // the bar; otherwise one position and the bar, its arrows and thumb disabled.
  void SetRange(int positions);
  // At least 1.
  void SetStepsPerPosition(int steps);
  // A negative forward step means the same as the back step.
  void SetPageSteps(int back, int forward);
  // Stores the position and places the thumb; posts nothing.
  void SetPosition(int position);

  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;
  // One sub-step per call, whatever the frames.
  void Update(int frames) override;
  // A click on the track between an arrow and the thumb pages.
  void OnLButtonDown(int x, int y) override;

  int Positions() const { return positions_; }
  int Position() const { return position_; }
  int SubStep() const { return subStep_; }
  int StepsPerPosition() const { return steps_; }
  int State() const { return state_; }
  int TrackLength() const { return trackLength_; }
  CAmButton* BackButton() const { return backButton_; }
  CAmButton* ForwardButton() const { return forwardButton_; }
  CAmDragObj* Thumb() const { return thumb_; }

 private:
  void Build(const ScrollBarStyle& style, int length);
  void PlaceThumb();
  void EnableParts(int enabled);
  void OnThumbDragging();
  void OnThumbEndDrag();

  int horizontal_ = 0;
  int state_ = kIdle;
  CAmButton* backButton_ = nullptr;     // owned
  CAmButton* forwardButton_ = nullptr;  // owned
  CAmDragObj* thumb_ = nullptr;         // owned
  int thumbOriginX_ = 0, thumbOriginY_ = 0;
  int trackLength_ = 0;
  int positions_ = 1;
  int steps_ = 5;
  int position_ = 0;
  int subStep_ = 0;
  int pageBack_ = 0, pageForward_ = 0;
};

}  // namespace game
