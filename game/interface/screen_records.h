// The small records through which the interface controller opens the game's screens and reads
// back how they closed.
#pragma once

#include <array>

namespace game {

class CAmWnd;
class CGCBMixCreature;
class CGHItem;

// How the main window opens: which pages and uses it offers.
struct MainWndOptions {
  CGCBMixCreature* hero = nullptr;  // the creature whose figure the role page turns
  int rolePage = 0;
  int eventPage = 0;
  int systemPage = 0;
  int giveMode = 0;      // an item may be handed over to the game
  int roleArgument = 0;  // consumables of use kind 2 may be used without the limit check
  std::array<int, 3> systemData{};  // the system page's flags: save allowed (twice), quit allowed
};

// How the main window closed.
struct MainWndResult {
  static constexpr int kClosed = 0, kItemChosen = 1, kReopen = 2, kLoad = 3;

  int type = kClosed;
  int value = -1;             // the save slot of a load
  CGHItem* item = nullptr;    // the icon handed over, while the window lives
  int itemType = 0, itemId = 0;  // the item handed over, kept after the window is gone
  CAmWnd* window = nullptr;   // the open main window; cleared when it is deleted
};

// How the start menu closed.
struct StartMenuResult {
  static constexpr int kNewGame = 0, kLoad = 1, kQuit = 2;

  int hero = 0;
  int command = kQuit;
  int slot = -1;
};

}  // namespace game
