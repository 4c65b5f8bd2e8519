// What the lower areas (the sprite windows' frame procedures) may reach of the battle. They
// include this header and nothing else of game/battle. Until the battle itself is built the
// control state only counts the events it is given.
#pragma once

namespace game {

class CBattleSystem;

// The battle system while a battle runs, else null.
extern CBattleSystem* g_battleSystem;

// The first hero's battle control state.
class CMVunState {
 public:
  // Created on first use.
  static CMVunState* Instance();

  // Event 8 of the control state, with the battle system.
  void OnEvent8(CBattleSystem* system, int, int);

  int Event8Count() const { return event8Count_; }

 private:
  int event8Count_ = 0;
};

}  // namespace game
