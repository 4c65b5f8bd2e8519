// The developer console: a one-line command editor that the field key handler feeds while
// Shift is held. A line acts only once the cheat-mode code has been typed; from then on each
// line is a command that changes the game state, flips a debug display or runs an event
// command. The game object's debug overlay draws the line and the switches kept here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class CGameMain;

// What the console reaches of the game. The game object's implementation is made by
// MakeConsoleGame; tests give their own.
class ConsoleGame {
 public:
  virtual ~ConsoleGame() = default;

  virtual int Mode() const = 0;  // the game mode (1 battle, 5 interface screen)
  // Key 13 with its down flag to the menu agency.
  virtual void PassEnterToMenu(int down) = 0;
  // Shows a message line in the debug overlay.
  virtual void Print(const std::string& text) = 0;
  // One event command through the event runner: opcode, 8-bit and 16-bit operands.
  virtual void RunEventCommand(int opcode, int operand8, int operand16) = 0;
  // The cheat-mode code (the settings' value; "v_crow" by default).
  virtual std::string CheatCode() const = 0;

  // ---- The leader and the party ----
  // Moves the leader to (x, y, ground height under (x, y, z)), keeping its direction.
  virtual void MoveLeader(float x, float y, float z) = 0;
  // Appends the entry {n, 100, 100} to the leader soul's entry list and applies it.
  virtual void AddLeaderPotential(int n) = 0;
  virtual void RaiseLeaderLevel(int level) = 0;
  // Asks the mode machine to change the leader kind (1..9).
  virtual void RequestLeaderKind(int kind) = 0;
  // Changes the party's count of item `id` of `type` by `count`.
  virtual void ChangeItem(int type, int id, int count) = 0;
  virtual void AddMoney(int amount) = 0;

  // ---- The stage ----
  virtual void RevealAutomap() = 0;
  virtual void ChangeStage(const std::string& name) = 0;
  // Shows (with the leader) or hides the scene.
  virtual void ShowScene(int show) = 0;
  virtual void ShowTerrainMesh(int show) = 0;
  // The current scene's day value in the scene table (1 day) and the game's day-night value.
  virtual int SceneDayValue() const = 0;
  virtual int DayNightValue() const = 0;

  // ---- Events, fights and the battle ----
  virtual void FlipDebugWordBit(int bit) = 0;  // bit 0 no fights, bit 1 the function display
  virtual void SetFightEnabled(int on) = 0;    // the fight-enable flag
  virtual void SetEncounterSwitch(int on) = 0;
  virtual int HasEncounters() const = 0;
  virtual void SelectEncounterSet(int scene) = 0;
  // The encounter object's answer to the value: 1 when a fight starts.
  virtual int AskEncounter(int value) = 0;
  virtual void SetAutoEventCount(int event, int count) = 0;
  virtual int TriggerEvent(int kind, int number) = 0;
  virtual int FirstEvent() const = 0;
  virtual void Quit() = 0;
  virtual void ForceEndBattle() = 0;
  virtual void RunBattleConsole(const std::string& line) = 0;
  // A game command {kind, name, value}: its status, and a query's answer in *answer.
  virtual int RunGameCommand(int kind, const std::string& name, int value, int* answer) = 0;
};

// The switches the console's commands flip, which the debug overlay reads.
struct ConsoleSwitches {
  static constexpr std::uint8_t kEventTextBit = 1;
  static constexpr std::uint8_t kPositionBit = 2;
  static constexpr std::uint8_t kTerrainBit = 4;

  bool frameRate = false;
  bool sceneName = false;
  bool nearNames = false;
  bool enemyList = false;
  bool camera = false;
  std::uint8_t bits = 0;
  bool sceneHidden = false;
};

class Console {
 public:
  static constexpr int kMaxLine = 31;
  static constexpr int kEncounterAskValue = 100000;
  static constexpr int kMaxEncounterAsks = 1000;

  explicit Console(ConsoleGame& game) : game_(game) {}

  // One key (virtual key code and down flag); the line length afterwards.
  int OnKey(int key, int down);

  const std::string& Line() const { return line_; }
  bool CheatMode() const { return cheatMode_; }
  const ConsoleSwitches& Switches() const { return switches_; }

 private:
  void RunLine();
  void RunCommand();
  bool RunSwitchCommand();
  bool RunEventCommandLine();
  bool RunValueCommand();
  void RunSysCommand();

  ConsoleGame& game_;
  std::string line_;
  bool cheatMode_ = false;
  ConsoleSwitches switches_;
};

// The console's link to the game object: what exists of the game is called directly, what
// later parts of the game flow own goes through the game object.
std::unique_ptr<ConsoleGame> MakeConsoleGame(CGameMain& game);

}  // namespace game
