/*
 * Turns polls of four bound keys into actions through one shared instance that owns a heap
 * GBSKeyState. Each Flip builds a key mask from the slots and steps a press, release and wait
 * machine: a release starts a countdown of polls, a matching mask during it becomes a double
 * press, and the countdown's end clears the action. SetDelayTime makes Flip skip polling until the
 * elapsed times use up the delay.
 */
#include "library/keyinput.h"

#include <algorithm>
#include <cstdint>

#include "library/debugcheck.h"

namespace vkt {

struct GBSKeyState {
  KeyDownProc keyDown = nullptr;
  int state = 0;           // 0 idle, 1 pressed, 2 released and waiting for a second press
  int windowCounter = -1;  // polls left for the second press; 0 or below: no window runs
  int delayCounter = 0;    // while above 0, Flip only counts it down
  int action = 0;
  int slots[MAX_KEYNUM] = {0, 0, 0, 0};
};

namespace {
enum { kIdle = 0, kPressed = 1, kWaiting = 2 };
constexpr int kDoublePressWindow = 8;
}  // namespace

CGBSControl* CGBSControl::instance_ = nullptr;

CGBSControl::CGBSControl() : state_(new GBSKeyState) {}
CGBSControl::~CGBSControl() { delete state_; }

CGBSControl* CGBSControl::Instance() {
  if (!instance_) instance_ = new CGBSControl;
  return instance_;
}

int CGBSControl::CleanClear() {
  delete instance_;
  instance_ = nullptr;
  return 1;
}

void CGBSControl::DefineKeyBoard(int type, int key) {
  if (!KRO_CHECK(type<MAX_KEYNUM, "keyinput") || !KRO_CHECK(type>=0, "keyinput")) return;
  // A key code lives in at most one slot, so it is cleared from every slot before it is assigned.
  for (int& slot : state_->slots)
    if (slot == key) slot = 0;
  state_->slots[type] = key;
}

void CGBSControl::BindKeyProc(KeyDownProc proc) { state_->keyDown = proc; }

int CGBSControl::Flip(int elapsed) {
  GBSKeyState& s = *state_;
  if (!s.keyDown) return 0;
  if (s.delayCounter > 0) {
    // Computed in 64 bits and clamped, so a negative or very large elapsed neither overflows nor
    // leaves the counter below 0.
    const std::int64_t left = std::int64_t{s.delayCounter} - elapsed;
    s.delayCounter = static_cast<int>(std::clamp<std::int64_t>(left, 0, INT32_MAX));
    return 0;
  }
  int mask = 0;
  for (int slot = 0; slot < MAX_KEYNUM; ++slot)
    if (s.keyDown(s.slots[slot])) mask |= 1 << slot;

  if (mask != 0) {
    if (s.state == kWaiting) {
      const bool again = s.action == mask;
      s.action = again ? mask << 16 : mask;
      s.state = again ? kIdle : kPressed;
      s.windowCounter = 0;
    } else {
      s.action = mask;
      s.state = kPressed;
    }
  } else if (s.state == kPressed) {
    s.state = kWaiting;
    s.windowCounter = kDoublePressWindow;
  }
  // Set to 8 on the release poll and counted down on that same poll, the counter reaches 0 on the
  // seventh poll after. A matching press on that poll still counts as a double press, because the
  // match sets the counter to 0 first.
  if (s.windowCounter > 0 && --s.windowCounter <= 0) {
    s.action = 0;
    s.state = kIdle;
    return 1;
  }
  return mask != 0 ? 1 : 0;
}

int CGBSControl::GetActionType() const { return state_->action; }

void CGBSControl::SetDelayTime(int time) {
  if (time <= 0) return;
  state_->delayCounter = time;
  // A negative counter keeps the window check in Flip from firing, which ends any running window.
  state_->windowCounter = -time;
}

}  // namespace vkt
