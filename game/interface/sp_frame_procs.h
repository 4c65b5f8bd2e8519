// The frame procedures the battle display binds to the timers of its sprite windows. Each
// takes the call count (from 1) and the window; non-zero keeps it running.
#pragma once

namespace game::vkt {

class CSpriteWnd;

// A window that holds the second window SpFrameSwapAt90 shows in place of one of its children.
class CSpSwapHolder {
 public:
  virtual ~CSpSwapHolder() = default;
  virtual CSpriteWnd* SwapWindow() = 0;
};

// Runs for 90 calls, then hides the window and ends.
int SpFrameHideAfter90(int count, CSpriteWnd* window);
// At call 90 hides the window and shows the second window its parent holds; at 150 hides that
// one and ends.
int SpFrameSwapAt90(int count, CSpriteWnd* window);
// Blinks the window from call 151 to 219 (shown 4 calls, hidden 5); from 220 gives the
// battle's control state its event 8 each call; ends at 240.
int SpFrameBlink(int count, CSpriteWnd* window);

}  // namespace game::vkt
