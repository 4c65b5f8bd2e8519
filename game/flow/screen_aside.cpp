// An open screen steps aside for a cut-scene or the world map and comes back afterwards.
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/interface/game_ui_controller.h"

namespace game {

namespace {
constexpr int kScreenAsideCentreX = 320, kScreenAsideCentreY = 240;
}  // namespace

void CGameMain::PutOpenScreenAside() { screenAside = GameUIShowScreen(0); }

void CGameMain::BringOpenScreenBack(bool afterStageChange) {
  if (!screenAside) return;
  screenAside = 0;
  // A notice opened meanwhile replaces the main window: then there is nothing to bring back.
  if (!GameUIScreenOpen()) return;
  // Hiding the field hands the mouse to the menu agency: the screen takes its input back after.
  SetFieldVisible(0, 0);
  GameUIShowScreen(1);
  if (afterStageChange) {
    GameUICenterScreenAt(kScreenAsideCentreX, kScreenAsideCentreY);
    fieldSavedForMenu = false;  // the leader and the NPCs the menu kept belong to the old stage
  }
  mode = kModeScreen;
}

}  // namespace game
