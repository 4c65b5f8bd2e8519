// The boundary between the game flow and the game's lower areas (components, data, world,
// interface, talk, cut-scenes, battle): the one header of game/flow they include, listing what
// they may call of the running game with one line of contract each. Every call reaches the one
// game object; an operation that cannot run (no game object, or no part for it) says so in a
// developer trace and answers 0, false or null, and a query answers as its line says.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/qx_core.h"

namespace game {

class CdMusic;
class CMsoulResource;
class CSocietyExt;
class EventRunner;
class FollowCamera;
class MScene;

// ---- Shared values ----

// The 3D-hardware value: 0 on the software rasteriser; on the hardware path the engine's free
// texture memory in bytes once the engine has started (1 when that is 0). Creature, scene and
// fog code read it to choose between their hardware and software settings.
extern int Hardware3DValue;
// Game events of this kind carry the number of an event of the current scene: the scene's
// first event number plus n.
constexpr int kSceneEventKind = 6;
// The party's money stays within 0..kMoneyLimit.
constexpr std::int32_t kMoneyLimit = 999999;
// A save slot's 100-byte summary (its fields: game/interface/save_slot_list.h).
constexpr int kSaveSummaryBytes = 100;
using SaveSummary = std::array<std::uint8_t, kSaveSummaryBytes>;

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

// ---- The field scene (MScene) ----

// The loaded scene becomes the game's current scene, with its 1-based scene-table number.
void PublishCurrentScene(MScene& scene, int sceneNumber);
// The scene is no longer the game's current scene (nothing when another one is).
void WithdrawCurrentScene(const MScene& scene);
// The current scene's world is about to go: the game drops what it built on it for the field
// (the bounding volumes of its objects, the terrain boundary). Nothing for another scene.
void ReleaseSceneField(const MScene& scene);
// The stage's component society; null before a stage is set up.
CSocietyExt* StageSociety();
// The party leader's world position and forward direction (either may be null); false, with
// both left alone, without a game object.
bool LeaderPlacement(float* position, float* direction);
// The game's near-object list; null without a game object.
NearObjectList* GameNearObjects();
// Flag 0 installs the special behaviour of a scene (by its 1-based number), flag 1 removes it.
void SetupSceneSpecials(int sceneNumber, int flag);

// ---- The scene's play camera ----

struct FollowCameraDeleter {
  void operator()(FollowCamera* camera) const;
};
using FollowCameraPtr = std::unique_ptr<FollowCamera, FollowCameraDeleter>;
// A play camera with its camera node made for the lens (degrees, aspect, near and far planes).
FollowCameraPtr MakeFollowCamera(float fieldOfView, float aspect, float nearPlane, float farPlane);
// The camera's node (the positional sounds' listener).
QxHandle FollowCameraNode(const FollowCamera& camera);
// The camera's last eye and negated view direction (either may be null).
void FollowCameraEye(const FollowCamera& camera, float* eye, float* direction);
// The camera's per-frame step.
void UpdateFollowCamera(FollowCamera& camera);
// The camera set behind the node over the scene (its data, its terrain `target`), bound to the
// viewport `enableView` (0: the current one).
void AimFollowCamera(FollowCamera& camera, MScene& scene, QxHandle manNode, int target, int enableView);

// ---- The story ----

// The game's mode word; -1 without a game object.
int CurrentGameMode();
// Starts event n of the current scene (kind 6, number firstEvent + n); 0 when refused.
int TriggerSceneEvent(int n);
// How often event n of the current scene has run.
int SceneEventRunCount(int n);
// Story flag n of the runner's game.
bool StoryFlagOf(const EventRunner& runner, int n);

// ---- The game commands (ExecuteGameCommand) ----

// The total of the leader's attribute.
int GameLeaderAttribute(int id);
// Sign 0 sets the leader's attribute, 1 adds to it, 2 subtracts; the soul's answer.
int ChangeGameLeaderAttribute(int id, int sign, int value);
// 1 when the item handed over in the last screen is (type, id); it is then taken.
int MatchGameGivenItem(int type, int id);
// Sign 0 sets the item's count, 1 adds, 2 removes.
void ChangeGameItem(int type, int id, int sign, int count);
int GameMoney();
// Sign 0 sets the money, 1 adds, 2 subtracts.
void ChangeGameMoney(int sign, int value);
void SetGameStoryFlag(int n, int value);
// Opens the shop's trade window.
void OpenGameShop(int shopId);
// Fills the leader's values 6 and 8 with the scene hidden.
void GameRest();
// Starts bottom-panel mini-game n.
void StartGameMiniGame(int n);

// ---- The settings ----

// The music player's music and sound volumes (0..100).
void SetMusicPlayerMusicVolume(CdMusic& music, int volume);
void SetMusicPlayerSoundVolume(CdMusic& music, int volume);

// ---- Save slots ----

// The current scene's 1-based number; 0 before the first scene.
int CurrentSceneNumber();
// The scene table's resource; null without a game object.
const CMsoulResource* GameMsoulResource();
// The summary of a slot and 1; 0 (the summary zero-filled) when it cannot be read.
int ReadGameSaveSummary(SaveSummary& out, int slot);
// Saves the running game into the slot with the summary; 1 when written.
int SaveGameToSlot(int slot, const SaveSummary& summary);
// Deletes the slot and moves the following ones down; -1 when it is missing.
int DeleteGameSaveSlot(int slot);

}  // namespace game
