// The battle's debug console: "GBS." commands typed into the game's developer console during a
// battle cure the hero, freeze enemies, show figures, force a result and show the AI overlay
// of one enemy; its text lines are drawn every frame while the battle runs. Closed until
// "GBS.OPEN" is typed and at the end of every battle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle/fighting_styles.h"

namespace game {

class CBattleSys;

enum class BattleConsoleCommand { None, Cure, Freeze, Unfreeze, ShowInfo, Win, Failure, OpenAi, CloseAi, Close };

// What a line typed into the open console asks: the first command whose word it starts with
// (letter case aside) and the number after its first word.
struct BattleConsoleRequest {
  BattleConsoleCommand command = BattleConsoleCommand::None;
  int number = 0;
  bool hasNumber = false;
};
BattleConsoleRequest ReadBattleConsoleLine(const std::string& line);
// True for a line that opens the closed console.
bool IsBattleConsoleOpenLine(const std::string& line);
// The console's answer to a line it does not know, at most 64 characters.
std::string InvalidBattleConsoleText(const std::string& line);

class CBattleConsole {
 public:
  static constexpr int kPermanent = 0xFFFF;

  struct TextLine {
    std::string text;
    int y = 0;
    int x = 0;
    int red = 0, green = 0, blue = 0;
    int remaining = 0;
  };

  CBattleConsole();
  ~CBattleConsole();
  CBattleConsole(const CBattleConsole&) = delete;
  CBattleConsole& operator=(const CBattleConsole&) = delete;

  // 1 when the line was taken; 0 outside a battle, while closed (except the open command),
  // for an empty line and for "GBS.OPENAI" naming no enemy.
  int Execute(CBattleSys* battle, const std::string& line);
  // The overlay, the info lines when asked, then every text line, whose lifetime counts down.
  void Draw(CBattleSys* battle, int ticks);
  void AddLine(const std::string& text, int y, int x, int lifetime, int red, int green, int blue);
  void Close() { open_ = 0; }

  int IsOpen() const { return open_; }
  int InfoShown() const { return info_; }
  const std::vector<TextLine>& Lines() const { return lines_; }
  AiOverlay& Overlay() { return *overlay_; }

 private:
  void AddInfoLines(CBattleSys* battle);

  int open_ = 0;
  int info_ = 0;
  std::vector<TextLine> lines_;
  std::unique_ptr<AiOverlay> overlay_;
};

}  // namespace game
