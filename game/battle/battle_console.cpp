#include "game/battle/battle_console.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "engine/core/qx_display.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/data/man_soul.h"

namespace game {

namespace {

struct ConsoleCommandEntry {
  const char* prefix;
  BattleConsoleCommand command;
};

// Tried in this order; the first prefix the line starts with wins.
constexpr ConsoleCommandEntry kConsoleCommands[] = {
    {"GBS.CURE", BattleConsoleCommand::Cure},         {"GBS.FREEZE", BattleConsoleCommand::Freeze},
    {"GBS.UNFREEZE", BattleConsoleCommand::Unfreeze}, {"GBS.SHOWINFO", BattleConsoleCommand::ShowInfo},
    {"GBS.WIN", BattleConsoleCommand::Win},           {"GBS.FAILURE", BattleConsoleCommand::Failure},
    {"GBS.OPENAI", BattleConsoleCommand::OpenAi},     {"GBS.CLOSEAI", BattleConsoleCommand::CloseAi},
    {"GBS.CLOSE", BattleConsoleCommand::Close},
};

constexpr char kConsoleOpenCommand[] = "GBS.OPEN";
constexpr int kConsoleWhite[3] = {255, 255, 255};
constexpr int kConsoleRed[3] = {255, 0, 0};

bool StartsWithIgnoringCase(const char* line, const char* prefix) {
  for (; *prefix; ++line, ++prefix)
    if (!*line || std::toupper(static_cast<unsigned char>(*line)) != std::toupper(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

// The number after the command word, as "%s %d" reads it; false when none follows. Numbers
// beyond the int range are held at its ends.
bool ReadCommandNumber(const char* line, int& number) {
  const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (*line && isBlank(*line)) ++line;
  if (!*line) return false;
  while (*line && !isBlank(*line)) ++line;
  char* end = nullptr;
  const long long value = std::strtoll(line, &end, 10);
  if (end == line) return false;
  number = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  return true;
}

std::string FormatConsoleText(const char* format, auto... values) {
  char text[128] = {};
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string ConsoleSoulName(const CGDManSoul& soul) {
  return std::string(soul.name.data(), strnlen(soul.name.data(), soul.name.size()));
}

// The first enemy with the model number; null when none has it.
CFEnemy* FindConsoleEnemy(const CBattleSys& battle, int modelNumber) {
  for (int i = 0; i < battle.enemyCount; ++i)
    if (CFEnemy* enemy = battle.Enemy(i); enemy && enemy->ModelNumber() == modelNumber) return enemy;
  return nullptr;
}

// A model number names the first enemy with it; 0 every enemy still in the fight.
void FreezeConsoleEnemies(const CBattleSys& battle, int modelNumber, bool freeze) {
  if (modelNumber != 0) {
    if (CFEnemy* enemy = FindConsoleEnemy(battle, modelNumber)) enemy->aiEnabled = freeze ? 0 : 1;
    return;
  }
  for (int i = 0; i < battle.enemyCount; ++i)
    if (CFEnemy* enemy = battle.Enemy(i); enemy && !(enemy->statusFlags & CFightingMan::kOutOfFight))
      enemy->aiEnabled = freeze ? 0 : 1;
}

}  // namespace

BattleConsoleRequest ReadBattleConsoleLine(const std::string& line) {
  BattleConsoleRequest request;
  for (const ConsoleCommandEntry& entry : kConsoleCommands) {
    if (!StartsWithIgnoringCase(line.c_str(), entry.prefix)) continue;
    request.command = entry.command;
    request.hasNumber = ReadCommandNumber(line.c_str(), request.number);
    break;
  }
  return request;
}

bool IsBattleConsoleOpenLine(const std::string& line) { return StartsWithIgnoringCase(line.c_str(), kConsoleOpenCommand); }

std::string InvalidBattleConsoleText(const std::string& line) {
  char shown[65] = {};
  std::snprintf(shown, sizeof shown, "Invalid command '%s'", line.c_str());
  return shown;
}

CBattleConsole::CBattleConsole() : overlay_(std::make_unique<AiOverlay>()) {}

CBattleConsole::~CBattleConsole() = default;

void CBattleConsole::AddLine(const std::string& text, int y, int x, int lifetime, int red, int green, int blue) {
  lines_.push_back({text, y, x, red, green, blue, lifetime});
}

int CBattleConsole::Execute(CBattleSys* battle, const std::string& line) {
  if (!battle || !battle->IsInBattle(nullptr)) return 0;
  if (!open_) {
    if (!IsBattleConsoleOpenLine(line)) return 0;
    open_ = 1;
    return 1;
  }
  if (line.empty()) return 0;
  const BattleConsoleRequest request = ReadBattleConsoleLine(line);
  switch (request.command) {
    case BattleConsoleCommand::None:
      AddLine(InvalidBattleConsoleText(line), 400, 10, 60, kConsoleWhite[0], kConsoleWhite[1], kConsoleWhite[2]);
      break;
    case BattleConsoleCommand::Cure:
      if (CFMaster* hero = battle->Hero(); hero && hero->soul) {
        for (const int attribute : {6, 8, 17}) hero->soul->FillToMaximum(attribute);
        hero->RefreshGauges();
      }
      break;
    case BattleConsoleCommand::Freeze:
    case BattleConsoleCommand::Unfreeze:
      FreezeConsoleEnemies(*battle, request.number, request.command == BattleConsoleCommand::Freeze);
      break;
    case BattleConsoleCommand::ShowInfo:
      if (request.hasNumber) info_ = request.number;
      break;
    case BattleConsoleCommand::Win:
      battle->DeclareResult(1);
      break;
    case BattleConsoleCommand::Failure:
      battle->DeclareResult(0);
      break;
    case BattleConsoleCommand::OpenAi: {
      CFEnemy* enemy = FindConsoleEnemy(*battle, request.number);
      if (!enemy) return 0;
      overlay_->Bind(enemy);
      overlay_->SetEnabled(1);
      break;
    }
    case BattleConsoleCommand::CloseAi:
      overlay_->SetEnabled(0);
      break;
    case BattleConsoleCommand::Close:
      open_ = 0;
      break;
  }
  return 1;
}

void CBattleConsole::Draw(CBattleSys* battle, int ticks) {
  if (!open_) return;
  overlay_->Draw(580, 50);
  if (info_) AddInfoLines(battle);
  for (auto line = lines_.begin(); line != lines_.end();) {
    if (line->remaining < 1) {
      line = lines_.erase(line);
      continue;
    }
    QxDrawTextGdi(line->x, line->y, line->text.c_str(), line->red, line->green, line->blue);
    if (line->remaining != kPermanent) line->remaining -= ticks;
    ++line;
  }
}

void CBattleConsole::AddInfoLines(CBattleSys* battle) {
  const auto white = [this](const std::string& text, int y) {
    AddLine(text, y, 10, 1, kConsoleWhite[0], kConsoleWhite[1], kConsoleWhite[2]);
  };
  const auto red = [this](const std::string& text, int y) {
    AddLine(text, y, 10, 1, kConsoleRed[0], kConsoleRed[1], kConsoleRed[2]);
  };
  int last = 160;
  if (CFMaster* hero = battle->Hero(); hero && hero->soul) {
    const CGDManSoul& soul = *hero->soul;
    white(FormatConsoleText("%s, ID: %03d", ConsoleSoulName(soul).c_str(), soul.id), 80);
    red(FormatConsoleText("HP/MAX: %d/%d", soul.GetAttribute(6), soul.GetAttribute(5)), 100);
    red(FormatConsoleText("MP/MAX: %d/%d", soul.GetAttribute(8), soul.GetAttribute(7)), 120);
    red(FormatConsoleText("AC/MAX: %d/%d", soul.GetAttribute(17), soul.GetAttribute(18)), 140);
    red(FormatConsoleText("ATTACK: %d", hero->GetAttackPower()), 160);
    if (hero->loaded == 0x10000) {
      red(FormatConsoleText("ANGLE/MAX: %d/%d", soul.GetAttribute(19), soul.GetAttribute(20)), 180);
      last = 180;
    }
  }
  white("===============", last + 20);
  int y = last + 20;
  for (int i = 0; i < battle->enemyCount; ++i) {
    CFEnemy* enemy = battle->Enemy(i);
    if (!enemy || !enemy->soul || (enemy->statusFlags & 0xB002)) continue;
    y += 32;
    const CGDManSoul& soul = *enemy->soul;
    white(FormatConsoleText("%s, ID:%03d", ConsoleSoulName(soul).c_str(), soul.id), y);
    red(FormatConsoleText("HP/MAXHP: %d/%d  ATT: %d", soul.GetAttribute(6), soul.GetAttribute(5), enemy->GetAttackPower()),
        y + 16);
  }
}

}  // namespace game
