// A data file the game needs that could not be loaded: the player is told with the engine's
// error box naming it, and where the game cannot go on it ends as a quit does, on the next
// frame, leaving the saves and the settings as they were.
#include <string>

#include "game/components/engine_helpers.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "platform/debug_trace.h"

namespace game {

void CGameMain::TellUnloadableFile(const std::string& file) {
  if (file == toldUnloadableFile_) {
    platform::debugTrace("Still cannot load " + file);
    return;
  }
  toldUnloadableFile_ = file;
  ReportUnloadableFile(file);
}

void CGameMain::EndForUnloadableFile(const std::string& file) {
  toldUnloadableFile_.clear();
  TellUnloadableFile(file);
  if (loadingShown) SetLoading(0, 1);
  frameSkip = 1;
  mode = kModeQuit;
}

bool CGameMain::Ending() const { return mode == kModeQuit && frameSkip != 0; }

}  // namespace game
