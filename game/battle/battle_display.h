// The battle's head-up display: gauges, command panel, mode icon, item count, target circles
// and the result windows.
// Least form: the calls the battle system and the fighters make; the windows are built later.
#pragma once

namespace game {

class CBattleSys;

class CUIManager {
 public:
  // Keeps the battle system and builds the display.
  void Init(CBattleSys* owner) { battle = owner; }
  // Kind 6 HP, 8 MP, 17 the gauge.
  void SetGauge(int kind, int percent);
  void Suspend() {}
  void Resume() {}
  // Everything but the control hidden (the end of a battle).
  void Hide() {}

  CBattleSys* battle = nullptr;
};

}  // namespace game
