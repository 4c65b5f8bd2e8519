// One frame of a cut-scene (a creature seen by a target camera through a viewport, under a
// half-faded red quad) on the 3D device, compared with its reference image.
#include <gtest/gtest.h>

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

class CutsceneImage : public ::testing::Test {
 protected:
  testing_support::EngineSession engine;
  testing_support::TempFolder folder{true};
};

TEST_F(CutsceneImage, AFrameOnTheDeviceMatchesItsReference) {
  ASSERT_TRUE(engine.started);
  folder.write("creature/walker.MCB", formats::mcbBinary(mcb_sample::walker(), {}));
  folder.write("scripts/framed.spb", formats::spbFile(framedScene()));
  QxWorldSetAmbientLight(1.0f, 1.0f, 1.0f);
  {
    game::ScenePlayerHolder holder;
    holder.CreatePlayer(640, 480, nullptr, 0);
    holder.SetDirectories("creature", "resource", "waves", "texture", "scripts");
    holder.LoadScene("framed", 1);
    ASSERT_TRUE(holder.IsPlaying());
    ASSERT_EQ(holder.Tick(1), 1);
    holder.Player()->RenderViews();
    const platform::Image image = platform::renderArea(*g_world->back, platform::Rect{0, 0, 640, 480});
    EXPECT_TRUE(testing_support::MatchesReference(image, "hw_cutscene_frame.png", 8, 40));
  }
}

}  // namespace
