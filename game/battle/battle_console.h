// The battle's debug console: typed commands and timed text lines over the battle.
// Least form: the calls the battle system and the agency make; the commands are built later.
#pragma once

#include <string>

namespace game {

class CBattleSys;

class CBattleConsole {
 public:
  // 1 when the line was taken.
  int Execute(CBattleSys* battle, const std::string& line);
  void Draw(CBattleSys* battle, int ticks);
  // The battle system closes the console when a battle ends.
  void Close() { open = 0; }

  int open = 0;
};

}  // namespace game
