// The field's keyboard and mouse: the key sets the game binds per mode, the four movement keys
// turned into movement bits and the party's move state, the console keys while Shift is held,
// and the timing of the slow double click that flips objects.
#pragma once

#include <array>
#include <cstdint>

namespace game {

// The movement bits of the settings' four movement keys, in the settings' order.
constexpr std::array<std::uint8_t, 4> kMovementKeyBits = {1, 8, 4, 2};

// The party's move state for the bits: stand (2) without bits or with forward and back or both
// sides together, forward (3), backward (6), the sides (4, 5).
int MoveStateFromBits(int bits);

// The slow double click: a press more than 30 ticks after the last one arms it, one 60 or more
// ticks after disarms it; a release within 25 ticks of the press then flips.
class SlowDoubleClick {
 public:
  static constexpr int kArmAfter = 30;
  static constexpr int kDisarmAt = 60;
  static constexpr int kReleaseWithin = 25;

  void Press(std::int32_t tick);
  // True when the release flips; the click is disarmed in any case.
  bool Release(std::int32_t tick);
  bool Armed() const { return armed_; }

 private:
  std::int32_t lastPress_ = 0;
  bool armed_ = false;
};

// The field's input state; the engine's key and mouse handlers reach it through the game object.
struct FieldInput {
  std::uint8_t movementBits = 0;
  // The movement keys in force, taken from the settings at each BindFieldKeys.
  std::array<std::uint8_t, 4> movementKeys{'W', 'S', 'A', 'D'};
  bool movementBound = false;
  bool clickConsumed = false;  // the next left press in a talk is swallowed
  SlowDoubleClick doubleClick;
};

// The field key set: Escape and Tab, with `withMovement` the four movement keys (with repeat),
// the console's text keys, the function keys, Shift and Ctrl (to nothing), the field's mouse.
// The movement keys are taken from `keys`.
void BindFieldKeys(int withMovement, const std::array<std::uint8_t, 4>& keys);
// Unbinds the function keys, Tab, Shift, the arrows, the movement keys, Ctrl and the mouse;
// releases the movement keys so that the party stops.
void UnbindAll();
void BindTalkKeys();
void BindWorldMapKeys();
void BindBattleKeys();
void BindCutSceneKeys();
void ClearMovementBits();

// The engine's handlers, bound by the calls above.
void FieldKeyHandler(int key, int down);
void FieldLeftPress(int x, int y);
void FieldLeftRelease(int x, int y);
void FieldMouseMove(int x, int y);

// The party's step of timer slot 0: in modes 0 and -2 while no talk runs the party steps by the
// movement bits, and a step that moved runs the walking checks. 1 when the party moved.
int StepPartyByInput(int frames);

}  // namespace game
