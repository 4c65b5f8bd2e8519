// The boundary's calls: each reaches the one game object. An operation that finds none says so
// in a developer trace; the queries the scene asks every frame answer as their contract says.
#include "game/flow/game_services.h"

#include <string>

#include "engine/scene/qx_scene.h"
#include "game/flow/cd_music.h"
#include "game/flow/event_runner.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/world/scene_manager.h"
#include "platform/debug_trace.h"

namespace game {

// Starts at 0, the software-rasteriser answer, until something sets it.
int Hardware3DValue = 0;

namespace {

// The game object, or null with a developer trace naming the call that found none.
CGameMain* BoundaryGame(const char* call) {
  // Each call that finds no game object writes its own trace line, so a call repeated every frame
  // traces every frame.
  if (!g_gameMain) platform::debugTrace(std::string(call) + ": no game object\n");
  return g_gameMain;
}

}  // namespace

// Entries past kMaxObjects are dropped silently: a 13th Add in one frame leaves the list at 12
// entries.
void NearObjectList::Add(int index, QxHandle object) {
  if (entries_.size() < static_cast<std::size_t>(kMaxObjects)) entries_.push_back({index, object});
}

void PublishCurrentScene(MScene& scene, int sceneNumber) {
  if (!g_gameMain) return;  // a scene loaded on its own
  // The game keeps only a plain pointer to the scene, so the scene must be withdrawn before it is
  // destroyed.
  g_gameMain->currentScene = &scene;
  g_gameMain->sceneNumber = sceneNumber;
}

void WithdrawCurrentScene(const MScene& scene) {
  // Compares addresses, so a scene that withdraws after another scene has been published leaves
  // the newer one current.
  if (g_gameMain && g_gameMain->currentScene == &scene) g_gameMain->currentScene = nullptr;
}

void ReleaseSceneField(const MScene& scene) {
  // The same address check as WithdrawCurrentScene: only the current scene can clear the game's
  // bounding volumes.
  if (g_gameMain && g_gameMain->currentScene == &scene) ClearBoundingVolumes(*g_gameMain);
}

CSocietyExt* StageSociety() { return g_gameMain ? g_gameMain->society.get() : nullptr; }

bool LeaderPlacement(float* position, float* direction) {
  if (!g_gameMain) return false;
  // The party answers the placement. The scene is not consulted.
  g_gameMain->party.GetLeaderPlacement(position, direction);
  return true;
}

NearObjectList* GameNearObjects() { return g_gameMain ? &g_gameMain->nearObjects : nullptr; }

// Any nonzero flag removes the behaviour, not only 1.
void SetupSceneSpecials(int sceneNumber, int flag) {
  CGameMain* game = BoundaryGame("SetupSceneSpecials");
  if (!game) return;
  if (flag)
    game->LeaveSceneSpecials(sceneNumber);
  else
    game->InstallSceneSpecials(sceneNumber);
}

// Defined here, where FollowCamera is a complete type, so the header can hold FollowCameraPtr
// while only declaring the class.
void FollowCameraDeleter::operator()(FollowCamera* camera) const { delete camera; }

FollowCameraPtr MakeFollowCamera(float fieldOfView, float aspect, float nearPlane, float farPlane) {
  FollowCameraPtr camera(new FollowCamera());
  camera->SetupView(fieldOfView, aspect, nearPlane, farPlane);
  return camera;
}

QxHandle FollowCameraNode(const FollowCamera& camera) { return camera.CameraNode(); }

void FollowCameraEye(const FollowCamera& camera, float* eye, float* direction) {
  camera.GetEyeAndDirection(eye, direction);
}

void UpdateFollowCamera(FollowCamera& camera) { camera.Update(); }

// Sets the followed node and view angles of 0 and -20 degrees, converted to radians. It then
// places the camera 85 units out, binds the scene's data and manager, enables the viewport, and
// stores the terrain target last.
void AimFollowCamera(FollowCamera& camera, MScene& scene, QxHandle manNode, int target, int enableView) {
  constexpr float kAimPlaceDistance = 85.0f;
  camera.followedNode = manNode;
  camera.viewAngles = {0.0f, -20.0f * FollowCamera::kDegreesToRadians};
  camera.PlaceAtTarget(kAimPlaceDistance);
  camera.setUp = 1;
  camera.sceneData = scene.sceneData.get();
  camera.sceneManager = &scene;
  camera.EnableView(enableView);
  camera.target = target;
}

int CurrentGameMode() { return g_gameMain ? g_gameMain->mode : -1; }

int TriggerSceneEvent(int n) {
  CGameMain* game = BoundaryGame("TriggerSceneEvent");
  // The number is built from the game's firstEvent, so n is relative to the current scene and
  // wraps at 16 bits as SceneEventNumber does.
  return game ? game->TriggerEvent(kSceneEventKind, game->SceneEventNumber(n)) : 0;
}

int SceneEventRunCount(int n) {
  CGameMain* game = BoundaryGame("SceneEventRunCount");
  // Passes n unchanged to the runner, not firstEvent + n as TriggerSceneEvent does.
  return game ? game->GetAutoEventCount(n) : 0;
}

// Asks the runner directly, without the game object; any nonzero answer counts as true.
bool StoryFlagOf(const EventRunner& runner, int n) { return runner.TestFlag(n) != 0; }

int GameLeaderAttribute(int id) {
  CGameMain* game = BoundaryGame("GameLeaderAttribute");
  return game ? game->GetLeaderAttribute(id) : 0;
}

int ChangeGameLeaderAttribute(int id, int sign, int value) {
  CGameMain* game = BoundaryGame("ChangeGameLeaderAttribute");
  return game ? game->ChangeLeaderAttribute(id, sign, value) : 0;
}

int MatchGameGivenItem(int type, int id) {
  CGameMain* game = BoundaryGame("MatchGameGivenItem");
  return game ? game->MatchGivenItem(type, id) : 0;
}

void ChangeGameItem(int type, int id, int sign, int count) {
  if (CGameMain* game = BoundaryGame("ChangeGameItem")) game->ChangeItem(type, id, sign, count);
}

int GameMoney() {
  CGameMain* game = BoundaryGame("GameMoney");
  return game ? game->GetMoney() : 0;
}

void ChangeGameMoney(int sign, int value) {
  if (CGameMain* game = BoundaryGame("ChangeGameMoney")) game->ChangeMoney(sign, value);
}

void SetGameStoryFlag(int n, int value) {
  if (CGameMain* game = BoundaryGame("SetGameStoryFlag")) game->SetFlag(n, value);
}

void OpenGameShop(int shopId) {
  if (CGameMain* game = BoundaryGame("OpenGameShop")) game->OpenShop(shopId);
}

void GameRest() {
  if (CGameMain* game = BoundaryGame("GameRest")) game->Rest();
}

void StartGameMiniGame(int n) {
  if (CGameMain* game = BoundaryGame("StartGameMiniGame")) game->StartMiniGame(n);
}

void SetMusicPlayerMusicVolume(CdMusic& music, int volume) { music.SetMusicVolume(volume); }

void SetMusicPlayerSoundVolume(CdMusic& music, int volume) { music.SetSoundVolume(volume); }

// No trace here, unlike the operations: 0 is also the answer before the first scene.
int CurrentSceneNumber() { return g_gameMain ? g_gameMain->sceneNumber : 0; }

const CMsoulResource* GameMsoulResource() {
  CGameMain* game = BoundaryGame("GameMsoulResource");
  return game ? game->msoulResource.get() : nullptr;
}

int ReadGameSaveSummary(SaveSummary& out, int slot) {
  CGameMain* game = BoundaryGame("ReadGameSaveSummary");
  if (!game) {
    // Without a game object, the caller still gets a fully zeroed summary along with 0.
    out.fill(0);
    return 0;
  }
  return game->ReadSaveSummary(out, slot);
}

int SaveGameToSlot(int slot, const SaveSummary& summary) {
  CGameMain* game = BoundaryGame("SaveGameToSlot");
  return game ? game->SaveGame(slot, summary) : 0;
}

int DeleteGameSaveSlot(int slot) {
  CGameMain* game = BoundaryGame("DeleteGameSaveSlot");
  // Without a game object this answers -1, the same as a missing slot, whereas the other save
  // calls answer 0.
  return game ? game->DeleteSaveSlot(slot) : -1;
}

}  // namespace game
