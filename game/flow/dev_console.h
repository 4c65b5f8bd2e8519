// The developer console: a one-line command editor that the field key handler feeds while
// Shift is held. A line acts only once the cheat-mode code has been typed; from then on each
// line is a command that changes the game state, flips a debug display or runs an event
// command. The line and the switches live in the game object's debug overlay, which draws them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/qx_core.h"
#include "game/flow/debug_overlay.h"

namespace game {

class CGameMain;

// What the console reaches of the game: GameConsole for the game object; tests give their own.
class ConsoleGame {
 public:
  virtual ~ConsoleGame() = default;

  virtual int Mode() const = 0;  // the game mode (1 battle, 5 interface screen)
  virtual int CtrlHeld() const = 0;  // virtual key 17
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
  // Mode 0 sets attribute `id` to the value, 1 adds it, 2 subtracts it.
  virtual void ChangeLeaderAttribute(int id, int mode, int value) = 0;
  // Asks the mode machine to change the leader kind (1..9).
  virtual void RequestLeaderKind(int kind) = 0;
  // Changes the party's count of item `id` of `type` by `count` (negative: fewer).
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
  // Sets how often event n of the current scene has run (what GetAutoEventCount reads).
  virtual void SetAutoEventCount(int event, int count) = 0;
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
  static constexpr int kEncounterAskValue = 100000;
  static constexpr int kMaxEncounterAsks = 1000;

  // The line starts empty; cheat mode off.
  Console(ConsoleGame& game, DebugOverlay& overlay);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // One key (virtual key code and down flag); the line length afterwards.
  int OnKey(int key, int down);

  std::string Line() const { return std::string(overlay_.consoleLine.data(), length_); }
  bool CheatMode() const { return cheatMode_; }

 private:
  // The character a key types, or 0 when it types none.
  char KeyCharacter(int key) const;
  void RunLine();
  // The first command of the table that matches the line; the unmatched line goes to the
  // battle console in battle.
  void RunCommand();
  // Command `index` of the table with the text after its word.
  void Execute(int index, const std::string& rest);
  void RunPosition(const std::string& rest);
  void RunFight(int scene);
  void RunSysCommand(const std::string& rest);

  void SetLine(const std::string& line);
  static void Flip(unsigned char& flag) { flag = flag ? 0 : 1; }

  ConsoleGame& game_;
  DebugOverlay& overlay_;
  std::size_t length_ = 0;
  bool cheatMode_ = false;
};

// The console's link to the game object. What the game object and the data hold is reached
// directly; what other parts of the game flow own (the event runner, stages, party, field
// encounters, settings) goes through links that those parts fill (an empty link does
// nothing and answers 0; the cheat code defaults to "v_crow").
class GameConsole : public ConsoleGame {
 public:
  struct Links {
    std::function<void(int opcode, int operand8, int operand16)> runEventCommand;
    std::function<void(float x, float y, float z)> moveLeader;
    std::function<void(int n)> addLeaderPotential;
    std::function<void()> revealAutomap;
    std::function<void(const std::string& name)> changeStage;
    std::function<int()> sceneDayValue;
    std::function<int()> dayNightValue;
    std::function<void(int bit)> flipDebugWordBit;
    std::function<void(int on)> setFightEnabled;
    std::function<void(int on)> setEncounterSwitch;
    std::function<int()> hasEncounters;
    std::function<void(int scene)> selectEncounterSet;
    std::function<int(int value)> askEncounter;
    std::function<void(int event, int count)> setAutoEventCount;
    std::function<std::string()> cheatCode;
  };

  explicit GameConsole(CGameMain& game) : game_(game) {}
  // Frees the terrain's white material.
  ~GameConsole() override;
  GameConsole(const GameConsole&) = delete;
  GameConsole& operator=(const GameConsole&) = delete;

  int Mode() const override;
  int CtrlHeld() const override;
  void PassEnterToMenu(int down) override;
  void Print(const std::string& text) override;
  void RunEventCommand(int opcode, int operand8, int operand16) override;
  std::string CheatCode() const override;
  void MoveLeader(float x, float y, float z) override;
  void AddLeaderPotential(int n) override;
  void RaiseLeaderLevel(int level) override;
  void ChangeLeaderAttribute(int id, int mode, int value) override;
  void RequestLeaderKind(int kind) override;
  void ChangeItem(int type, int id, int count) override;
  void AddMoney(int amount) override;
  void RevealAutomap() override;
  void ChangeStage(const std::string& name) override;
  void ShowScene(int show) override;
  void ShowTerrainMesh(int show) override;
  int SceneDayValue() const override;
  int DayNightValue() const override;
  void FlipDebugWordBit(int bit) override;
  void SetFightEnabled(int on) override;
  void SetEncounterSwitch(int on) override;
  int HasEncounters() const override;
  void SelectEncounterSet(int scene) override;
  int AskEncounter(int value) override;
  void SetAutoEventCount(int event, int count) override;
  int TriggerEvent(int kind, int number) override;
  int FirstEvent() const override;
  void Quit() override;
  void ForceEndBattle() override;
  void RunBattleConsole(const std::string& line) override;
  int RunGameCommand(int kind, const std::string& name, int value, int* answer) override;

  Links links;

 private:
  CGameMain& game_;
  QxHandle terrainMaterial_ = 0;
};

}  // namespace game
