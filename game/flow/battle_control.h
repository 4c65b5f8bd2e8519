// The battle as the mode machine drives it: started with the fight's description, polled while
// it runs, asked for its outcome, ended, and resumed under a closed screen. The game object
// installs the battle system's own control in its constructor; a flow test puts its own fight
// behind the mode machine through CGameMain::ReplaceBattleControlForTest.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace game {

class CGameMain;
class SceneWorld;

// The fight the mode machine starts: the stage's scene-table name and the enemy ids.
struct BattleStart {
  std::string stage;
  std::vector<int> enemies;
  std::array<int, 4> keys{};  // forward, back, left, right
  int precision = 1;
  int modeWord = 2;
  int musicTrack = 0;  // the disc track the battle plays
  // The file that lists the enemies (the boss table, or the scene table with the stage's
  // encounters), named when it lists an enemy the records lack.
  std::string enemyListFile;
};

class BattleControl {
 public:
  virtual ~BattleControl() = default;
  // False when the fight could not start.
  virtual bool Start(const BattleStart& start) = 0;
  virtual bool Running() = 0;
  // 1 won, -1 lost, 0 undecided.
  virtual int Outcome() = 0;
  virtual void End() = 0;
  // The fight goes on after a screen opened over it has closed.
  virtual void Resume() = 0;
  // The running world of the fight's stage; null when the fight has none.
  virtual SceneWorld* StageWorld() = 0;
};

// The control over the game object's battle system and the battle agency: the agency gets the
// fight's keys, mouse precision, mode word, music track and the party's item callbacks before the
// battle system starts the fight. Without a battle system every operation says so in a
// developer trace and answers false (0).
std::unique_ptr<BattleControl> MakeBattleSystemControl(CGameMain& game);

}  // namespace game
