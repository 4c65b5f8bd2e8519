// The toolkit's messages: small records that controls post to the window manager and that
// the manager delivers once per frame by offering them to the sender's ancestors.
#pragma once

#include <cstdint>

namespace game {

class CAmObject;

enum AmMessageId : int {
  AMM_BUTTONDOWN = 1,
  AMM_BUTTONUP = 2,
  AMM_MOUSEHOVER = 3,
  AMM_MOUSELEAVE = 4,
  AMM_SCROLL_PREVSTEP = 5,
  AMM_SCROLL_NEXTSTEP = 6,
  AMM_SCROLLING = 7,
  AMM_OBJ_DRAGGING = 8,
  AMM_OBJ_ENDDRAG = 9,
  AMM_DRAGOBJ_CHECK = 10,
  AMM_DROPOBJ_CHECK = 11,
  AMM_DRAGOBJ_CANCEL = 12,
  AMM_OBJ_SELECT = 13,
  AMM_ONBUTTON_OK = 14,
  AMM_ONBUTTON_CANCEL = 15,
  AMM_ONBUTTON_YES = 16,
  AMM_ONBUTTON_NO = 17,
  AMM_PRESS_OUTSIDE = 18,  // the left button went down outside a button still shown pressed
  AMM_EDIT_CHANGED = 19,   // an edit label took a typed character
  AMM_USER = static_cast<std::int32_t>(0xFF000000u),  // the first id free for the game's own messages
};

// One queued message. p1 and p2 are pointer-sized, since some messages carry an address.
struct AmMessage {
  int id = 0;
  std::intptr_t p1 = 0;
  std::intptr_t p2 = 0;
  CAmObject* sender = nullptr;
};

// The name of a message id ("AMM_BUTTONDOWN" ... "AMM_ONBUTTON_NO", "AMM_USER"), or null for
// the ids the name table leaves out.
const char* AmMessageName(int id);

}  // namespace game
