// One frame of a cut-scene (a textured creature seen by a target camera through a viewport,
// under a half-faded red quad) on the 3D device and on the software pass, each compared with its
// reference image. The software pass draws the half-faded quad as a checkerboard.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "game/components/mcb_sample.h"
#include "game/cutscene/scene_player_holder.h"
#include "platform/presentation.h"
#include "reference_image.h"
#include "temp_folder.h"
#include "tools/formats/cutscene_writer.h"
#include "tools/formats/image_writer.h"

namespace {

using formats::SpActor;
using formats::SpKey;

formats::SpScene framedScene() {
  SpActor hero;
  hero.type = 2;
  hero.name = "hero";
  hero.file = "walker.MCB";
  SpActor camera;
  camera.type = 4;
  camera.name = "cam";
  camera.keys = {SpKey{40, 0, {1, 0, 0, 0.5f, -2.0f, 2.5f}}, SpKey{110, 0, {0.5f, 0.5f, 0.0f, 1}},
                 SpKey{120, 0, {"hero", 2, 1}}};
  SpActor view;
  view.type = 6;
  view.name = "view";
  view.values[2] = 1.0f;
  view.values[3] = 1.0f;
  view.order = 1;
  view.camera = "cam";
  SpActor fade;
  fade.type = 11;
  fade.name = "fade";
  fade.keys = {SpKey{90, 0, {1, 0.5f}}, SpKey{190, 0, {200, 40, 40}}};
  formats::SpScene scene;
  scene.finalFrame = 10;
  scene.actors = {hero, camera, view, fade};
  return scene;
}

// The creature's texture: 2 x 2 checks of yellow and blue over 8 x 8 texels.
std::vector<std::uint8_t> framedCreatureTexture() {
  formats::Picture picture;
  picture.width = 8;
  picture.height = 8;
  picture.palette = {60, 200, 240, 0, 220, 120, 40, 0};  // blue, green, red, reserved
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) picture.pixels.push_back(((row / 4) + (column / 4)) % 2);
  return formats::bmpImage(picture);
}

// Renders frame 1 of the framed scene into the back surface and compares it with `reference`.
void renderFramedScene(testing_support::TempFolder& folder, const char* reference) {
  folder.write("creature/walker.MCB", formats::mcbBinary(mcb_sample::walker(), {}));
  folder.write("texture/skin.bmp", framedCreatureTexture());
  folder.write("texture/face.bmp", framedCreatureTexture());
  folder.write("scripts/framed.spb", formats::spbFile(framedScene()));
  QxWorldSetAmbientLight(1.0f, 1.0f, 1.0f);
  game::ScenePlayerHolder holder;
  holder.CreatePlayer(640, 480, nullptr, 0);
  holder.SetDirectories("creature", "resource", "waves", "texture", "scripts");
  holder.LoadScene("framed", 1);
  ASSERT_TRUE(holder.IsPlaying());
  ASSERT_EQ(holder.Tick(1), 1);
  holder.Player()->RenderViews();
  const platform::Image image = platform::renderArea(*g_world->back, platform::Rect{0, 0, 640, 480});
  EXPECT_TRUE(testing_support::MatchesReference(image, reference, 8, 40));
}

TEST(CutsceneImage, AFrameOnTheDeviceMatchesItsReference) {
  testing_support::EngineSession engine;
  testing_support::TempFolder folder{true};
  ASSERT_TRUE(engine.started);
  renderFramedScene(folder, "hw_cutscene_frame.png");
}

// Software rendering for the lifetime of the object (chosen before the engine starts).
struct CutsceneSoftwareRenderer {
  CutsceneSoftwareRenderer() { QxEngineSelectRenderer(0); }
  ~CutsceneSoftwareRenderer() { QxEngineSelectRenderer(1); }
};

TEST(CutsceneImage, AFrameOnTheSoftwarePassMatchesItsReference) {
  CutsceneSoftwareRenderer software;
  testing_support::EngineSession engine;
  testing_support::TempFolder folder{true};
  ASSERT_TRUE(engine.started);
  renderFramedScene(folder, "sw_cutscene_frame.png");
}

}  // namespace
