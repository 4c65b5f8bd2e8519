// The main window open over the game closes as a player's hand-over closes it: its result names
// the item handed over. The caller steps the game object's frame for the result to be taken.
#pragma once

#include "game/interface/game_ui_controller.h"
#include "game/interface/screen_records.h"

namespace testing_support {

inline void CloseTheMainWindowHandingOver(int itemType, int itemId) {
  game::MainWndResult& result = game::g_gameUIController->mainResult;
  result.type = game::MainWndResult::kItemChosen;
  result.itemType = itemType;
  result.itemId = itemId;
  game::GameUICloseScreen();
}

}  // namespace testing_support
