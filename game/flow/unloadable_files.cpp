// A data file the game needs that could not be loaded: the player is told with the engine's
// error box naming it, each time he asks for what needs it, and where the game cannot go on it
// ends as a quit does, on the next frame, leaving the saves and the settings as they were.
#include <string>

#include "game/components/engine_helpers.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "platform/debug_trace.h"

namespace game {

void CGameMain::TellUnloadableFile(const std::string& file) { ReportUnloadableFile(file); }

void CGameMain::TellRefusedExit(const std::string& file) {
  if (file == toldExitFile_) {
    platform::debugTrace("Still cannot load " + file);
    return;
  }
  toldExitFile_ = file;
  TellUnloadableFile(file);
}

void CGameMain::EndForUnloadableFile(const std::string& file) {
  if (loadingShown) SetLoading(0, 1);
  TellUnloadableFile(file);
  frameSkip = 1;
  mode = kModeQuit;
}

bool CGameMain::Ending() const { return mode == kModeQuit && frameSkip != 0; }

}  // namespace game
