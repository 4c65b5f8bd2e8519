/*
 * Turns key presses into a one-line command kept in the debug overlay's consoleLine buffer, and
 * runs the line when Enter is pressed. Before cheat mode only the cheat code does anything. After
 * it, RunCommand matches the line against kConsoleCommands in table order. Execute then parses the
 * numbers after the command word and calls the ConsoleGame interface. In battle, a line that
 * matches no command goes to the battle console. length_, lineMode_ and cheatMode_ are the
 * console's own state, and FollowMode must see each mode change so that a line never runs in a
 * mode other than the one it was begun in.
 */
#include "game/flow/dev_console.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "game/flow/game_mode.h"
#include "game/flow/game_services.h"
#include "platform/debug_trace.h"

namespace game {
namespace {

// Key codes as OnKey receives them: Enter and Backspace edit the line; Space types itself.
constexpr int kConsoleKeyEnter = 13;
constexpr int kConsoleKeyBack = 8;
constexpr int kConsoleKeySpace = 32;
// RunSysCommand cuts a longer name to this many characters.
constexpr int kConsoleGameCommandNameMax = 31;  // the game command's name, bounded

// Execute switches on the index of the matching kConsoleCommands row, so these enumerators must
// stay in exactly the table's order.
enum ConsoleCommand {
  kCmdPosition,
  kCmdPotentialAll,
  kCmdPotential,
  kCmdGreenStoneDoor,
  kCmdSceneName,
  kCmdGo,
  kCmdFunction,
  kCmdCamera,
  kCmdFogOn,
  kCmdFogOff,
  kCmdFlareOn,
  kCmdFlareOff,
  kCmdRainOn,
  kCmdRainOff,
  kCmdSnowOn,
  kCmdSnowOff,
  kCmdMan,
  kCmdBoss,
  kCmdFence,
  kCmdNoFight,
  kCmdGame,
  kCmdWin,
  kCmdFightOn,
  kCmdFightOff,
  kCmdFight,
  kCmdAttr,
  kCmdItem,
  kCmdMoney,
  kCmdLevel,
  kCmdFlag,
  kCmdRedraw,
  kCmdHideScene,
  kCmdFrameRate,
  kCmdNpcName,
  kCmdFoeName,
  kCmdAutoName,
  kCmdAutoFlag,
  kCmdAuto,
  kCmdExit,
  kCmdTerrain,
  kCmdSysAction,
  kCmdSys,
  kCmdDay,
  kConsoleCommandCount
};

// The modes a line runs in. What a line starts (a stage, a battle, a mini-game, an event with
// its cut-scene, talk or fight, a shop, a new leader) starts only from the field: under a
// battle, a cut-scene or the game over it would run beside what holds the screen, which knows
// nothing of it. The battle's own lines need the battle.
enum class ConsoleWhere { kAnyMode, kField, kBattle };

// With exact set, the line must equal the word (ignoring case). Otherwise the line need only begin
// with it, and the remainder becomes the command's argument text.
struct ConsoleCommandWord {
  const char* word;
  bool exact;
  ConsoleWhere where = ConsoleWhere::kAnyMode;
};

constexpr ConsoleWhere kInField = ConsoleWhere::kField;
constexpr ConsoleWhere kInBattle = ConsoleWhere::kBattle;

// In the order they are tried: a longer word before a shorter one it begins with. "sysE" is
// the "sys" form of kind E, which runs a game command's action (an event, a shop, a rest, a
// mini-game).
constexpr ConsoleCommandWord kConsoleCommands[kConsoleCommandCount] = {
    {"Position", false},          {"PotentialAll", false},      {"Potential", false},
    {"Green stone door", true},   {"SceneName", true},          {"Go", false, kInField},
    {"Function", true},           {"Camera", true},             {"FogOn", true},
    {"FogOff", true},             {"FlareOn", true},            {"FlareOff", true},
    {"RainOn", true},             {"RainOff", true},            {"SnowOn", true},
    {"SnowOff", true},            {"man", false, kInField},     {"Boss", false, kInField},
    {"Fence", false},             {"noFight", true},            {"Game", false, kInField},
    {"win", true, kInBattle},     {"FightOn", true},            {"FightOff", true},
    {"Fight", false, kInField},   {"Attr", false},              {"item", false},
    {"Money", false},             {"Level", false},             {"Flag", false},
    {"Redraw", true},             {"HideScene", true},          {"frameRate", true},
    {"NpcName", true},            {"FoeName", true},            {"AutoName", true},
    {"AutoFlag", false},          {"Auto", false, kInField},    {"Exit", true},
    {"terrain", true},            {"sysE", false, kInField},    {"sys", false},
    {"day", false}};

// The console's reply to a line typed where it does not run.
const char* ConsoleRefusal(ConsoleWhere where, int mode) {
  // nullptr means the command may run. For example, "win" typed in the field gets "Only in a
  // battle!!".
  if (where == ConsoleWhere::kField && mode != kModeField) return "Only in the field!!";
  if (where == ConsoleWhere::kBattle && mode != kModeBattle) return "Only in a battle!!";
  return nullptr;
}

bool ConsoleSameLetters(char a, char b) {
  // The cast to unsigned char keeps std::tolower defined for characters with the high bit set.
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Because non-exact words match as prefixes, "PotentialAll" must precede "Potential" in the table.
// Otherwise "PotentialAll" would run Potential with the rest "All".
bool ConsoleMatches(const std::string& line, const ConsoleCommandWord& command) {
  const std::string_view word = command.word;
  // A line shorter than the word can never match, and an exact word rejects any extra characters.
  if (line.size() < word.size() || (command.exact && line.size() != word.size())) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (!ConsoleSameLetters(line[i], word[i])) return false;
  return true;
}

// The numbers of a text, separated by blanks; nothing past the first that is not one.
std::vector<long> ConsoleNumbers(const std::string& text) {
  std::vector<long> numbers;
  const char* p = text.c_str();
  for (;;) {
    char* end = nullptr;
    // std::strtol sets errno only on overflow, so errno is cleared first to tell a fresh overflow
    // from an old value.
    errno = 0;
    // strtol skips leading blanks, so " 3 -5 x 7" yields {3, -5}, and "50abc" yields {50}.
    const long value = std::strtol(p, &end, 10);
    // Nothing was parsed or the value overflowed: that value is dropped and parsing stops.
    if (end == p || errno == ERANGE) break;
    numbers.push_back(value);
    p = end;
  }
  return numbers;
}

// The first number of the text when there is one within [low, high].
bool ConsoleNumberIn(const std::string& text, long low, long high, int* out) {
  const std::vector<long> numbers = ConsoleNumbers(text);
  // Only the first number counts, and text after it is ignored. "Level 120" fails the 1..99 check,
  // and a rest with no number fails too.
  if (numbers.empty() || numbers[0] < low || numbers[0] > high) return false;
  *out = static_cast<int>(numbers[0]);
  return true;
}

// Held as long so they compare directly with ConsoleNumbers' values. Fence, Game and Auto accept
// -32768..65535, covering both the signed and the unsigned 16-bit spelling.
constexpr long kConsoleInt16Low = std::numeric_limits<std::int16_t>::min();
constexpr long kConsoleInt16High = std::numeric_limits<std::int16_t>::max();
constexpr long kConsoleUint16High = std::numeric_limits<std::uint16_t>::max();
constexpr long kConsoleIntLow = std::numeric_limits<int>::min();
constexpr long kConsoleIntHigh = std::numeric_limits<int>::max();

}  // namespace

// Letters arrive as the codes 'A'..'Z' and are typed as capitals. Matching ignores case, so
// "V_CROW" still equals the cheat code.
char Console::KeyCharacter(int key) const {
  const bool ctrl = game_.CtrlHeld() != 0;
  if (key == kConsoleKeySpace || (key >= 'A' && key <= 'Z')) return static_cast<char>(key);
  if (key >= '0' && key <= '9') {
    // Ctrl+0 and Ctrl+9 give the parentheses that the sys form "Q(name)" needs.
    if (ctrl && key == '0') return ')';
    if (ctrl && key == '9') return '(';
    return static_cast<char>(key);
  }
  // Four more keys type punctuation, depending on Ctrl: 189 gives '_' alone and '-' with Ctrl, and
  // 187 types only with Ctrl ('+').
  switch (key) {
    case 187: return ctrl ? '+' : 0;
    case 188: return ctrl ? 0 : ',';
    case 189: return ctrl ? '-' : '_';
    case 190: return ctrl ? 0 : '.';
    default: return 0;
  }
}

// Clearing through SetLine zeroes the overlay buffer, so the overlay shows no leftover text at
// start.
Console::Console(ConsoleGame& game, DebugOverlay& overlay) : game_(game), overlay_(overlay) { SetLine({}); }

void Console::SetLine(const std::string& line) {
  // kMaxLine is one less than the buffer, so after the zero fill the overlay's line always ends in
  // a 0 byte.
  length_ = std::min<std::size_t>(line.size(), kMaxLine);
  overlay_.consoleLine.fill(0);
  std::copy_n(line.begin(), length_, overlay_.consoleLine.begin());
}

void Console::FollowMode(int mode) {
  // An empty line has nothing to drop. A non-empty one is dropped when the current mode differs
  // from lineMode_.
  if (length_ > 0 && mode != lineMode_) SetLine({});
}

int Console::OnKey(int key, int down) {
  const int mode = game_.Mode();
  FollowMode(mode);
  // In battle or the mode kModeScreen, Enter on an empty line belongs to the menu, both down and
  // up, so the console does not swallow the menu's confirm key.
  if (key == kConsoleKeyEnter && length_ == 0 && (mode == kModeBattle || mode == kModeScreen)) {
    game_.PassEnterToMenu(down);
    return 0;
  }
  // Key-ups change nothing else; the caller still gets the current length.
  if (!down) return static_cast<int>(length_);
  if (key == kConsoleKeyBack) {
    // Writing 0 over the removed character shortens the string the overlay draws.
    if (length_ > 0) overlay_.consoleLine[--length_] = 0;
  } else if (key == kConsoleKeyEnter) {
    if (length_ > 0) RunLine();
  } else if (const char c = KeyCharacter(key); c && length_ < static_cast<std::size_t>(kMaxLine)) {
    // The first character fixes the mode the line belongs to, for FollowMode.
    if (length_ == 0) lineMode_ = mode;
    overlay_.consoleLine[length_++] = c;
  }
  return static_cast<int>(length_);
}

void Console::RunLine() {
  // In battle, the menu also receives the Enter down when a line is run.
  if (game_.Mode() == kModeBattle) game_.PassEnterToMenu(1);
  // Before the code is typed, any other line is cleared without effect or message.
  if (!cheatMode_) {
    if (ConsoleMatches(Line(), {kCheatCode, true})) {
      cheatMode_ = true;
      // From now on the overlay draws the console's line and its replies; a player who never
      // typed the code sees none of it.
      overlay_.enabled = 1;
      overlay_.consoleShown = 1;
      game_.Print("Cheat Mode On");
    }
  } else {
    RunCommand();
  }
  // The line is cleared whether it matched, was refused or ran.
  SetLine({});
}

void Console::RunCommand() {
  const std::string line = Line();
  // The first row that matches wins, hence the table's order.
  for (int i = 0; i < kConsoleCommandCount; ++i) {
    if (!ConsoleMatches(line, kConsoleCommands[i])) continue;
    // A command typed in the wrong mode is refused on screen and in the trace, and the search
    // stops there.
    if (const char* refusal = ConsoleRefusal(kConsoleCommands[i].where, game_.Mode())) {
      game_.Print(refusal);
      platform::debugTrace("Console: \"" + line + "\" refused in mode " + std::to_string(game_.Mode()) + "\n");
      return;
    }
    // The rest keeps everything after the word. "Level 50" gives " 50", and "Level50" gives "50";
    // both parse to 50.
    if (!Execute(i, line.substr(std::string_view(kConsoleCommands[i].word).size())))
      platform::debugTrace("Console: \"" + line + "\" refused\n");
    return;
  }
  // Only in battle does an unknown line have a second reader.
  if (game_.Mode() == kModeBattle) {
    game_.RunBattleConsole(line);
    return;
  }
  platform::debugTrace("Console: no command \"" + line + "\"\n");
}

bool Console::Execute(int index, const std::string& rest) {
  int n = 0;
  switch (index) {
    case kCmdPosition: return RunPosition(rest);
    case kCmdPotentialAll:
      // Adds every potential from 1 to 31, the same range that Potential accepts singly.
      for (int i = 1; i <= 31; ++i) game_.AddLeaderPotential(i);
      return true;
    case kCmdPotential:
      if (!ConsoleNumberIn(rest, 1, 31, &n)) return false;
      game_.AddLeaderPotential(n);
      return true;
    case kCmdGreenStoneDoor: game_.RevealAutomap(); return true;
    case kCmdSceneName: Flip(overlay_.sceneName); return true;
    case kCmdGo: {
      // Leading blanks are skipped, and everything after them is the stage name, inner blanks
      // included.
      const std::size_t start = rest.find_first_not_of(' ');
      if (start == std::string::npos) return false;
      game_.ChangeStage(rest.substr(start));
      return true;
    }
    case kCmdFunction: game_.FlipDebugWordBit(1); return true;
    case kCmdCamera: Flip(overlay_.cameraLine); return true;
    // The weather and light lines all run an event opcode, with operand16 1 for on and 0 for off.
    case kCmdFogOn: game_.RunEventCommand(21, 0, 1); return true;
    case kCmdFogOff: game_.RunEventCommand(21, 0, 0); return true;
    case kCmdFlareOn: game_.RunEventCommand(20, 0, 1); return true;
    case kCmdFlareOff: game_.RunEventCommand(20, 0, 0); return true;
    case kCmdRainOn: game_.RunEventCommand(18, 0, 1); return true;
    case kCmdRainOff: game_.RunEventCommand(18, 0, 0); return true;
    case kCmdSnowOn: game_.RunEventCommand(19, 0, 1); return true;
    case kCmdSnowOff: game_.RunEventCommand(19, 0, 0); return true;
    case kCmdMan:
      if (!ConsoleNumberIn(rest, 1, 9, &n)) return false;
      game_.RequestLeaderKind(n);
      return true;
    case kCmdBoss:
      // The boss number is the event's 8-bit operand, hence 0..255.
      if (!ConsoleNumberIn(rest, 0, 255, &n)) return false;
      game_.RunEventCommand(12, n, 0);
      return true;
    case kCmdFence:
      if (!ConsoleNumberIn(rest, kConsoleInt16Low, kConsoleUint16High, &n)) return false;
      game_.RunEventCommand(10, 0, n);
      return true;
    case kCmdNoFight: game_.FlipDebugWordBit(0); return true;
    case kCmdGame:
      if (!ConsoleNumberIn(rest, kConsoleInt16Low, kConsoleUint16High, &n)) return false;
      game_.RunEventCommand(5, 0, n);
      return true;
    case kCmdWin: game_.ForceEndBattle(); return true;
    case kCmdFightOn:
    case kCmdFightOff: {
      // FightOn and FightOff set both the fight-enable flag and the encounter switch to the same
      // value.
      const int on = index == kCmdFightOn ? 1 : 0;
      game_.SetFightEnabled(on);
      game_.SetEncounterSwitch(on);
      game_.Print(on ? "Enable Fight!!" : "Disable Fight!!");
      return true;
    }
    // A missing or unparsable number gives 0, which RunFight reads as "keep the current encounter
    // set".
    case kCmdFight: RunFight(ConsoleNumberIn(rest, kConsoleIntLow, kConsoleIntHigh, &n) ? n : 0); return true;
    case kCmdAttr: {
      // The value is the 16-bit operand of the attribute's event command.
      const std::vector<long> v = ConsoleNumbers(rest);
      // The form is mode, attribute id, value. Mode 1..3 becomes 0..2 (set, add, subtract), so
      // "Attr 2 5 10" adds 10 to attribute 5.
      if (v.size() < 3 || v[0] < 1 || v[0] > 3 || v[1] < 0 || v[1] > 63 || v[2] < kConsoleInt16Low ||
          v[2] > kConsoleInt16High)
        return false;
      game_.ChangeLeaderAttribute(static_cast<int>(v[1]), static_cast<int>(v[0] - 1), static_cast<int>(v[2]));
      return true;
    }
    case kCmdItem: {
      const std::vector<long> v = ConsoleNumbers(rest);
      // The form is type, id and an optional count. A negative type removes: "item -3 7 2" calls
      // ChangeItem(3, 7, -2), and "item 3 7" adds one.
      if (v.size() < 2 || v[0] == 0 || std::labs(v[0]) > kConsoleIntHigh || v[1] < kConsoleIntLow ||
          v[1] > kConsoleIntHigh)
        return false;
      const long count = v.size() >= 3 ? v[2] : 1;
      // The count stays within ±INT_MAX, so negating it for a removal cannot overflow int.
      if (count < -kConsoleIntHigh || count > kConsoleIntHigh) return false;
      game_.ChangeItem(static_cast<int>(std::labs(v[0])), static_cast<int>(v[1]),
                       static_cast<int>(v[0] < 0 ? -count : count));
      return true;
    }
    case kCmdMoney:
      // The money stays within 0..kMoneyLimit: a larger amount does what that whole range does.
      if (!ConsoleNumberIn(rest, kConsoleIntLow, kConsoleIntHigh, &n)) return false;
      game_.AddMoney(std::clamp(n, -kMoneyLimit, kMoneyLimit));
      return true;
    case kCmdLevel:
      if (!ConsoleNumberIn(rest, 1, 99, &n)) return false;
      game_.RaiseLeaderLevel(n);
      return true;
    case kCmdFlag:
      // A positive number sets the flag and any other clears it; the message shows its absolute
      // value. "Flag -12" prints "FLAG 12 Off". The message appears only when the event ran.
      if (!ConsoleNumberIn(rest, -32767, 32767, &n)) return false;
      if (game_.RunEventCommand(3, 0, n)) {
        char text[32];
        std::snprintf(text, sizeof text, n >= 1 ? "FLAG %d On" : "FLAG %d Off", n >= 1 ? n : -n);
        game_.Print(text);
      }
      return true;
    case kCmdRedraw:
      // The overlay's sceneHidden is kept in step with what ShowScene does.
      overlay_.sceneHidden = 0;
      game_.ShowScene(1);
      return true;
    case kCmdHideScene:
      overlay_.sceneHidden = 1;
      game_.ShowScene(0);
      return true;
    case kCmdFrameRate: Flip(overlay_.frameRate); return true;
    case kCmdNpcName: Flip(overlay_.nearObjects); return true;
    case kCmdFoeName: Flip(overlay_.enemyList); return true;
    case kCmdAutoName: overlay_.bits ^= DebugOverlay::kEventTextBit; return true;
    case kCmdAutoFlag:
      if (!ConsoleNumberIn(rest, -kConsoleUint16High, kConsoleUint16High, &n)) return false;
      // The sign again picks set or clear: "AutoFlag -4" clears flag 4.
      game_.SetAutoEventFlag(n >= 1 ? n : -n, n >= 1);
      return true;
    case kCmdAuto:
      if (!ConsoleNumberIn(rest, kConsoleInt16Low, kConsoleUint16High, &n)) return false;
      // The number counts from the scene's first event. With FirstEvent 10, "Auto 2" triggers
      // event 12 of kind 6.
      game_.TriggerEvent(6, static_cast<std::uint16_t>(n + game_.FirstEvent()));
      return true;
    case kCmdExit: game_.Quit(); return true;
    case kCmdTerrain:
      overlay_.bits ^= DebugOverlay::kTerrainBit;
      // The bit is flipped first, and the mesh then follows its new state.
      game_.ShowTerrainMesh((overlay_.bits & DebugOverlay::kTerrainBit) ? 1 : 0);
      return true;
    // "sysE(name,5)" leaves "(name,5)", and prefixing 'E' turns it into the kind-E form that
    // RunSysCommand parses.
    case kCmdSysAction: return RunSysCommand("E" + rest);
    // The kind letter must follow "sys" directly: in "sys Q(x)" rest[1] is 'Q', not '(', so the
    // line is refused.
    case kCmdSys: return RunSysCommand(rest);
    case kCmdDay: {
      const int dayNight = game_.DayNightValue();
      // Any other value, including -1 when there is no scene entry, prints nothing but still
      // counts as run.
      if (dayNight == 1) {
        game_.Print("It is Day now!");
      } else if (dayNight == 2) {
        game_.Print("It is Night now!");
      }
      return true;
    }
    default: return false;
  }
}

bool Console::RunPosition(const std::string& rest) {
  // "Position" alone toggles the position display instead of moving the leader.
  if (rest.empty()) {
    overlay_.bits ^= DebugOverlay::kPositionBit;
    return true;
  }
  float x = 0, y = 0, z = 0;
  // A blank must follow the word, so "Position1 2 3" is refused. Three floats are required, and
  // text after them is ignored.
  if (rest[0] != ' ' || std::sscanf(rest.c_str(), "%f %f %f", &x, &y, &z) != 3) return false;
  game_.MoveLeader(x, y, z);
  return true;
}

void Console::RunFight(int scene) {
  // An unknown scene stops before the encounter switch changes anything.
  if (scene > 0 && !game_.HasScene(scene)) return;
  // The switch stays on even when there is no stage to ask.
  game_.SetEncounterSwitch(1);
  if (!game_.HasEncounters()) return;
  if (scene > 0) game_.SelectEncounterSet(scene);
  // The first ask that yields a fight runs event opcode 7. After kMaxEncounterAsks failures only a
  // trace is left.
  for (int ask = 0; ask < kMaxEncounterAsks; ++ask) {
    if (game_.AskEncounter(kEncounterAskValue)) {
      game_.RunEventCommand(7, 0, 0);
      return;
    }
  }
  platform::debugTrace("Console: the encounter table never answered with a fight\n");
}

bool Console::RunSysCommand(const std::string& rest) {
  // A kind letter, "(", a name, then ")" or "," a value ")".
  if (rest.size() < 2 || rest[1] != '(') return false;
  const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
  // Q is a query (0), S a set (1) and E an action (2). Any other letter is passed on as 255.
  const int mode = kind == 'Q' ? 0 : kind == 'S' ? 1 : kind == 'E' ? 2 : 255;
  // The name ends at the first ')' or ','. "Q(gold)" gives the name "gold" with value 0.
  const std::size_t nameEnd = rest.find_first_of("),", 2);
  if (nameEnd == std::string::npos) return false;
  const std::string name = rest.substr(2, std::min<std::size_t>(nameEnd - 2, kConsoleGameCommandNameMax));
  int value = 0;
  if (rest[nameEnd] == ',') {
    // After a comma a number is required; for "S(gold,50)" it is 50. Text after it, such as the
    // closing ')', is not checked.
    if (!ConsoleNumberIn(rest.substr(nameEnd + 1), kConsoleIntLow, kConsoleIntHigh, &value)) return false;
  } else if (mode == 1) {
    return false;  // a set needs its value
  }
  int answer = 0;
  // Only a query with status 0 shows its answer, for example "gold = 120".
  if (game_.RunGameCommand(mode, name, value, &answer) == 0 && mode == 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%s = %d ", name.c_str(), answer);
    game_.Print(text);
  }
  // The line counts as run whatever status the game command returned.
  return true;
}

}  // namespace game
