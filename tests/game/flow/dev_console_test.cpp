// The console's line editor and command table over a recording double of its game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/debug_overlay.h"
#include "game/flow/dev_console.h"
#include "game/flow/game_mode.h"

namespace {

using game::Console;

// Records every call the console makes as a line of text.
class RecordingConsoleGame : public game::ConsoleGame {
 public:
  int Mode() const override { return mode; }
  int CtrlHeld() const override { return ctrl; }
  void PassEnterToMenu(int down) override { Log("menu enter " + std::to_string(down)); }
  void Print(const std::string& text) override { Log("print " + text); }
  // Answers with eventsAccepted, so a test can make the game refuse an event command and see what
  // the console does then.
  bool RunEventCommand(int opcode, int operand8, int operand16) override {
    Log("event " + std::to_string(opcode) + " " + std::to_string(operand8) + " " + std::to_string(operand16));
    return eventsAccepted;
  }
  bool MoveLeader(float x, float y, float z) override {
    Log("move " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) + " " +
        std::to_string(static_cast<int>(z)));
    return true;
  }
  bool AddLeaderPotential(int n) override {
    Log("potential " + std::to_string(n));
    return true;
  }
  bool RaiseLeaderLevel(int level) override {
    Log("level " + std::to_string(level));
    return true;
  }
  bool ChangeLeaderAttribute(int id, int mode, int value) override {
    Log("attr " + std::to_string(id) + " " + std::to_string(mode) + " " + std::to_string(value));
    return true;
  }
  void RequestLeaderKind(int kind) override { Log("man " + std::to_string(kind)); }
  bool ChangeItem(int type, int id, int count) override {
    Log("item " + std::to_string(type) + " " + std::to_string(id) + " " + std::to_string(count));
    return true;
  }
  void AddMoney(int amount) override { Log("money " + std::to_string(amount)); }
  bool RevealAutomap() override {
    Log("reveal");
    return true;
  }
  bool ChangeStage(const std::string& name) override {
    Log("go " + name);
    return true;
  }
  bool ShowScene(int show) override {
    Log("scene " + std::to_string(show));
    return true;
  }
  bool ShowTerrainMesh(int show) override {
    Log("terrain " + std::to_string(show));
    return true;
  }
  int DayNightValue() const override { return dayNight; }
  // Any scene number up to sceneCount counts as present, so with the default of 8 "FIGHT 9" is
  // refused.
  bool HasScene(int scene) const override { return scene <= sceneCount; }
  void FlipDebugWordBit(int bit) override { Log("debug bit " + std::to_string(bit)); }
  void SetFightEnabled(int on) override { Log("fight enabled " + std::to_string(on)); }
  void SetEncounterSwitch(int on) override { Log("encounters " + std::to_string(on)); }
  bool HasEncounters() const override { return hasEncounters; }
  void SelectEncounterSet(int scene) override { Log("encounter set " + std::to_string(scene)); }
  // Counts every ask and answers yes only on the yesOnAsk-th one. The default of -1 never matches,
  // so every ask is answered no.
  bool AskEncounter(int value) override {
    ++asks;
    lastAskValue = value;
    return asks == yesOnAsk;
  }
  bool SetAutoEventFlag(int n, bool on) override {
    Log("auto flag " + std::to_string(n) + " " + std::to_string(on));
    return true;
  }
  int TriggerEvent(int kind, int number) override {
    Log("trigger " + std::to_string(kind) + " " + std::to_string(number));
    return 1;
  }
  // The console adds the typed number to this base, so "AUTO 2" reaches TriggerEvent as 102.
  int FirstEvent() const override { return 100; }
  void Quit() override { Log("quit"); }
  void ForceEndBattle() override { Log("win"); }
  void RunBattleConsole(const std::string& line) override { Log("battle " + line); }
  // Always answers 42, which is why a SYSQ query prints "= 42".
  int RunGameCommand(int kind, const std::string& name, int value, int* answer) override {
    Log("sys " + std::to_string(kind) + " " + name + " " + std::to_string(value));
    *answer = 42;
    return 0;
  }

  void Log(const std::string& text) { calls.push_back(text); }

  int mode = 0;
  int ctrl = 0;
  bool eventsAccepted = true;
  int dayNight = 0;
  int sceneCount = 8;
  bool hasEncounters = true;
  // Reset between lines by the tests: asks counts AskEncounter calls, yesOnAsk picks the call that
  // answers yes, and lastAskValue keeps the value of the last call.
  int asks = 0, yesOnAsk = -1, lastAskValue = 0;
  std::vector<std::string> calls;
};

class ConsoleTest : public ::testing::Test {
 protected:
  // Types a line as virtual keys (letters, digits, blanks; "_" as 189, "(" ")" "-" with
  // Ctrl) and presses Enter.
  void Type(const std::string& line) {
    for (const char c : line) {
      // Ctrl is set before each key is pressed, because the console reads CtrlHeld() to choose
      // between a key's two characters.
      game.ctrl = c == '(' || c == ')' || c == '-' ? 1 : 0;
      // Maps characters to virtual keys: '_' is 189 alone and '-' is 189 with Ctrl, '(' and ')'
      // are '9' and '0' with Ctrl, ',' is 188 and '.' is 190.
      const int key = c == '_' || c == '-' ? 189 : c == '(' ? '9' : c == ')' ? '0' : c == ',' ? 188 : c == '.' ? 190 : c;
      console.OnKey(key, 1);
      console.OnKey(key, 0);
    }
    game.ctrl = 0;
    // Only the press of Enter (13) is sent; the console acts on it.
    console.OnKey(13, 1);
  }
  void EnterCheatMode() {
    Type("V_CROW");
    // Clears the "Cheat Mode On" print so that later expectations list only the calls made by the
    // command under test.
    game.calls.clear();
  }

  RecordingConsoleGame game;
  game::DebugOverlay overlay{nullptr};
  // Declared after game and overlay, so both objects already exist when the console is constructed
  // with references to them.
  Console console{game, overlay};
};

// The overlay draws the console's line and replies only once the code is accepted.
TEST_F(ConsoleTest, CheatCodeInAnyCaseSwitchesCheatModeAndTheConsolesLineOnAndOtherLinesAreDropped) {
  Type("FOGON");
  EXPECT_TRUE(game.calls.empty());
  // Presses alone, with no releases, are enough to build the line.
  for (const int key : {int{'V'}, 189, int{'C'}, int{'R'}, int{'O'}, int{'W'}}) console.OnKey(key, 1);
  EXPECT_EQ(console.Line(), "V_CROW");
  // Before the code is accepted, the overlay neither draws the console nor is enabled.
  EXPECT_FALSE(overlay.enabled || overlay.consoleShown);
  console.OnKey(13, 1);
  EXPECT_TRUE(console.CheatMode());
  EXPECT_TRUE(overlay.enabled && overlay.consoleShown);
  EXPECT_EQ(game.calls, std::vector<std::string>{"print Cheat Mode On"});
  EXPECT_EQ(console.Line(), "");
  game.calls.clear();
  Type("FOGON");
  EXPECT_EQ(game.calls, std::vector<std::string>{"event 21 0 1"});
}

TEST_F(ConsoleTest, KeysTypeTheirCharactersWithAndWithoutCtrl) {
  struct Case {
    int key, ctrl;
    const char* typed;
  };
  // Some keys type only with Ctrl: 187 gives '+' and nothing without Ctrl. Others type only
  // without it: 188 and 190. Key 186 and lowercase 'a' (97) type nothing at all.
  const Case cases[] = {{'A', 0, "A"},  {'Z', 1, "Z"}, {' ', 0, " "}, {'5', 0, "5"}, {'0', 0, "0"}, {'0', 1, ")"},
                        {'9', 0, "9"},  {'9', 1, "("}, {187, 0, ""},  {187, 1, "+"}, {188, 0, ","}, {188, 1, ""},
                        {189, 0, "_"},  {189, 1, "-"}, {190, 0, "."}, {190, 1, ""},  {186, 0, ""},  {'a', 0, ""}};
  for (const Case& c : cases) {
    game.ctrl = c.ctrl;
    // Two backspaces clear whatever the previous case typed, so Line() shows only this key's
    // character.
    console.OnKey(8, 1);
    console.OnKey(8, 1);
    console.OnKey(c.key, 1);
    EXPECT_EQ(console.Line(), c.typed) << c.key << " ctrl " << c.ctrl;
  }
}

TEST_F(ConsoleTest, LineHoldsAtMost31CharactersAndBackspaceRemovesTheLast) {
  // OnKey returns the line's length; i % 26 cycles through the letters, so the 31st character (i =
  // 30) is 'A' + 4 = 'E'.
  for (int i = 0; i < 31; ++i) EXPECT_EQ(console.OnKey('A' + i % 26, 1), i + 1);
  // A 32nd character is ignored, so the length stays 31 and the last character is still 'E'.
  EXPECT_EQ(console.OnKey('Q', 1), 31);
  EXPECT_EQ(console.Line().back(), 'E');
  EXPECT_EQ(overlay.consoleLine[30], 'E');  // the overlay draws the line
  EXPECT_EQ(overlay.consoleLine[31], 0);
  EXPECT_EQ(console.OnKey('Q', 0), 31);  // releases change nothing
  EXPECT_EQ(console.OnKey(8, 1), 30);
  EXPECT_EQ(console.Line().back(), 'D');
}

TEST_F(ConsoleTest, EnterOnAnEmptyLineGoesToTheMenusInBattleAndScreens) {
  // With an empty line, both the press and the release of Enter go to the menus in modes 1 and 5;
  // in mode 0 nothing is passed on.
  for (const int mode : {1, 5, 0}) {
    game.mode = mode;
    console.OnKey(13, 1);
    console.OnKey(13, 0);
  }
  EXPECT_EQ(game.calls, (std::vector<std::string>{"menu enter 1", "menu enter 0", "menu enter 1", "menu enter 0"}));

  // A line in battle: the menus get Enter first, then the line is a command.
  EnterCheatMode();
  game.mode = 1;
  Type("WIN");
  EXPECT_EQ(game.calls, (std::vector<std::string>{"menu enter 1", "win"}));
}

TEST_F(ConsoleTest, CommandsRunInTableOrderWithTheirNumbers) {
  EnterCheatMode();
  struct Case {
    const char* line;
    std::vector<std::string> calls;
  };
  // Arguments must lie in each command's range. POTENTIAL stops below 32, ATTR ids stop below 64,
  // and ATTR values must fit 16 bits. ATTR modes 1 to 3 reach the game as 0 to 2. ITEM defaults to
  // a count of 1, and a negative type moves its sign onto the count. MONEY is clamped to ±999999
  // but refuses values beyond int. Words must match exactly, so "DOORS" fails.
  const Case cases[] = {
      {"POTENTIAL 5", {"potential 5"}},
      {"POTENTIAL 32", {}},
      {"GREEN STONE DOOR", {"reveal"}},
      {"GREEN STONE DOORS", {}},
      {"GO B001.SB", {"go B001.SB"}},
      {"FUNCTION", {"debug bit 1"}},
      {"NOFIGHT", {"debug bit 0"}},
      {"FLAREOFF", {"event 20 0 0"}},
      {"RAINON", {"event 18 0 1"}},
      {"SNOWOFF", {"event 19 0 0"}},
      {"FOGOFF", {"event 21 0 0"}},
      {"MAN 9", {"man 9"}},
      {"MAN 10", {}},
      {"MAN 0", {}},
      {"BOSS 7", {"event 12 7 0"}},
      {"BOSS 256", {}},
      {"FENCE 300", {"event 10 0 300"}},
      {"GAME 2", {"event 5 0 2"}},
      {"WIN", {"print Only in a battle!!"}},
      {"FIGHTON", {"fight enabled 1", "encounters 1", "print Enable Fight!!"}},
      {"FIGHTOFF", {"fight enabled 0", "encounters 0", "print Disable Fight!!"}},
      {"ATTR 2 5 30", {"attr 5 1 30"}},
      {"ATTR 1 63 -4", {"attr 63 0 -4"}},
      {"ATTR 3 6 -32768", {"attr 6 2 -32768"}},
      {"ATTR 4 5 30", {}},
      {"ATTR 1 64 30", {}},
      {"ATTR 1 5", {}},
      {"ATTR 1 6 32768", {}},
      {"ATTR 3 6 -2147483648", {}},
      {"ITEM 3 8", {"item 3 8 1"}},
      {"ITEM -3 8 2", {"item 3 8 -2"}},
      {"ITEM 0 8 2", {}},
      {"MONEY 500", {"money 500"}},
      {"MONEY -2147483648", {"money -999999"}},
      {"MONEY 2147483647", {"money 999999"}},
      {"MONEY 2147483648", {}},
      {"LEVEL 12", {"level 12"}},
      {"LEVEL 0", {}},
      {"FLAG 17", {"event 3 0 17", "print FLAG 17 On"}},
      {"FLAG -17", {"event 3 0 -17", "print FLAG 17 Off"}},
      {"HIDESCENE", {"scene 0"}},
      {"REDRAW", {"scene 1"}},
      {"AUTOFLAG 4", {"auto flag 4 1"}},
      {"AUTOFLAG -4", {"auto flag 4 0"}},
      {"AUTO 2", {"trigger 6 102"}},
      {"EXIT", {"quit"}},
      {"POSITION 10 -20 30", {"move 10 -20 30"}},
      {"POSITION 10", {}},
      {"UNKNOWN", {}},
  };
  for (const Case& c : cases) {
    game.calls.clear();
    Type(c.line);
    EXPECT_EQ(game.calls, c.calls) << c.line;
    EXPECT_EQ(console.Line(), "");
  }
  game.calls.clear();
  // POTENTIALALL makes 31 calls, the last of them for ability 31.
  Type("POTENTIALALL");
  ASSERT_EQ(game.calls.size(), 31u);
  EXPECT_EQ(game.calls.back(), "potential 31");

  // A flag the game refuses is not reported as set.
  game.calls.clear();
  game.eventsAccepted = false;
  // The game refuses the flag, so the "FLAG 600 On" report is left out.
  Type("FLAG 600");
  EXPECT_EQ(game.calls, std::vector<std::string>{"event 3 0 600"});
}

TEST_F(ConsoleTest, SwitchCommandsFlipTheOverlaysSwitches) {
  EnterCheatMode();
  // These lines switch overlay fields. AUTONAME and bare POSITION set bits in overlay.bits, while
  // POSITION with three numbers moves the leader instead.
  for (const char* line : {"FRAMERATE", "SCENENAME", "NPCNAME", "FOENAME", "CAMERA", "AUTONAME", "POSITION"}) Type(line);
  EXPECT_TRUE(overlay.frameRate && overlay.sceneName && overlay.nearObjects && overlay.enemyList && overlay.cameraLine);
  EXPECT_EQ(overlay.bits, game::DebugOverlay::kEventTextBit | game::DebugOverlay::kPositionBit);
  // Each switch line flips its field, so typing it a second time turns it off.
  Type("FRAMERATE");
  EXPECT_FALSE(overlay.frameRate);

  Type("HIDESCENE");
  EXPECT_TRUE(overlay.sceneHidden);
  Type("REDRAW");
  EXPECT_FALSE(overlay.sceneHidden);
  game.calls.clear();
  Type("TERRAIN");
  // The console keeps the terrain state itself and sends 1 and then 0 on alternate lines.
  Type("TERRAIN");
  EXPECT_EQ(game.calls, (std::vector<std::string>{"terrain 1", "terrain 0"}));
}

TEST_F(ConsoleTest, FightAsksTheEncountersABoundedNumberOfTimes) {
  EnterCheatMode();
  game.yesOnAsk = 3;
  // The third ask succeeds, so the encounters are switched on, set 4 is selected and event 7
  // starts a battle. The asks themselves leave no log lines.
  Type("FIGHT 4");
  EXPECT_EQ(game.calls, (std::vector<std::string>{"encounters 1", "encounter set 4", "event 7 0 0"}));
  EXPECT_EQ(game.asks, 3);
  EXPECT_EQ(game.lastAskValue, Console::kEncounterAskValue);

  game.calls.clear();
  game.asks = 0;
  game.yesOnAsk = -1;
  // Without a scene number and with no ask ever answered yes, the console stops after
  // kMaxEncounterAsks asks and only the switch has been set.
  Type("FIGHT");
  EXPECT_EQ(game.calls, std::vector<std::string>{"encounters 1"});
  EXPECT_EQ(game.asks, Console::kMaxEncounterAsks);

  // A scene the table lacks: nothing at all.
  game.calls.clear();
  game.asks = 0;
  // Scene 9 is beyond sceneCount, so neither the switch nor any ask happens.
  Type("FIGHT 9");
  EXPECT_TRUE(game.calls.empty());
  EXPECT_EQ(game.asks, 0);

  // Without encounters only the switch is set.
  game.hasEncounters = false;
  game.calls.clear();
  game.asks = 0;
  Type("FIGHT 2");
  EXPECT_EQ(game.calls, std::vector<std::string>{"encounters 1"});
  EXPECT_EQ(game.asks, 0);
}

// A line that starts something (a stage, a mini-game, a new leader, a battle, an event, a game
// command's action) runs only in the field; in any other mode it is refused with the console's
// reply and nothing else reaches the game. WIN runs only in a battle.
TEST_F(ConsoleTest, LinesThatStartSomethingRunOnlyInTheFieldAndWinOnlyInABattle) {
  EnterCheatMode();
  // The first ask answers yes, so FIGHT runs at once wherever it is allowed.
  game.yesOnAsk = 1;
  struct Case {
    const char* line;
    int runsIn;
    std::vector<std::string> run;  // the calls where it runs
  };
  const Case cases[] = {
      {"GO A013.SB", game::kModeField, {"go A013.SB"}},
      {"GAME 1", game::kModeField, {"event 5 0 1"}},
      {"MAN 3", game::kModeField, {"man 3"}},
      {"BOSS 1", game::kModeField, {"event 12 1 0"}},
      {"FIGHT 2", game::kModeField, {"encounters 1", "encounter set 2", "event 7 0 0"}},
      {"AUTO 1", game::kModeField, {"trigger 6 101"}},
      {"SYSE(AUTOPT1)", game::kModeField, {"sys 2 AUTOPT1 0"}},
      {"SYSE(SHOP1)", game::kModeField, {"sys 2 SHOP1 0"}},
      {"WIN", game::kModeBattle, {"menu enter 1", "win"}},
  };
  const int modes[] = {game::kModeField,    game::kModeBattle, game::kModeCutScene, game::kModeGameOver,
                       game::kModeEvents,   game::kModeLook,   game::kModeTalk,     game::kModeWorldMap,
                       game::kModeApproachNpc};
  for (const Case& c : cases) {
    for (const int mode : modes) {
      game.mode = mode;
      game.calls.clear();
      game.asks = 0;
      Type(c.line);
      std::vector<std::string> expected = c.run;
      if (mode != c.runsIn) {
        expected = {c.runsIn == game::kModeField ? "print Only in the field!!" : "print Only in a battle!!"};
        // In battle the Enter press still reaches the menus first, ahead of the refusal.
        if (mode == game::kModeBattle) expected.insert(expected.begin(), "menu enter 1");
      }
      EXPECT_EQ(game.calls, expected) << c.line << " in mode " << mode;
    }
  }
  // The queries and changes of the game-command form run anywhere.
  game.mode = game::kModeCutScene;
  game.calls.clear();
  // Although the mode is a cut-scene, this line still reaches the game, because setting a value
  // with SYSS is not refused outside the field.
  Type("SYSS(MONEY,5)");
  EXPECT_EQ(game.calls, std::vector<std::string>{"sys 1 MONEY 5"});
}

// A line typed in one mode is dropped once another mode has taken over: it is neither shown
// nor run there.
TEST_F(ConsoleTest, ALineBegunInAnotherModeIsDropped) {
  EnterCheatMode();
  for (const char c : std::string("GO A0")) console.OnKey(c, 1);
  // Following the same mode keeps the line, while a different mode clears both the line and the
  // overlay's copy of it.
  console.FollowMode(game::kModeField);
  EXPECT_EQ(console.Line(), "GO A0");
  console.FollowMode(game::kModeScreen);
  EXPECT_EQ(console.Line(), "");
  EXPECT_EQ(overlay.consoleLine[0], 0);

  for (const char c : std::string("GO A0")) console.OnKey(c, 1);
  game.mode = game::kModeBattle;
  // Without a FollowMode call, the console sees the change through Mode() as keys arrive. Only
  // "13.SB" survives, and in battle that line goes to the battle's own console.
  Type("13.SB");
  EXPECT_EQ(game.calls, (std::vector<std::string>{"menu enter 1", "battle 13.SB"}));
}

TEST_F(ConsoleTest, SysFormsRunGameCommandsAndQueriesPrintTheirAnswer) {
  EnterCheatMode();
  struct Case {
    const char* line;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"SYSQ(HP)", {"sys 0 HP 0", "print HP = 42 "}},
      {"SYSS(MONEY,50)", {"sys 1 MONEY 50"}},
      {"SYSE(REST)", {"sys 2 REST 0"}},
      {"SYSX(REST)", {"sys 255 REST 0"}},
      {"SYSS(MONEY)", {}},
      {"SYSQHP", {}},
      {"SYSQ(HP", {}},
      {"SYSQ(ABCDEFGHIJKLMNOPQRSTUVWXY)", {"sys 0 ABCDEFGHIJKLMNOPQRSTUVWXY 0", "print ABCDEFGHIJKLMNOPQRSTUVWXY = 42 "}},
  };
  for (const Case& c : cases) {
    game.calls.clear();
    Type(c.line);
    EXPECT_EQ(game.calls, c.calls) << c.line;
  }
}

TEST_F(ConsoleTest, DayReportsTheSceneOrTheGameLookAndOtherLinesGoToTheBattle) {
  EnterCheatMode();
  // A day-night value of 1 reports Day and 2 reports Night, while 0 and -1 print nothing.
  for (const int dayNight : {1, 2, 0, -1}) {
    game.dayNight = dayNight;
    Type("DAY");
  }
  EXPECT_EQ(game.calls, (std::vector<std::string>{"print It is Day now!", "print It is Night now!"}));

  game.calls.clear();
  game.mode = 1;
  // In battle, a line that is not a console command reaches the battle's console after the menus
  // get Enter.
  Type("GBS.OPEN");
  EXPECT_EQ(game.calls, (std::vector<std::string>{"menu enter 1", "battle GBS.OPEN"}));
}

}  // namespace
