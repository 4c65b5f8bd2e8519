// The cut-scene "meet" ("scripts\meet.spb") and its dialogue file ("resource\meet.dlg"): the
// screen fades in on the elder, who walks up and speaks while the camera follows him, then
// asks a question whose answer the story branches on; music plays throughout. The same scene
// is the new game's opening for either hero ("start", "f_start").
#include <string>
#include <vector>

#include "tools/demo/demo_files.h"
#include "tools/formats/cutscene_writer.h"
#include "tools/formats/dialog_writer.h"

namespace demo {

namespace {

using formats::SpActor;
using formats::SpKey;

// Actor type ids and key type ids of the cut-scene files.
constexpr int kSceneDialogActor = 1, kSceneCreatureActor = 2, kSceneTargetCameraActor = 4, kSceneMusicActor = 5;
constexpr int kSceneViewportActor = 6, kSceneFadeActor = 11;
constexpr int kSceneShowKey = 0, kSceneTranslateKey = 40, kScenePoseKey = 50, kSceneMusicKey = 80, kSceneOpaqueKey = 90;
constexpr int kSceneLockKey = 120, kSceneFovKey = 130, kSceneDialogKey = 150, kSceneRgbKey = 190;
constexpr int kSceneFinalFrame = 150;
constexpr const char* kSceneElderName = "elder";

SpActor SceneActor(int type, const std::string& name, std::vector<SpKey> keys) {
  SpActor actor;
  actor.type = type;
  actor.name = name;
  actor.keys = std::move(keys);
  return actor;
}

formats::SpScene MeetScene() {
  // The elder stands idle, walks towards the camera from frame 20 to 50, then stands again.
  SpActor elder = SceneActor(kSceneCreatureActor, kSceneElderName,
                             {{kSceneShowKey, 0, {1}},
                              {kScenePoseKey, 0, {0, 0, 1, 0, 0, 0, 0}},
                              {kScenePoseKey, 20, {0, 1, 1, 0, 0, 0, 0}},
                              {kSceneTranslateKey, 20, {1, 0, 0, 0.0f, 0.0f, 0.0f}},
                              {kSceneTranslateKey, 50, {0, 0, 0, 0.0f, -90.0f, 0.0f}},
                              {kScenePoseKey, 50, {0, 0, 1, 0, 0, 0, 0}}});
  elder.file = std::string(kDemoNpcModel) + ".MCB";
  // The camera stands in front of the elder and keeps him in view.
  SpActor camera = SceneActor(kSceneTargetCameraActor, "cam",
                              {{kSceneFovKey, 0, {45.0f, 1}},
                               {kSceneTranslateKey, 0, {1, 0, 0, 0.0f, -400.0f, 160.0f}},
                               {kSceneTranslateKey, 60, {0, 0, 0, 80.0f, -360.0f, 140.0f}},
                               {kSceneLockKey, 0, {std::string(kSceneElderName), kSceneCreatureActor, 1}}});
  camera.values[0] = 45.0f;
  SpActor view = SceneActor(kSceneViewportActor, "view", {});
  view.values[2] = 1.0f;
  view.values[3] = 1.0f;
  view.camera = "cam";
  // Black, fading in over the first 20 frames: the first key's jump flag 0 makes the opacity
  // ramp down to the next key (1 would hold black and clear at once on frame 20).
  SpActor fade =
      SceneActor(kSceneFadeActor, "fade",
                 {{kSceneRgbKey, 0, {0, 0, 0}}, {kSceneOpaqueKey, 0, {0, 1.0f}}, {kSceneOpaqueKey, 20, {0, 0.0f}}});
  SpActor dialog = SceneActor(
      kSceneDialogActor, "talk",
      {{kSceneDialogKey, 60, {std::string("meet"), 0, 0}}, {kSceneDialogKey, 100, {std::string("ask"), 1, 0}}});
  dialog.file = kDemoDialogFile;
  SpActor music = SceneActor(kSceneMusicActor, "music", {{kSceneMusicKey, 0, {0, 2, 1}}});
  formats::SpScene scene;
  scene.finalFrame = kSceneFinalFrame;
  scene.actors = {fade, elder, camera, view, dialog, music};
  return scene;
}

// The speeches: a line of the elder, then his question with the two answers.
std::vector<std::uint8_t> MeetDialog() {
  const std::string elder = Big5("村長");
  return formats::dialogFile(
      {{"meet", elder + ":" + Big5("森林裡的怪物越來越多了。") + "#/"},
       {"ask", elder + ":" + Big5("你願意去森林嗎？") + "#A:" + Big5("是") + "#B:" + Big5("否") + "#/"}});
}

}  // namespace

void AddCutsceneFiles(DemoFiles& files) {
  const std::vector<std::uint8_t> scene = formats::spbFile(MeetScene());
  files[std::string("scripts/") + kDemoCutscene + ".spb"] = scene;
  files["scripts/start.spb"] = scene;
  files["scripts/f_start.spb"] = scene;
  files[std::string("resource/") + kDemoDialogFile] = MeetDialog();
}

}  // namespace demo
