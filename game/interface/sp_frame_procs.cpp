/*
 * Each procedure returns 1 to keep its timer running and 0 to end it. SpFrameBlink keeps its phase
 * in one file-level counter, reset at call 1 and shared by every blinking window.
 */
#include "game/interface/sp_frame_procs.h"

#include "game/battle/battle_services.h"
#include "game/interface/sprite_wnd.h"

namespace game::vkt {
namespace {

int g_spBlinkCounter = 0;

// The second window the window's parent holds, shown in its place.
CSpriteWnd* SpSecondSibling(CSpriteWnd* window) {
  // Only a parent that is a CSpSwapHolder yields a second window; any other parent, or none, gives
  // null and nothing is shown.
  auto* holder = dynamic_cast<CSpSwapHolder*>(window ? window->Parent() : nullptr);
  return holder ? holder->SwapWindow() : nullptr;
}

}  // namespace

int SpFrameHideAfter90(int count, CSpriteWnd* window) {
  if (count <= 90) return 1;
  if (window) window->Show(0);
  return 0;
}

int SpFrameSwapAt90(int count, CSpriteWnd* window) {
  if (count == 90) {
    if (window) window->Show(0);
    if (CSpriteWnd* second = SpSecondSibling(window)) second->Show(1);
  } else if (count == 150) {
    if (CSpriteWnd* second = SpSecondSibling(window)) second->Show(0);
    return 0;
  }
  return 1;
}

int SpFrameBlink(int count, CSpriteWnd* window) {
  if (count == 1) g_spBlinkCounter = 0;
  if (count >= 151 && count <= 219) {
    if (g_spBlinkCounter <= 3) {
      if (window) window->Show(1);
    } else if (g_spBlinkCounter <= 8) {
      if (window) window->Show(0);
    }
    // The counter cycles from 0 to 9: at 0-3 the window is shown, at 4-8 hidden, and at 9 it is
    // left as it is before the counter wraps to 0.
    g_spBlinkCounter = g_spBlinkCounter >= 9 ? 0 : g_spBlinkCounter + 1;
  }
  if (count >= 220) FirstHeroRightButton(g_battleSystem);
  return count < 240 ? 1 : 0;
}

}  // namespace game::vkt
