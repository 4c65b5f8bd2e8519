// What the game's lower areas (components, data, world, interface, talk, cut-scenes, battle)
// may reach of the game flow. They include this header and nothing else of game/flow.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The music player, whose two volumes the settings set.
#include "game/flow/cd_music.h"
// The event runner, whose story flags the event-note page reads.
#include "game/flow/event_runner.h"
// Engine handles of the field scene's services below.
#include "engine/core/qx_core.h"
// The play camera the scene manager owns.
#include "game/flow/follow_camera.h"
// The party and the field's input, interactions, boards and mini-game, which the game object holds.
#include "game/flow/party.h"
#include "game/flow/field_input.h"
#include "game/flow/field_interactions.h"

namespace game {

class CGDItemPool;
class CMsoulResource;
class CSocietyExt;
class MScene;
class SceneData;
class CSoulResReader;
class GameSounds;

// The 3D-hardware value: 0 on the software rasteriser; on the hardware path the engine's free
// texture memory in bytes once the engine has started (1 when that is 0). Creature, scene and
// fog code read it to choose between their hardware and software settings.
extern int Hardware3DValue;

// Game events of this kind carry the number of an event of the current scene: the scene's
// first event number plus n.
constexpr int kSceneEventKind = 6;

// ---- The field scene: what the scene manager (MScene) reaches of the game flow ----
// The objects near the party that the game offers to the player: (index, node) pairs, at most
// 12 (further ones are ignored). The scene empties and refills it every frame.
class NearObjectList {
 public:
  static constexpr int kMaxObjects = 12;
  struct Entry {
    int index = 0;
    QxHandle object = 0;
  };
  void Add(int index, QxHandle object);
  void Clear() { entries_.clear(); }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};


// Installs (flag 0, entering) or removes (flag 1, leaving) the special behaviour of a scene
// through the game object's hook; nothing without a game object or hook.
void SetupSceneSpecials(int sceneIndex, int flag);

// The one game object. The party, the souls and the item definitions are reached through the
// game database (game/data/game_database.h), which the game object fills.
class CGameMain {
 public:
  // Builds the scene-table resource "msoul.res", then reads the game database with start set 0.
  CGameMain();
  // Frees what it built; the database reader's end resets the heroes and empties the party.
  ~CGameMain();
  CGameMain(const CGameMain&) = delete;
  CGameMain& operator=(const CGameMain&) = delete;

  // ---- What the game commands and the AUTO timers call (the leader is the party's first
  // member; without one the leader's operations do nothing and answer 0) ----
  // The total of the leader's attribute.
  int GetLeaderAttribute(int id);
  // Sign 0 sets the attribute's base so that its total becomes the value; 1 adds the value
  // to its bonus, 2 subtracts it. The soul's answer, or 0.
  int ChangeLeaderAttribute(int id, int sign, int value);
  // 1 when the item handed over has this type and id; it is then marked taken and the
  // interface is told (givenItemTaken). Else 0.
  int MatchGivenItem(int type, int id);
  // Through the item pool: sign 0 sets the count, 1 adds it, each with "findbox.wav" and the
  // item notice (not for a count of 0); 2 removes it. An item without a definition is left alone.
  void ChangeItem(int type, int id, int sign, int count);
  // How often event n of the current scene has run (the event runner's count).
  int GetAutoEventCount(int n);
  int GetMoney() const;
  // Sign 0 sets, 1 adds (with "findbox.wav" and the money notice), 2 subtracts; the money
  // stays within 0..999999.
  void ChangeMoney(int sign, int value);
  // Sets story flag n (0..511) for a non-zero value, clears it for 0; setting an odd flag
  // above 100 plays "info.wav" and shows the new-hint notice.
  void SetFlag(int n, int value);
  bool TestFlag(int n) const;
  // Switches to the interface mode (5) and opens the shop's trade window.
  void OpenShop(int shopId);
  // With the scene's objects switched off, fills the leader's values 6 and 8 to their maximums.
  void Rest();
  // Switches to the bottom-panel mode (2) and starts mini-game n.
  void StartMiniGame(int n);
  // Starts event `number` of the current scene through the event runner; 0 when the runner
  // refuses it, else 1.
  int TriggerEvent(int kind, std::uint16_t number);
  // The number of event n of the current scene: the scene's first event number + n, wrapping
  // at 16 bits as event numbers do.
  std::uint16_t SceneEventNumber(std::int32_t n) const;

  // ---- Save slots, for the interface's save and load window (least form until the save files
  // are built: a slot file holds the 132-byte section table and the summary only) ----
  static constexpr int kSaveSummaryBytes = 100;
  using SaveSummary = std::array<std::uint8_t, kSaveSummaryBytes>;
  // Writes "save\GhSave%02d.sav" with the summary; 1 when written, 0 when it failed.
  int SaveGame(int slot, const SaveSummary& summary);
  // The summary of a slot and 1; a zero-filled summary and 0 when the file is missing or its
  // table does not lead to 100 bytes of summary.
  int ReadSaveSummary(SaveSummary& out, int slot) const;
  // Deletes the slot's .sav, .map and .bmp and moves every following slot (up to the first gap,
  // at most slot 400) one down; -1 when the slot's .sav is missing, else 0.
  int DeleteSaveSlot(int slot);

  // What later parts of the game flow attach: the event runner, the interface's notices and
  // screens, the scene's object state and the mini-games. An empty hook does nothing (and
  // answers 0).
  struct Hooks {
    std::function<int(int kind, std::uint16_t number)> runEvent;  // 0 when refused
    std::function<int(int n)> eventRunCount;
    std::function<void(int type, int id, int count)> itemNotice;
    std::function<void(int amount)> moneyNotice;
    std::function<void()> newHintNotice;
    std::function<void()> givenItemTaken;  // the interface closes the open screen
    std::function<void(int shopId)> openShop;
    std::function<void(bool on)> sceneObjects;
    std::function<void(int n)> startMiniGame;
  };

  // The item handed over in the last screen.
  struct GivenItem {
    bool held = false;
    int type = 0;
    int id = 0;
    bool taken = false;
  };

  static constexpr int kStoryFlagCount = 512;
  static constexpr std::int32_t kMoneyLimit = 999999;

  int mode = 13;                // the GameMode
  int sceneNumber = 0;          // the current scene, 1-based in the scene table; 0 before the first
  std::uint16_t firstEvent = 0;  // the current scene's first event number
  std::unique_ptr<CMsoulResource> msoulResource;  // the scene-table resource; never null once built
  std::unique_ptr<CGDItemPool> itemPool;          // the party's items; never null once built
  std::unique_ptr<GameSounds> sounds;
  GivenItem givenItem;
  std::bitset<kStoryFlagCount> storyFlags;
  Hooks hooks;

  // ---- The field scene ----
  MScene* currentScene = nullptr;  // set by MScene::LoadScene
  std::unique_ptr<CSocietyExt> society;  // the component society; null until game flow builds it
  NearObjectList nearObjects;
  Party party;
  std::function<void(int sceneIndex, int flag)> sceneSpecials;

  // ---- The party and field input ----
  // Story events that depend on the leading hero, and how far objects and areas are offered.
  int prologueEvent = 135;
  int finalEvent = 335;
  float objectRange = 200.0f;
  float areaRange = 100.0f;
  bool encountersOffByLeader = false;
  FieldInput fieldInput;
  FieldInteractions interactions{*this};

 private:
  std::unique_ptr<CSoulResReader> soulResReader_;
};

// The game object while it lives, else null.
extern CGameMain* g_gameMain;

}  // namespace game
