// Key-sequence input over four bound keys: each Flip polls the keys through a bound key-state
// procedure and reports a press of a combination (its key mask) or a double press (the same
// combination pressed again within 7 polls of its release: the mask shifted left by 16).
#pragma once

#include "library/kro_export.h"

namespace vkt {

constexpr int MAX_KEYNUM = 4;

// Non-zero while the key with this code is held.
using KeyDownProc = int (*)(int key);

struct GBSKeyState;

class KRO_API CGBSControl {
 public:
  // The one instance, created on the first call.
  static CGBSControl* Instance();
  // Deletes the instance, if any. Returns 1.
  static int CleanClear();

  CGBSControl(const CGBSControl&) = delete;
  CGBSControl& operator=(const CGBSControl&) = delete;

  // Assigns a key code to slot `type` (0-3, mask bit 1 << type), taking it from any other slot.
  // Another type is reported as "type<MAX_KEYNUM" and ignored.
  void DefineKeyBoard(int type, int key);
  void BindKeyProc(KeyDownProc proc);
  // One poll: 1 when the action changed to a press, a double press, or to 0 at the end of the
  // double-press window; else 0. Nothing while no procedure is bound or a delay runs.
  int Flip(int elapsed);
  // 0, a key mask 1-15, or a key mask << 16 after a double press.
  int GetActionType() const;
  // Ignores the keys until the elapsed times given to Flip add up to `time`; cancels a running
  // double-press window. Times of 0 or below change nothing.
  void SetDelayTime(int time);

 protected:
  CGBSControl();
  ~CGBSControl();

 private:
  GBSKeyState* state_;
  static CGBSControl* instance_;
};

}  // namespace vkt
