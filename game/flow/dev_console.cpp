#include "game/flow/dev_console.h"

namespace game {

int Console::OnKey(int /*key*/, int /*down*/) { return static_cast<int>(line_.size()); }

std::unique_ptr<ConsoleGame> MakeConsoleGame(CGameMain& /*game*/) { return nullptr; }

}  // namespace game
