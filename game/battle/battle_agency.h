// The small singleton between the game and the battle: it carries the callbacks the game
// lends to the battle (item window, items, music track, model flags) and forwards the game's
// requests to the battle system.
#pragma once

#include <functional>
#include <string>

namespace game {

struct BattleItemGift {
  int type = 0;
  int id = 0;
  int count = 0;
};

class BattleAgency {
 public:
  // Created on first use with every field cleared.
  static BattleAgency* Instance();
  // Deletes it; 1 (0 when none existed).
  static int Release();

  // ---- The game's item callbacks, lent before every fight; a call without its callback says so
  // in a developer trace and does nothing (count 0, item -1) ----
  void OpenItemWindow();
  void SetAddItemProc(std::function<void(const BattleItemGift&)> proc) { addItem = std::move(proc); }
  void AddItem(const BattleItemGift& gift);
  void SetItemCountProc(std::function<int()> proc) { itemCount = std::move(proc); }
  int GetItemCount() const;
  void SetSelectedItemProc(std::function<int()> proc) { selectedItem = std::move(proc); }
  int GetSelectedItem() const;
  // The selected item's own picture (its icon in the interface package); empty with none.
  void SetSelectedItemPictureProc(std::function<std::string()> proc) { selectedItemPicture = std::move(proc); }
  std::string GetSelectedItemPicture() const;
  void SetUseItemProc(std::function<void(int)> proc) { useItem = std::move(proc); }
  void UseItem(int count);
  // Whether every item callback has been lent.
  bool ItemCallbacksLent() const;
  int GetModelFlags() const { return modelFlags; }
  // Whether the player's see-through switch was on as the battle started (its model flags 16).
  bool SeeThroughOn() const { return modelFlags == kModelFlagsSeeThrough; }
  int GetMusicTrack() const { return musicTrack; }

  // ---- Forwarders to the battle system and its console ----
  int SuspendBattle();
  int ResumeBattle();
  int SetMousePrecision(int level);
  int RunConsoleCommand(const std::string& line);
  // Draws the console only while a battle runs.
  void DrawConsole(int ticks);
  // Assigns a key to a key-sequence slot (0-3).
  void DefineKey(int slot, int key);

  std::function<void()> openItemWindow;
  std::function<void(const BattleItemGift&)> addItem;
  std::function<int()> itemCount;
  std::function<int()> selectedItem;
  std::function<std::string()> selectedItemPicture;
  std::function<void(int)> useItem;
  // The battle's mode word: the fighters' creatures' action id, by the see-through setting.
  static constexpr int kModelFlagsSeeThrough = 16;
  static constexpr int kModelFlagsSolid = 2;
  int modelFlags = 0;
  int musicTrack = 0;  // the disc track the battle plays from its start

 private:
  BattleAgency() = default;
};

}  // namespace game
