// The developer console: a one-line command editor that the field key handler feeds while
// Shift is held. A line acts only once the cheat-mode code has been typed; from then on each
// line is a command that changes the game state, flips a debug display or runs an event
// command. The line and the switches live in the game object's debug overlay, which draws them.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/qx_core.h"
#include "game/flow/debug_overlay.h"

namespace game {

class CGameMain;

// What the console reaches of the game: GameConsole for the game object; the line editor's
// tests give their own. An operation that cannot run (no stage, no leader, a name that does
// not exist) leaves the game as it was and answers false.
class ConsoleGame {
 public:
  virtual ~ConsoleGame() = default;

  virtual int Mode() const = 0;  // the game mode (GameMode)
  virtual int CtrlHeld() const = 0;  // virtual key 17
  // Key 13 with its down flag to the menu agency.
  virtual void PassEnterToMenu(int down) = 0;
  // Shows a message line in the debug overlay.
  virtual void Print(const std::string& text) = 0;
  // One event command through the event runner: opcode, 8-bit and 16-bit operands.
  virtual bool RunEventCommand(int opcode, int operand8, int operand16) = 0;

  // ---- The leader and the party ----
  // Moves the leader to (x, y, ground height under (x, y, z)), keeping its direction.
  virtual bool MoveLeader(float x, float y, float z) = 0;
  // Appends the entry {n, 100, 100} to the leader soul's entry list and applies it.
  virtual bool AddLeaderPotential(int n) = 0;
  virtual bool RaiseLeaderLevel(int level) = 0;
  // Mode 0 sets attribute `id` to the value, 1 adds it, 2 subtracts it.
  virtual bool ChangeLeaderAttribute(int id, int mode, int value) = 0;
  // Asks the mode machine to change the leader kind (1..9).
  virtual void RequestLeaderKind(int kind) = 0;
  // Changes the party's count of item `id` of `type` by `count` (negative: fewer).
  virtual bool ChangeItem(int type, int id, int count) = 0;
  virtual void AddMoney(int amount) = 0;

  // ---- The stage ----
  virtual bool RevealAutomap() = 0;
  // Changes stage to a scene file (or the world map), entering at the scene's default point.
  virtual bool ChangeStage(const std::string& name) = 0;
  // Shows (with the leader) or hides the scene.
  virtual bool ShowScene(int show) = 0;
  virtual bool ShowTerrainMesh(int show) = 0;
  // The current scene's day-night value in the scene table (1 day, 2 night); -1 without one.
  virtual int DayNightValue() const = 0;
  // Whether the scene table has scene n (1-based).
  virtual bool HasScene(int scene) const = 0;

  // ---- Events, fights and the battle ----
  virtual void FlipDebugWordBit(int bit) = 0;  // bit 0 no fights, bit 1 the function display
  virtual void SetFightEnabled(int on) = 0;    // the fight-enable flag
  virtual void SetEncounterSwitch(int on) = 0;
  // Whether there is a stage whose encounter table can be asked.
  virtual bool HasEncounters() const = 0;
  virtual void SelectEncounterSet(int scene) = 0;
  // The encounter table asked with the value: true when a fight starts.
  virtual bool AskEncounter(int value) = 0;
  // Sets (on) or clears the automatic-event flag n of the event runner (event n of the current
  // scene has run once, or never).
  virtual bool SetAutoEventFlag(int n, bool on) = 0;
  virtual int TriggerEvent(int kind, int number) = 0;
  virtual int FirstEvent() const = 0;
  virtual void Quit() = 0;
  virtual void ForceEndBattle() = 0;
  virtual void RunBattleConsole(const std::string& line) = 0;
  // A game command {kind, name, value}: its status, and a query's answer in *answer.
  virtual int RunGameCommand(int kind, const std::string& name, int value, int* answer) = 0;
};

class Console {
 public:
  static constexpr int kMaxLine = DebugOverlay::kLineBytes - 1;
  static constexpr const char* kCheatCode = "v_crow";
  static constexpr int kEncounterAskValue = 100000;
  // The encounter table is asked this often at most: a table whose roll can never succeed
  // (rate 0, a leader without encounters) would otherwise be asked for ever.
  static constexpr int kMaxEncounterAsks = 1000;

  // The line starts empty; cheat mode off.
  Console(ConsoleGame& game, DebugOverlay& overlay);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // One key (virtual key code and down flag); the line length afterwards.
  int OnKey(int key, int down);
  // A line begun in another mode is dropped: what took the keys from it (a battle's end, the
  // main window, the title) shows no half-typed line, and no line runs where it was not typed.
  void FollowMode(int mode);

  std::string Line() const { return std::string(overlay_.consoleLine.data(), length_); }
  bool CheatMode() const { return cheatMode_; }

 private:
  // The character a key types, or 0 when it types none.
  char KeyCharacter(int key) const;
  void RunLine();
  // The first command of the table that matches the line; the unmatched line goes to the
  // battle console in battle.
  void RunCommand();
  // Command `index` of the table with the text after its word; false when the text names
  // nothing the command can take (a missing or out-of-range number, a malformed form).
  bool Execute(int index, const std::string& rest);
  bool RunPosition(const std::string& rest);
  void RunFight(int scene);
  bool RunSysCommand(const std::string& rest);

  void SetLine(const std::string& line);
  static void Flip(unsigned char& flag) { flag = flag ? 0 : 1; }

  ConsoleGame& game_;
  DebugOverlay& overlay_;
  std::size_t length_ = 0;
  int lineMode_ = 0;  // the mode the line's first character was typed in
  bool cheatMode_ = false;
};

// The console's game: the game object and the parts it owns (event runner, party, encounter
// table, stages, scene with its automap and environment, battle), called directly.
class GameConsole : public ConsoleGame {
 public:
  explicit GameConsole(CGameMain& game) : game_(game) {}
  // Frees the terrain's white material.
  ~GameConsole() override;
  GameConsole(const GameConsole&) = delete;
  GameConsole& operator=(const GameConsole&) = delete;

  int Mode() const override;
  int CtrlHeld() const override;
  void PassEnterToMenu(int down) override;
  void Print(const std::string& text) override;
  bool RunEventCommand(int opcode, int operand8, int operand16) override;
  bool MoveLeader(float x, float y, float z) override;
  bool AddLeaderPotential(int n) override;
  bool RaiseLeaderLevel(int level) override;
  bool ChangeLeaderAttribute(int id, int mode, int value) override;
  void RequestLeaderKind(int kind) override;
  bool ChangeItem(int type, int id, int count) override;
  void AddMoney(int amount) override;
  bool RevealAutomap() override;
  bool ChangeStage(const std::string& name) override;
  bool ShowScene(int show) override;
  bool ShowTerrainMesh(int show) override;
  int DayNightValue() const override;
  bool HasScene(int scene) const override;
  void FlipDebugWordBit(int bit) override;
  void SetFightEnabled(int on) override;
  void SetEncounterSwitch(int on) override;
  bool HasEncounters() const override;
  void SelectEncounterSet(int scene) override;
  bool AskEncounter(int value) override;
  bool SetAutoEventFlag(int n, bool on) override;
  int TriggerEvent(int kind, int number) override;
  int FirstEvent() const override;
  void Quit() override;
  void ForceEndBattle() override;
  void RunBattleConsole(const std::string& line) override;
  int RunGameCommand(int kind, const std::string& name, int value, int* answer) override;

 private:
  // Whether an event command the console built names what exists and can run now (a story
  // flag within the flags, a boss entry of the table, a scene with its environment).
  bool EventCommandCanRun(int opcode, int operand8, int operand16) const;

  CGameMain& game_;
  QxHandle terrainMaterial_ = 0;
};

}  // namespace game
