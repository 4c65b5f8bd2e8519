// The field scene: MScene owns everything that makes one field scene run (its data, the
// running world, the play camera, the scene lights, the automap, the portal and locate
// markers, the fade) and the store of the animated-object states of every visited scene. The
// game flow keeps one MScene for the whole field game; the cut-scene player reaches it through
// SSceneManager.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/flow/game_services.h"
#include "game/world/automap.h"
#include "game/world/scene_data.h"
#include "game/world/scene_manager_fade.h"
#include "game/world/scene_manager_markers.h"
#include "game/world/scene_object_info.h"
#include "game/world/scene_state_store.h"
#include "game/world/scene_world.h"

namespace game {

class CGCBLight;
class CMsoulResource;

// What the cut-scene player asks of the scene manager.
class SSceneManager {
 public:
  virtual ~SSceneManager() = default;
  virtual int ReturnTrue1(int a, int b) = 0;
  // The per-frame step while another part drives the view through the current viewport camera.
  virtual void UpdateForViewportCamera(int ticks) = 0;
  virtual void NoOp3(int a, int b, int c) = 0;
  virtual void NoOp4(int a, int b, int c) = 0;
  virtual QxHandle GetLightHandle(int i) = 0;  // the engine light of the i-th scene light
  virtual int GetLightValue(int i) = 0;        // its kind
  virtual int GetLightCount() = 0;
  virtual QxHandle GetTerrain() = 0;
  virtual QxHandle GetGroundNode() = 0;  // the terrain object's node, the automap's outline
};

// The scenes' directory.
constexpr const char* kSceneDirectory = "scenes";

// The sky's scale for a sky (or mountain) box of width w: 1000 + 0.4 (w - 1000) below 6000,
// 3000 + 0.3 (w - 6000) below 10000, else 4200 + 0.18 (w - 10000), divided by w; 0 for w = 0.
float SkyScaleForWidth(float width);

class MScene : public SSceneManager {
 public:
  static constexpr float kViewRange = 1000.0f;
  static constexpr float kNpcRangeSquared = 560000.0f;
  static constexpr float kNpcNearSquared = 160000.0f;  // 400 units
  static constexpr float kStartLift = 40.0f;
  static constexpr float kPortalMarkerSize = 4.0f;

  // Builds the manager and loads the first scene.
  MScene(const std::string& sceneName, CMsoulResource* resource);
  // Unloads the scene keeping its states, then frees the rest.
  ~MScene() override;
  MScene(const MScene&) = delete;
  MScene& operator=(const MScene&) = delete;

  int ReturnTrue1(int, int) override { return 1; }
  void UpdateForViewportCamera(int ticks) override;
  void NoOp3(int, int, int) override {}
  void NoOp4(int, int, int) override {}
  QxHandle GetLightHandle(int i) override;
  int GetLightValue(int i) override;
  int GetLightCount() override { return static_cast<int>(lights.size()); }
  QxHandle GetTerrain() override { return world ? world->Terrain() : 0; }
  QxHandle GetGroundNode() override { return world ? world->TerrainNode() : 0; }

  void LoadScene(const std::string& name);
  // A scene was loaded from a file that was there and read whole: false when its file was
  // missing or refused (the world is then empty).
  bool HasSceneData() const { return sceneData && world && !sceneData->Refused(); }
  // Nothing without a loaded world. keepStates: the scene's states are stored; 0 forgets the
  // states of every scene.
  void UnloadScene(int keepStates);
  void PrepareScene();
  void SetVisible(int show, int fade);
  void BeginFade(int direction, int hold);
  // The field-mode per-frame step.
  void Update(int ticks);
  void RefreshView(int full);
  // The world's rain and lens flare moved with the follow camera's eye and view direction.
  void MoveSkyEffectsWithCamera();
  void CullByDistance(int useViewportCamera);
  // The 1-based scene-table index of the name (null: the scene's own name, but -1 once an index
  // is set); 0 when the table lacks it.
  int FindSceneIndex(const char* name);
  float* GetDefaultStartPoint() { return sceneData ? sceneData->startPosition.data() : nullptr; }
  // The first enabled portal whose region holds the point: its name and target; 1, else 0.
  int FindPortalAt(std::string* nameOut, int* targetOut, const float* point) const;
  void AddPortalMarkers(int index);
  void SetPortalEnabled(int index, int enabled);
  void ApplySwitchStates();
  void SetupFollowCamera(QxHandle manNode, int target, int enableView);
  void CreateLights();
  void ReleaseLights();
  void ScaleSkyNodes();
  // Stores the current scene's animated-object states; false when the store refuses them.
  bool SaveSceneStates();
  // Puts back the stored states of the current scene (the common prefix).
  void RestoreSceneStates();

  // ---- What the game flow reads ----
  CMsoulResource* resource = nullptr;  // not owned
  float skyScale = 0.0f;
  float viewRange = 0.0f;
  int automapBuilt = 0;
  std::unique_ptr<SceneData> sceneData;
  int sceneIndex = 0;
  std::unique_ptr<SceneWorld> world;
  FollowCameraPtr followCamera;  // the play camera, made and driven through the game flow's boundary
  std::vector<SceneObjectInfo> objectInfos;
  int npcDetail = 1;
  int seeThrough = 1;  // the settings' see-through flag: objects between camera and leader fade
  std::unique_ptr<CAutomap> automap;
  std::span<const std::uint8_t> sceneRecord;  // empty when the scene is not in the table
  std::unique_ptr<SceneFade> fade;
  std::unique_ptr<PortalMarkerSet> portalMarkers;
  std::vector<QxHandle> extraNodes;  // destroyed with the scene
  std::unique_ptr<LocateMarker> locateMarker;
  std::unique_ptr<SceneStateStore> stateStore;
  std::vector<std::unique_ptr<CGCBLight>> lights;
  std::string sceneName;

 private:
  void StepFade();
  // Gives the world's positional sounds their listener under the follow camera.
  void AttachSoundListener();
};

}  // namespace game
